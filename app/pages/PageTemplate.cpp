// A page's name and size from its dialog template.
#include "app/pages/PageTemplate.h"

#include <QString>
#include <QWidget>

#include "base/Numbers.h"
#include "platform/DialogUnits.h"

void SizeToTemplate(QWidget& page, int templateId, int widthDu, int heightDu) {
  page.setObjectName(QString::fromStdString("IDD_" + qv::FormatInt(templateId)));
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  page.resize(units.ToPixelsX(widthDu), units.ToPixelsY(heightDu));
}
