// Run-length coding of display images in both directions.
#include "recorder/ImageCodec.h"

#include <cstddef>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

// Keeps the top 5, 6 and 5 bits of red, green and blue. For 0x00458E: red 0 stays 0, green 0x45 >>
// 2 is 17, which shifted left 5 gives 0x220, and blue 0x8E >> 3 is 17 (0x11). The pixel is 0x0231.
std::uint16_t RGBToImagePixel(std::uint32_t colour) {
  const std::uint32_t red = (colour >> 16) & 0xFF;
  const std::uint32_t green = (colour >> 8) & 0xFF;
  const std::uint32_t blue = colour & 0xFF;
  return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

namespace qv {
namespace {

// A count byte of 255 means a 32-bit little-endian count follows. After a 0 byte, 2 marks a skip,
// and values of 3 or more are a literal's length.
constexpr std::uint8_t kLongCount = 255;
constexpr std::uint8_t kSkipCode = 2;
constexpr std::uint8_t kShortestLiteral = 3;

class RunLengthEncoder {
 public:
  RunLengthEncoder(std::span<const std::uint32_t> pixels, std::size_t width, std::size_t height, std::uint32_t transparent)
      : m_pixels(pixels), m_width(width), m_height(height), m_transparent(transparent) {}

  // At each position a transparent run becomes a skip, a run of two or more becomes a run, and
  // anything else becomes a literal. Runs may cross row ends.
  std::vector<std::uint8_t> Encode() {
    std::size_t i = 0;
    while (i < m_pixels.size()) {
      const std::size_t run = RunAt(i);
      if (m_pixels[i] == m_transparent) {
        EmitSkip(i, i + run);
        i += run;
      } else if (run >= 2) {
        EmitRun(run, m_pixels[i]);
        i += run;
      } else {
        i += EmitLiteralAt(i);
      }
    }
    return m_out.Take();
  }

 private:
  // The length of equal pixels starting at i; it is always at least 1.
  std::size_t RunAt(std::size_t i) const {
    std::size_t end = i + 1;
    while (end < m_pixels.size() && m_pixels[end] == m_pixels[i]) ++end;
    return end - i;
  }

  void EmitRun(std::size_t run, std::uint32_t colour) {
    // Counts of 255 or more use the escape byte plus a 32-bit count. A run of 300 is written as FF
    // 2C 01 00 00 followed by the pixel.
    if (run >= kLongCount) {
      m_out.U8(kLongCount);
      m_out.U32LE(static_cast<std::uint32_t>(run));
    } else {
      m_out.U8(static_cast<std::uint8_t>(run));
    }
    m_out.U16LE(RGBToImagePixel(colour));
  }

  // Pixels that each differ from their successor, up to the next run or transparent pixel;
  // one or two of them are cheaper as single runs.
  std::size_t EmitLiteralAt(std::size_t i) {
    std::size_t length = 1;
    for (std::size_t k = i + 1; k < m_pixels.size() && m_pixels[k] != m_transparent; ++k) {
      // The literal stops before a pixel equal to its successor, because that pixel begins a run.
      if (k + 1 < m_pixels.size() && m_pixels[k] == m_pixels[k + 1]) break;
      ++length;
    }
    // A literal of length 1 or 2 cannot be written: 2 is the skip code, and the decoder rejects
    // lengths below 3.
    if (length < kShortestLiteral) {
      for (std::size_t k = i; k < i + length; ++k) EmitRun(1, m_pixels[k]);
      return length;
    }
    m_out.U8(0);
    if (length >= kLongCount) {
      m_out.U8(kLongCount);
      m_out.U32LE(static_cast<std::uint32_t>(length));
    } else {
      m_out.U8(static_cast<std::uint8_t>(length));
    }
    for (std::size_t k = i; k < i + length; ++k) m_out.U16LE(RGBToImagePixel(m_pixels[k]));
    return length;
  }

  // The skip from pixel `first` to pixel `end` as column and row steps; the end of the image
  // counts as one column past the last row's end.
  void EmitSkip(std::size_t first, std::size_t end) {
    // Column and row steps, with a negative column step wrapped by adding the width. For width 10,
    // a skip from 7 to 13 gives x0 7, x1 3, dx −4 + 10 = 6 and dy 1. The decoder turns that into 1
    // × 10 + 6 − 10 = 6 pixels.
    const auto x0 = static_cast<long long>(first % m_width);
    const auto y0 = static_cast<long long>(first / m_width);
    auto x1 = static_cast<long long>(end % m_width);
    const auto y1 = static_cast<long long>(end / m_width);
    if (static_cast<std::size_t>(y1) == m_height) x1 += static_cast<long long>(m_width);
    long long dx = x1 - x0;
    if (dx < 0) dx += static_cast<long long>(m_width);
    m_out.U8(0);
    m_out.U8(kSkipCode);
    m_out.U16LE(static_cast<std::uint16_t>(dx));
    m_out.U16LE(static_cast<std::uint16_t>(y1 - y0));
  }

  std::span<const std::uint32_t> m_pixels;
  std::size_t m_width;
  std::size_t m_height;
  std::uint32_t m_transparent;
  ByteWriter m_out;
};

// Walks the codes, handing each to `sink` with the index of its first pixel; false on any code
// that is cut short, unknown or runs past width × height, and when the pixels fall short.
template <typename Sink>
bool WalkCodes(std::span<const std::uint8_t> data, int width, int height, Sink&& sink) {
  // The pixel total is computed in 64 bits, so width × height cannot overflow.
  if (width < 0 || height < 0) return false;
  const std::uint64_t total = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (total > kMaxImagePixels) return false;
  ByteReader reader(data);
  std::uint64_t index = 0;
  while (reader.Remaining() > 0) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    // Remaining() > 0 guarantees this read succeeds.
    reader.U8(first);
    if (first != 0) {
      std::uint32_t count = first;
      std::uint16_t pixel = 0;
      if ((first == kLongCount && !reader.U32LE(count)) || !reader.U16LE(pixel)) return false;
      // index never exceeds total, so total − index is the number of pixels still free and cannot
      // underflow.
      if (count > total - index) return false;
      sink.Run(index, count, pixel);
      index += count;
    } else if (!reader.U8(second)) {
      return false;
    } else if (second == kSkipCode) {
      std::uint16_t dx = 0;
      std::uint16_t dy = 0;
      if (!reader.U16LE(dx) || !reader.U16LE(dy) || width == 0) return false;
      // Rows times width plus the column step. When the current column plus dx reaches the width,
      // the step wrapped around during encoding, so one row is taken back.
      long long count = static_cast<long long>(dy) * width + dx;
      if (static_cast<long long>(index % static_cast<std::uint64_t>(width)) + dx >= width) count -= width;
      // A skip of zero or fewer pixels moves nothing and is passed over.
      if (count < 1) continue;
      if (static_cast<std::uint64_t>(count) > total - index) return false;
      sink.Skip(index, static_cast<std::uint64_t>(count));
      index += static_cast<std::uint64_t>(count);
    } else if (second < kShortestLiteral) {
      return false;
    } else {
      std::uint32_t count = second;
      if (second == kLongCount && !reader.U32LE(count)) return false;
      // The literal's pixels, two bytes each, must all be present in the data.
      if (count > total - index || 2 * static_cast<std::uint64_t>(count) > reader.Remaining()) return false;
      sink.Literal(index, data.subspan(reader.Position(), 2 * static_cast<std::size_t>(count)));
      reader.Skip(2 * static_cast<std::size_t>(count));
      index += count;
    }
  }
  // Codes that end short of width × height are rejected as well.
  return index == total;
}

// Used only for checking, so nothing is written.
struct CountingSink {
  void Run(std::uint64_t, std::uint64_t, std::uint16_t) {}
  void Skip(std::uint64_t, std::uint64_t) {}
  void Literal(std::uint64_t, std::span<const std::uint8_t>) {}
};

struct WritingSink {
  void Run(std::uint64_t index, std::uint64_t count, std::uint16_t pixel) {
    const std::uint32_t colour = ImagePixelToRGB(pixel);
    for (std::uint64_t k = 0; k < count; ++k) pixels[index + k] = colour;
  }
  void Skip(std::uint64_t, std::uint64_t) {}
  void Literal(std::uint64_t index, std::span<const std::uint8_t> bytes) {
    // Each pixel is two bytes, low byte first.
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
      const auto pixel = static_cast<std::uint16_t>(bytes[k] | bytes[k + 1] << 8);
      pixels[index + k / 2] = ImagePixelToRGB(pixel);
    }
  }
  std::span<std::uint32_t> pixels;
};

}  // namespace

