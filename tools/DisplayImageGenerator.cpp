// Paints each loaded image per language and stores it through the recorder's own encoder.
#include "tools/DisplayImageGenerator.h"

#include <QImage>
#include <string>

#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/ImageDef.h"
#include "tools/CreatedFolders.h"
#include "tools/DisplayImagePainter.h"

namespace {

// Copies the painted image pixel by pixel into a row-major bitmap at index y × width + x. The
// index is computed in std::size_t so it cannot overflow int. The mask drops the alpha byte and
// keeps red, green and blue. Reading each scan line as QRgb holds for the 32-bit format that
// PaintArtwork produces.
platform::Bitmap ToBitmap(const QImage& image) {
  platform::Bitmap bitmap(image.width(), image.height(), 0);
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)] = line[x] & 0x00FFFFFFu;
    }
  }
  return bitmap;
}

// Fills only this language's slot of a fresh IMAGEDEF with the artwork's size and display
// position, then encodes and saves that slot. If either step fails, the same message names the
// file.
ToolResult WriteImage(const Artwork& artwork, int language, const std::filesystem::path& folder) {
  IMAGEDEF image;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(language)];
  slot.width = static_cast<std::uint16_t>(artwork.width);
  slot.height = static_cast<std::uint16_t>(artwork.height);
  slot.x = static_cast<std::uint16_t>(artwork.x);
  slot.y = static_cast<std::uint16_t>(artwork.y);
  const platform::Bitmap bitmap = ToBitmap(PaintArtwork(artwork, language));
  const std::filesystem::path file = folder / std::filesystem::path(DeviceImageFileName(artwork.image, language));
  if (EncodeImage(image, language, &bitmap) && SaveImageFile(image, language, file)) return {};
  return {"cannot write " + file.string()};
}

}  // namespace

// Languages are the outer loop, so each language folder is made just before its images are
// written. The first failure returns at once, and `made` goes out of scope without Keep(),
// removing the folders this run created. Keep() runs only after every language has been written.
ToolResult GenerateDisplayImages(const std::filesystem::path& root) {
  CreatedFolders made;
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const std::filesystem::path languageFolder = qv::LanguageImageFolder(language, root);
    if (const std::error_code error = made.Make(languageFolder)) {
      return {"cannot create " + languageFolder.string() + ": " + error.message()};
    }
    for (int image = 0; image < kDeviceImageCount; ++image) {
      // Images the recorder does not load are skipped. A loaded image that has no entry in the
      // artwork table stops the run.
      if (!IsLoadedDeviceImage(image)) continue;
      const Artwork* artwork = FindArtwork(image);
      if (artwork == nullptr) return {"no artwork for display image " + qv::FormatInt(image)};
      if (ToolResult written = WriteImage(*artwork, language, languageFolder); !written) return written;
    }
  }
  made.Keep();
  return {};
}
