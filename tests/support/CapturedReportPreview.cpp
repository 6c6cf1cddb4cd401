// A report preview that keeps what it was shown.
#include "tests/support/CapturedReportPreview.h"

namespace qvtest {

CapturedReportPreview::CapturedReportPreview() : m_previous(platform::InstallReportPreview(this)) {}

CapturedReportPreview::~CapturedReportPreview() { platform::InstallReportPreview(m_previous); }

bool CapturedReportPreview::Show(const platform::ReportDocument& document, const platform::ReportPreviewOffer& offer, QWidget*) {
  m_documents.push_back(document);
  m_offers.push_back(offer);
  return true;
}

}  // namespace qvtest
