// The poppler tools run through a pipe; their output read whole.
#include "tests/support/PdfReading.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace qvtest {
namespace {

// Reads the command's standard output through popen until end of file. If the process cannot be
// started, the result is an empty string.
std::string RunTool(const std::string& command) {
  std::string output;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, read);
  return output;
}

// Single quotes keep spaces in the path from splitting the shell command.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// Extracts the 8-bit channel that starts at `shift`.
int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

}  // namespace

// Each pdfimages -list row begins page, num, type, width, height. Header and ruler rows fail the
// integer reads and are skipped, and only rows of type image with this exact size are counted.
int PdfContent::Pictures(int width, int height) const {
  std::istringstream lines(pictures);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string pageNumber, number, type;
    int w = 0;
    int h = 0;
    if (fields >> pageNumber >> number >> type >> w >> h && type == "image" && w == width && h == height) ++count;
  }
  return count;
}

int PdfContent::Count(double left, double top, double right, double bottom, std::uint32_t colour, int tolerance) const {
  int count = 0;
  // Millimetres become pixels by truncation, clipped to the page, and the box is half-open. For
  // example, at 254 dpi (10 px/mm), left 1.5 to right 3.0 covers x 15..29.
  const int yEnd = std::min(page.height, static_cast<int>(bottom * pixelsPerMillimetre));
  const int xEnd = std::min(page.width, static_cast<int>(right * pixelsPerMillimetre));
  for (int y = std::max(0, static_cast<int>(top * pixelsPerMillimetre)); y < yEnd; ++y) {
    for (int x = std::max(0, static_cast<int>(left * pixelsPerMillimetre)); x < xEnd; ++x) {
      count += NearColour(page.At(x, y), colour, tolerance) ? 1 : 0;
    }
  }
  return count;
}

std::uint32_t PdfContent::PixelAt(double x, double y) const {
  return page.At(static_cast<int>(x * pixelsPerMillimetre), static_cast<int>(y * pixelsPerMillimetre));
}

// Only page 1 is rendered, and pdftoppm writes it as the prefix followed by "-1.ppm".
PdfContent ReadPdf(const std::filesystem::path& pdf, int dotsPerInch) {
  PdfContent content;
  content.text = RunTool("pdftotext -layout " + Quoted(pdf) + " -");
  content.pictures = RunTool("pdfimages -list " + Quoted(pdf));
  const std::filesystem::path prefix = pdf.parent_path() / (pdf.stem().string() + "-page");
  RunTool("pdftoppm -r " + std::to_string(dotsPerInch) + " -f 1 -l 1 " + Quoted(pdf) + " " + Quoted(prefix));
  content.page = ReadPpm(prefix.string() + "-1.ppm");
  // 25.4 mm per inch.
  content.pixelsPerMillimetre = dotsPerInch / 25.4;
  return content;
}

platform::Bitmap ReadPpm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Consumes the single whitespace byte between the maximum and the raw pixel data.
  in.get();
  // Only binary P6 with maximum 255 and sides up to 5000 is read; anything else gives an empty
  // bitmap.
  if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0 || width > 5000 || height > 5000) return {};
  platform::Bitmap bitmap(width, height, 0);
  for (std::uint32_t& pixel : bitmap.pixels) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) return {};
    // Packs each pixel as 0xRRGGBB.
    pixel = static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
  }
  return bitmap;
}

bool NearColour(std::uint32_t pixel, std::uint32_t colour, int tolerance) {
  // Only the low three bytes are compared; each channel must be within `tolerance`, inclusive.
  for (const int shift : {0, 8, 16}) {
    if (std::abs(Channel(pixel, shift) - Channel(colour, shift)) > tolerance) return false;
  }
  return true;
}

}  // namespace qvtest
