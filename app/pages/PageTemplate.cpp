// A page's name and size from its dialog template, and its controls' places.
#include "app/pages/PageTemplate.h"

#include <QString>
#include <QWidget>

#include "base/Numbers.h"
#include "platform/DialogUnits.h"

// Names the page "IDD_<id>" and converts the template's size from dialog units to pixels with the
// dialog font's units; it only resizes, so a dialog that must keep that size also fixes it itself.
void SizeToTemplate(QWidget& page, int templateId, int widthDu, int heightDu) {
  page.setObjectName(QString::fromStdString("IDD_" + qv::FormatInt(templateId)));
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  page.resize(units.ToPixelsX(widthDu), units.ToPixelsY(heightDu));
}

// The caller passes the units, so all of a page's controls use one DialogUnits value, the same
// kind SizeToTemplate gets from the dialog font, and the controls' places match the page's size.
void PlaceControl(QWidget& control, int id, const platform::DialogUnits& units, int x, int y, int width, int height) {
  control.setObjectName(QString::fromStdString("IDC_" + qv::FormatInt(id)));
  const platform::PixelRect rect = units.ToPixels(x, y, width, height);
  control.setGeometry(rect.x, rect.y, rect.width, rect.height);
}
