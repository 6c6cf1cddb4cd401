// The settings page: the recorder's language and units once its settings were read, and the
// program's report options, logo and measurement folder.
#include "app/pages/DlgQVSettings.h"

#include "app/pages/PageTemplate.h"

CDlgQVSettings::CDlgQVSettings(QWidget* parent) : QWidget(parent) { SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight); }

void CDlgQVSettings::EnablePage(bool) {}
