// A laid-out report put into a PDF file or an image, by the same paint routine as the preview.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/Bitmap.h"
#include "platform/ReportDocument.h"

namespace platform {

// Writes every page into a PDF file; an existing file is replaced only when the whole PDF
// was written. False when the document has no page or the file cannot be written.
bool WriteReportPdf(const ReportDocument& document, const std::filesystem::path& file);

// Page `index` on white at `dotsPerInch` (1 to 1200); an empty bitmap for a page the document
// does not have or another resolution.
Bitmap RenderReportPage(const ReportDocument& document, std::size_t index, int dotsPerInch);

}  // namespace platform
