// Display image slot: encoding bitmaps and resources, drawing text, decoding for display.
#include "recorder/ImageDef.h"

#include <algorithm>
#include <limits>

#include "platform/DrawText.h"
#include "platform/Resources.h"
#include "recorder/ImageCodec.h"

namespace {

constexpr unsigned kBold = 0x01;
constexpr unsigned kItalic = 0x02;
constexpr unsigned kUnderline = 0x04;
// Two bits: either one set counts as centred, since every test only checks for non-zero.
constexpr unsigned kCentred = 0x30;
// Width given to a fitted slot whose text measures zero.
constexpr int kEmptyTextWidth = 10;

bool IsSlot(int language) { return language >= 0 && language < kImageSlots; }

// Codes `bitmap` into `slot`; the slot is untouched when the bitmap cannot be coded.
bool EncodeInto(IMAGEDEF& image, IMAGEDEF::Slot& slot, const platform::Bitmap& bitmap, std::uint32_t transparent) {
  // On failure nothing changes, transparentColour included; width, height and position are left to
  // the callers.
  auto data = qv::EncodeRunLength(bitmap.pixels, bitmap.width, bitmap.height, transparent);
  if (!data) return false;
  slot.data = std::move(*data);
  image.transparentColour = transparent;
  slot.needsDecoding = true;
  slot.present = true;
  return true;
}

// Keeps both sizes within 0 to 65535, so the casts to 16 bits keep the values.
bool FitsImageSize(int width, int height) {
  constexpr int kLargest = std::numeric_limits<std::uint16_t>::max();
  return width >= 0 && height >= 0 && width <= kLargest && height <= kLargest;
}

platform::Font MakeFont(const ImageText& text) {
  return platform::Font{text.fontName, text.tenthsOfPoint, (text.flags & kBold) != 0, (text.flags & kItalic) != 0,
                        (text.flags & kUnderline) != 0};
}

// Background pixels where the background covers the image, white elsewhere.
void FillFromBackground(platform::Bitmap& target, const platform::Bitmap& background) {
  // Only the overlap is copied, row by row; pixels outside it keep what the target held.
  const int width = std::min(target.width, background.width);
  const int height = std::min(target.height, background.height);
  for (int y = 0; y < height; ++y) {
    const auto from = background.pixels.begin() + static_cast<std::ptrdiff_t>(y) * background.width;
    std::copy(from, from + width, target.pixels.begin() + static_cast<std::ptrdiff_t>(y) * target.width);
  }
}

}  // namespace

bool EncodeImageResource(IMAGEDEF& image, int language, int resourceId, std::uint16_t x, std::uint16_t y,
                         std::uint32_t transparent) {
  if (!IsSlot(language)) return false;
  const auto bitmap = platform::Resources::LoadBitmap(resourceId);
  // The size is checked before encoding, so an oversized resource leaves the slot as it was.
  if (!bitmap || !FitsImageSize(bitmap->width, bitmap->height)) return false;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(language)];
  if (!EncodeInto(image, slot, *bitmap, transparent)) return false;
  slot.width = static_cast<std::uint16_t>(bitmap->width);
  slot.height = static_cast<std::uint16_t>(bitmap->height);
  slot.x = x;
  slot.y = y;
  // The flag is reset and the file name left alone.
  slot.flag = 0;
  return true;
}

bool CreateImageFromResource(IMAGEDEF& image, int language, int resourceId, std::u16string_view name, std::uint16_t x,
                             std::uint16_t y, std::uint32_t transparent) {
  if (!IsSlot(language)) return false;
  std::u16string& fileName = image.slot[static_cast<std::size_t>(language)].fileName;
  // The name is stored before encoding and cleared again if the resource cannot be encoded.
  fileName = name;
  if (EncodeImageResource(image, language, resourceId, x, y, transparent)) return true;
  fileName.clear();
  return false;
}

bool EncodeImage(IMAGEDEF& image, int language, const platform::Bitmap* bitmap) {
  if (bitmap == nullptr || !IsSlot(language)) return false;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(language)];
  // A slot with zero width or height takes only a null bitmap; any other slot needs a bitmap of
  // exactly its size. Encoding always uses white as the transparent colour.
  const bool empty = slot.width == 0 || slot.height == 0;
  if (!empty && (bitmap->width != slot.width || bitmap->height != slot.height)) return false;
  if (empty && !bitmap->IsNull()) return false;
  return EncodeInto(image, slot, *bitmap, kImageWhite);
}

bool DrawImageText(IMAGEDEF& image, int language, const ImageText& text) {
  // Decoding onto white also rejects a bad language before the slot is indexed.
  if (!DecodeImage(image, language, nullptr)) return false;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(language)];
  const platform::Font font = MakeFont(text);
  platform::Bitmap canvas = slot.bitmap;
  int left = text.left;
  if (text.fit) {
    const int textWidth = std::clamp(platform::MeasureText(font, text.text), 0, 2048);
    // The offset uses the old width. Example: width 100 and centred text of 60 gives offset 20, so
    // x moves right 20 and width becomes 60; text of 140 gives −20, clamped so x never goes below
    // 0.
    const int offset = (text.flags & kCentred) != 0 ? (slot.width - textWidth) / 2 : 0;
    slot.width = static_cast<std::uint16_t>(textWidth > 0 ? textWidth : kEmptyTextWidth);
    // A glyph wider than its key would move left of the display's edge; it stops there.
    slot.x = static_cast<std::uint16_t>(std::clamp(slot.x + offset, 0, 0xFFFF));
    // A fresh canvas in the transparent colour means only the drawn text differs from transparent.
    canvas = platform::Bitmap(slot.width, slot.height, image.transparentColour);
    left = 0;
  }
  const auto alignment = (text.flags & kCentred) != 0 ? platform::TextAlignment::Centre : platform::TextAlignment::Left;
  platform::DrawText(canvas, font, text.text, left, text.top, slot.width, slot.height, text.colour, alignment);
  // The canvas matches the slot's updated width and height, so EncodeImage's size check passes.
  return EncodeImage(image, language, &canvas);
}

bool DecodeImage(IMAGEDEF& image, int language, const platform::Bitmap* background) {
  if (!IsSlot(language)) return false;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(language)];
  // The bitmap is cleared first, so every failure leaves a null bitmap.
  slot.bitmap = platform::Bitmap();
  if (static_cast<std::uint64_t>(slot.width) * slot.height > qv::kMaxImagePixels) return false;
  slot.bitmap = platform::Bitmap(slot.width, slot.height, kImageWhite);
  if (background != nullptr) FillFromBackground(slot.bitmap, *background);
  if (qv::DecodeRunLength(slot.data, slot.bitmap.width, slot.bitmap.height, slot.bitmap.pixels)) return true;
  slot.bitmap = platform::Bitmap();
  return false;
}

const platform::Bitmap* GetImageBitmap(IMAGEDEF& image, int language, const platform::Bitmap* background) {
  const int resolved = ResolveImageSlot(image, language);
  if (resolved < 0) return nullptr;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(resolved)];
  // A background always forces a decode because it changes the result. After it, a later call
  // without one returns the last decoded bitmap, background included.
  if (slot.needsDecoding || background != nullptr) {
    if (!DecodeImage(image, resolved, background)) return nullptr;
    slot.needsDecoding = false;
  }
  // The pointer refers into the image and shows whatever the slot holds until it is next decoded
  // or replaced.
  return &slot.bitmap;
}
