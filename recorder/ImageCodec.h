// The run-length code of the recorder's display images: RGB565 pixels in runs, literals and
// skips over transparent pixels, encoded from and decoded into 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// 0x00RRGGBB to the recorder's RGB565 pixel.
std::uint16_t RGBToImagePixel(std::uint32_t colour);

namespace qv {

// The largest image the codec accepts; the recorder's whole display is far smaller.
constexpr std::uint64_t kMaxImagePixels = 2048u * 2048u;

// 0x00RRGGBB of an RGB565 pixel, the low bits zero.
std::uint32_t ImagePixelToRGB(std::uint16_t pixel);

// Codes width × height pixels; pixels of `transparent` become skips. Nothing when the
// pixel count is not width × height or the image is larger than kMaxImagePixels.
std::optional<std::vector<std::uint8_t>> EncodeRunLength(std::span<const std::uint32_t> pixels, int width, int height,
                                                         std::uint32_t transparent);

// Decodes `data` into `pixels` (width × height, prefilled by the caller: skips keep what is
// there). False, with `pixels` partly written, when a code is cut short, is unknown, or the
// codes give more or fewer than width × height pixels.
bool DecodeRunLength(std::span<const std::uint8_t> data, int width, int height, std::span<std::uint32_t> pixels);

// Whether `data` decodes to exactly width × height pixels, without decoding it.
bool IsValidRunLength(std::span<const std::uint8_t> data, int width, int height);

}  // namespace qv
