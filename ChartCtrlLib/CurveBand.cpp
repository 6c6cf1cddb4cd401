// Column spans of dense curves (the line widened by a round pen tip) and their fill: direct
// blending into 32-bit images (the screen's off-screen bitmap), rectangles on any other device.
#include "ChartCtrlLib/CurveBand.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The pen's round tip at a point of the line: it reaches into every column closer than the half
// width, less far the further away the column lies. The half width comes from a float, so its
// square is exact and the column holding the point gets exactly the half width. Selects rather
// than branches: which columns a tip extends depends on noisy values.
void AddTip(ColumnSpans& s, int lastColumn, double x, double y, double halfWidth) {
  if (x + halfWidth < s.firstColumn || x - halfWidth >= lastColumn + 1.0) return;
  const int from = std::max(s.firstColumn, static_cast<int>(std::floor(x - halfWidth)));
  const int to = std::min(lastColumn, static_cast<int>(std::floor(x + halfWidth)));
  const double square = halfWidth * halfWidth;
  for (int c = from; c <= to; ++c) {
    const auto i = static_cast<std::size_t>(c - s.firstColumn);
    const double d = std::max(0.0, std::max(c - x, x - (c + 1.0)));
    const double h = std::sqrt(std::max(0.0, square - d * d));
    const bool reaches = d <= halfWidth;
    s.top[i] = reaches ? std::min(s.top[i], static_cast<float>(y - h)) : s.top[i];
    s.bottom[i] = reaches ? std::max(s.bottom[i], static_cast<float>(y + h)) : s.bottom[i];
  }
}

// The start of segment a-b and where it crosses each column border on the way to b.
void AddSegment(ColumnSpans& s, PointF a, PointF b, int lastColumn, double halfWidth) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
    return;
  AddTip(s, lastColumn, a.x, a.y, halfWidth);
  const double dx = double(b.x) - a.x;
  if (dx <= 0) return;
  const double lo = std::max<double>(std::floor(a.x) + 1.0, s.firstColumn - halfWidth - 1.0);
  const double hi = std::min<double>(b.x, lastColumn + halfWidth + 1.0);
  for (double border = lo; border < hi; border += 1.0) {
    AddTip(s, lastColumn, border, a.y + (b.y - a.y) * ((border - a.x) / dx), halfWidth);
  }
}

bool CanBlend(QPainter& graphics, QImage*& image) {
  image = graphics.device() != nullptr && graphics.device()->devType() == QInternal::Image
              ? static_cast<QImage*>(graphics.device())
              : nullptr;
  return image != nullptr &&
         (image->format() == QImage::Format_ARGB32_Premultiplied ||
          image->format() == QImage::Format_RGB32) &&
         image->devicePixelRatio() == 1.0 && graphics.transform().isIdentity() &&
         !graphics.hasClipping();
}

// Source-over blending of a premultiplied colour at coverage `alpha` (0-255).
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, std::uint32_t alpha) {
  const std::uint32_t inv = 255 - ((src >> 24) * alpha + 127) / 255;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (((src >> shift) & 0xFF) * alpha + 127) / 255;
    const std::uint32_t d = (((dst >> shift) & 0xFF) * inv + 127) / 255;
    out |= std::min<std::uint32_t>(255, s + d) << shift;
  }
  return out;
}

void BlendPixel(std::uint32_t* pixel, std::uint32_t src, float cover) {
  *pixel = Blend(*pixel, src, static_cast<std::uint32_t>(std::lround(cover * 255.0f)));
}

// Rows [firstFull, endFull) of one column are covered whole; the partly covered pixel at
// each end is blended at once.
struct FullRows {
  int from = 0;
  int to = 0;
};

FullRows BlendColumnEnds(uchar* column, qsizetype stride, float top, float bottom,
                         std::uint32_t src) {
  auto at = [&](int row) { return reinterpret_cast<std::uint32_t*>(column + row * stride); };
  const int firstFull = static_cast<int>(std::ceil(top));
  const int endFull = static_cast<int>(std::floor(bottom));
  if (endFull < firstFull) {  // both ends in one pixel
    BlendPixel(at(static_cast<int>(top)), src, bottom - top);
    return {};
  }
  if (top < firstFull) BlendPixel(at(firstFull - 1), src, firstFull - top);
  if (bottom > endFull) BlendPixel(at(endFull), src, bottom - endFull);
  return {firstFull, endFull};
}

