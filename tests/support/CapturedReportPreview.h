// The report preview of a test: installed for its lifetime, it keeps every report it was asked
// to show, with what it was to offer, and shows no window.
#pragma once

#include <vector>

#include "platform/ReportPreview.h"

namespace qvtest {

class CapturedReportPreview : public platform::ReportPreview {
 public:
  CapturedReportPreview();
  ~CapturedReportPreview() override;
  CapturedReportPreview(const CapturedReportPreview&) = delete;
  CapturedReportPreview& operator=(const CapturedReportPreview&) = delete;

  bool Show(const platform::ReportDocument& document, const platform::ReportPreviewOffer& offer, QWidget* parent) override;

  const std::vector<platform::ReportDocument>& Documents() const { return m_documents; }
  const std::vector<platform::ReportPreviewOffer>& Offers() const { return m_offers; }

 private:
  platform::ReportPreview* m_previous;
  std::vector<platform::ReportDocument> m_documents;
  std::vector<platform::ReportPreviewOffer> m_offers;
};

}  // namespace qvtest
