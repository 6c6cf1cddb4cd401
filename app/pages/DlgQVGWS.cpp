// The limit-value sets page: the active set and the list of all sets, editable once the
// recorder's settings were read.
#include "app/pages/DlgQVGWS.h"

#include "app/pages/PageTemplate.h"

CDlgQVGWS::CDlgQVGWS(QWidget* parent) : QWidget(parent) { SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight); }

void CDlgQVGWS::EnablePage(bool) {}
