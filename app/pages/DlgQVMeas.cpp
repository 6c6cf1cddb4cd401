// The measurements page: the recorder's rides and the saved measurements of the store.
#include "app/pages/DlgQVMeas.h"

#include "app/pages/PageTemplate.h"

CDlgQVMeas::CDlgQVMeas(QWidget* parent) : QWidget(parent) { SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight); }

bool CDlgQVMeas::FillSavedList() { return true; }

void CDlgQVMeas::UpdateSelectedEntry() {}
