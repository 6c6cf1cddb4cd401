// A laid-out report: pages of filled rectangles, pictures and single lines of text, placed in
// millimetres. The runtime makes it from a project and the job's data; one paint routine puts
// it on the preview, a printer, a PDF or an image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ReportProject.h"

namespace platform {

struct ReportFill {
  ReportRect rect;
  std::uint32_t colour = 0;  // 0xRRGGBB
};

struct ReportPicture {
  ReportRect rect;  // already fitted to the picture's aspect
  std::shared_ptr<const Bitmap> bitmap;
};

// One line of text, drawn in `rect` from its top with the given horizontal alignment.
struct ReportTextRun {
  ReportRect rect;
  std::u16string text;
  ReportTextStyle style;
};

struct ReportPage {
  std::vector<ReportFill> fills;  // painted first
  std::vector<ReportPicture> pictures;
  std::vector<ReportTextRun> texts;  // painted last
};

struct ReportDocument {
  std::u16string title;
  std::u16string fontFamily;
  double pageWidth = 0.0;  // millimetres
  double pageHeight = 0.0;
  bool landscape = false;
  std::vector<ReportPage> pages;
};

}  // namespace platform
