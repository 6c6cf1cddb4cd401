// Inside the platform layer only (never included by recorder/): the offscreen Qt GUI session
// for processes without windows, and pixel copies between a Bitmap and the rows of a 32-bit
// RGB image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"

namespace platform::detail {

// Makes sure a Qt GUI application exists before fonts are used.
void EnsureGuiApplication();

// Rows of 0xFFRRGGBB words, `wordsPerRow` apart, to and from the bitmap's 0x00RRGGBB pixels.
void CopyToRows(const Bitmap& bitmap, std::uint32_t* rows, std::ptrdiff_t wordsPerRow);
Bitmap CopyFromRows(const std::uint32_t* rows, int width, int height, std::ptrdiff_t wordsPerRow);

}  // namespace platform::detail
