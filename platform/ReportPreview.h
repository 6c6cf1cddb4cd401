// The report preview: the pages of a finished print on screen, from where the user prints them
// or saves them as a PDF. Tests install a preview of their own that shows no window.
#pragma once

#include <string>

#include "platform/ReportDocument.h"

class QWidget;

namespace platform {

// What the preview offers besides looking.
struct ReportPreviewOffer {
  bool print = true;
  bool savePdf = true;
  std::u16string fileName;  // proposed for a saved PDF, without extension
  bool operator==(const ReportPreviewOffer&) const = default;
};

class ReportPreview {
 public:
  virtual ~ReportPreview() = default;
  // Shows `document` until the user closes the preview; false when it cannot be shown.
  virtual bool Show(const ReportDocument& document, const ReportPreviewOffer& offer, QWidget* parent) = 0;
};

bool ShowReportPreview(const ReportDocument& document, const ReportPreviewOffer& offer, QWidget* parent);

// Installs `preview` (nullptr restores the preview window); returns the previous one.
ReportPreview* InstallReportPreview(ReportPreview* preview);

}  // namespace platform
