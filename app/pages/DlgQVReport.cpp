// The report page: the open measurement's results, its lift data, and the report.
#include "app/pages/DlgQVReport.h"

#include "app/pages/PageTemplate.h"

CDlgQVReport::CDlgQVReport(QWidget* parent) : QWidget(parent) { SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight); }

void CDlgQVReport::ShowResults(bool) {}
