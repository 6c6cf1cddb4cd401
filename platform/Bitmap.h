// A screen bitmap as the recorder code sees it: width × height pixels of 0x00RRGGBB, row by
// row from the top-left corner. Plain data; the Qt side converts at its edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Bitmap {
  Bitmap() = default;
  Bitmap(int width, int height, std::uint32_t fill)
      : width(width > 0 && height > 0 ? width : 0),
        height(width > 0 && height > 0 ? height : 0),
        pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height), fill) {}

  bool IsNull() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }

  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace platform
