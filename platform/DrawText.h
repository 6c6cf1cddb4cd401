// Text drawing into a platform::Bitmap at 96 dpi, antialiased, for the recorder's display images.
// Every character is drawn as it stands: there are no prefix marks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

namespace platform {

struct Font {
  std::u16string family;  // "Calibri" falls back to the metric-compatible Carlito
  int tenthsOfPoint = 100;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

enum class TextAlignment { Left, Centre };

// The advance width of `text` in pixels.
int MeasureText(const Font& font, std::u16string_view text);

// Draws `text` in `colour` (0x00RRGGBB) on one line, top-aligned in the rectangle
// (left, top)-(right, bottom) and clipped to it; pixels outside the glyphs stay as they are.
void DrawText(Bitmap& bitmap, const Font& font, std::u16string_view text, int left, int top, int right, int bottom,
              std::uint32_t colour, TextAlignment alignment);

}  // namespace platform
