// A written PDF read back with the poppler tools: its text (pdftotext -layout), the list of its
// pictures (pdfimages -list) and its first page as pixels (pdftoppm), with pixel counts by region.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Bitmap.h"

namespace qvtest {

struct PdfContent {
  std::string text;
  std::string pictures;
  platform::Bitmap page;  // page 1
  double pixelsPerMillimetre = 0.0;

  bool Shows(const std::string& text) const { return this->text.find(text) != std::string::npos; }
  // Placements of pictures of width × height.
  int Pictures(int width, int height) const;
  // Pixels of the region (millimetres from the top left corner) within `tolerance` of `colour`
  // in every channel.
  int Count(double left, double top, double right, double bottom, std::uint32_t colour, int tolerance) const;
  std::uint32_t PixelAt(double x, double y) const;
};

// Reads `pdf`, rendering page 1 at `dotsPerInch` into a file beside it.
PdfContent ReadPdf(const std::filesystem::path& pdf, int dotsPerInch);

// A binary PPM (P6, 8 bits) as a bitmap; empty when it is not one.
platform::Bitmap ReadPpm(const std::filesystem::path& file);

bool NearColour(std::uint32_t pixel, std::uint32_t colour, int tolerance);

}  // namespace qvtest