// Whole rows are filled a tile of columns at a time, scanline by scanline: one cache line and
// one page per row and tile instead of per pixel, as walking down each column would cost.
constexpr int kTileColumns = 16;
constexpr int kRowsAhead = 8;

void FillTile(uchar* bits, qsizetype stride, int column, const FullRows* rows, int count,
              std::uint32_t src, bool opaque) {
  int from = rows[0].from;
  int to = rows[0].to;
  for (int i = 1; i < count; ++i) {
    if (rows[i].from < rows[i].to) {
      from = from < to ? std::min(from, rows[i].from) : rows[i].from;
      to = std::max(to, rows[i].to);
    }
  }
  for (int row = from; row < to; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(bits + row * stride) + column;
    // Rows lie too far apart for the hardware to fetch the next ones by itself.
    if (row + kRowsAhead < to) __builtin_prefetch(line + kRowsAhead * stride / 4, 1);
    if (opaque) {
      for (int i = 0; i < count; ++i)
        line[i] = rows[i].from <= row && row < rows[i].to ? src : line[i];
    } else {
      for (int i = 0; i < count; ++i)
        if (rows[i].from <= row && row < rows[i].to) BlendPixel(line + i, src, 1.0f);
    }
  }
}

void BlendSpans(QImage& image, const ColumnSpans& spans, const QColor& colour) {
  const std::uint32_t src = qPremultiply(colour.rgba());
  const bool opaque = colour.alpha() == 255;
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const float height = static_cast<float>(image.height());
  const int first = std::max(0, spans.firstColumn);
  const int end =
      std::min(image.width(), spans.firstColumn + static_cast<int>(spans.top.size()));
  FullRows rows[kTileColumns];
  // Tiles start on cache line borders of the image's first row. Each tile's end pixels come
  // first, so that its fill finds their rows in the cache.
  const auto pixelAddress = reinterpret_cast<std::uintptr_t>(bits) / sizeof(std::uint32_t);
  int count = kTileColumns - static_cast<int>((pixelAddress + first) % kTileColumns);
  for (int tile = first; tile < end; tile += count, count = kTileColumns) {
    count = std::min(count, end - tile);
    for (int k = 0; k < count; ++k) {
      const auto i = static_cast<std::size_t>(tile + k - spans.firstColumn);
      const float top = std::max(0.0f, spans.top[i]);
      const float bottom = std::min(height, spans.bottom[i]);
      rows[k] = top < bottom ? BlendColumnEnds(bits + (tile + k) * qsizetype(sizeof(std::uint32_t)),
                                               stride, top, bottom, src)
                             : FullRows{};
    }
    FillTile(bits, stride, tile, rows, count, src, opaque);
  }
}

}  // namespace

void MakeColumnSpans(const std::vector<PointF>& points, float halfWidth, int firstColumn,
                     int lastColumn, ColumnSpans& s) {
  s.firstColumn = firstColumn;
  const auto count = static_cast<std::size_t>(std::max(0, lastColumn - firstColumn + 1));
  s.top.assign(count, std::numeric_limits<float>::max());
  s.bottom.assign(count, std::numeric_limits<float>::lowest());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    AddSegment(s, points[i], points[i + 1], lastColumn, halfWidth);
  }
  if (!points.empty() && std::isfinite(points.back().x) && std::isfinite(points.back().y)) {
    AddTip(s, lastColumn, points.back().x, points.back().y, halfWidth);
  }
}

void DrawColumnSpans(QPainter& graphics, const ColumnSpans& spans, const QColor& colour) {
  QImage* image = nullptr;
  if (CanBlend(graphics, image)) {
    BlendSpans(*image, spans, colour);
    return;
  }
  for (std::size_t i = 0; i < spans.top.size(); ++i) {
    if (!(spans.top[i] < spans.bottom[i])) continue;
    const int column = spans.firstColumn + static_cast<int>(i);
    graphics.fillRect(QRectF(column, spans.top[i], 1.0, spans.bottom[i] - spans.top[i]), colour);
  }
}