// The inverse of RGBToImagePixel, except that the low bits are lost. 0x0231 gives red 0, green
// 0x44 and blue 0x88, which is 0x004488 rather than 0x00458E.
std::uint32_t ImagePixelToRGB(std::uint16_t pixel) {
  const std::uint32_t red = (pixel >> 8) & 0xF8u;
  const std::uint32_t green = (pixel >> 3) & 0xFCu;
  const std::uint32_t blue = (pixel & 0x1Fu) << 3;
  return red << 16 | green << 8 | blue;
}

std::optional<std::vector<std::uint8_t>> EncodeRunLength(std::span<const std::uint32_t> pixels, int width, int height,
                                                         std::uint32_t transparent) {
  if (width < 0 || height < 0) return std::nullopt;
  const std::uint64_t total = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // The span must hold exactly width × height pixels; neither more nor fewer are accepted.
  if (total > kMaxImagePixels || pixels.size() != total) return std::nullopt;
  return RunLengthEncoder(pixels, static_cast<std::size_t>(width), static_cast<std::size_t>(height), transparent).Encode();
}

bool DecodeRunLength(std::span<const std::uint8_t> data, int width, int height, std::span<std::uint32_t> pixels) {
  // The size check comes first, and WalkCodes bounds every index by width × height, so the sink's
  // writes stay inside `pixels`.
  if (width < 0 || height < 0 || pixels.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) return false;
  return WalkCodes(data, width, height, WritingSink{pixels});
}

bool IsValidRunLength(std::span<const std::uint8_t> data, int width, int height) {
  // The same walk as decoding, with a sink that writes nothing.
  return WalkCodes(data, width, height, CountingSink{});
}

}  // namespace qv
