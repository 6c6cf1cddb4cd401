// Column spans of dense curves (the line widened by a round pen tip) and their fill: direct
// blending into 32-bit images (the screen's off-screen bitmap), rectangles on any other device.
#include "ChartCtrlLib/CurveBand.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ChartCtrlLib/Util.h"

namespace {

// A place of the line where the pen's round tip widens the spans: the column holding it and the
// extent its full half width gives.
struct Tip {
  double x = 0.0;
  double y = 0.0;
  double column = 0.0;  // floor(x)
  float top = 0.0f;
  float bottom = 0.0f;
};

bool IsFinite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Calls tip(x, y, floor(x)) for each point of the line, and where each segment crosses a column
// border on the way to its end, in the line's order.
template <class OnTip>
void ForEachTip(const std::vector<PointF>& points, double first, double last, double halfWidth,
                OnTip tip) {
  const std::size_t n = points.size();
  bool finite = n > 0 && IsFinite(points[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const PointF a = points[i];
    const PointF b = points[i + 1];
    const bool aFinite = finite;
    finite = IsFinite(b);
    if (!aFinite || !finite) continue;
    const double column = Floor(double(a.x));
    tip(a.x, a.y, column);
    const double dx = double(b.x) - a.x;
    if (dx <= 0) continue;
    const double lo = std::max<double>(column + 1.0, first - halfWidth - 1.0);
    const double hi = std::min<double>(b.x, last + halfWidth + 1.0);
    if (!(lo < hi)) continue;
    // Borders lie on whole columns, unless the segment comes from far left of the columns.
    double borderColumn = Floor(lo);
    for (double border = lo; border < hi; border += 1.0, borderColumn += 1.0) {
      tip(border, a.y + (b.y - a.y) * ((border - a.x) / dx), borderColumn);
    }
  }
  if (n > 0 && finite) tip(points.back().x, points.back().y, Floor(double(points.back().x)));
}

void Widen(ColumnSpans& s, double c, float top, float bottom) {
  const auto i = static_cast<std::size_t>(static_cast<int>(c) - s.firstColumn);
  s.top[i] = std::min(s.top[i], top);
  s.bottom[i] = std::max(s.bottom[i], bottom);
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

// The coverage (0 < cover <= 1) as 0-255, rounded half up as lround does: a float plus one half
// is exact in double.
inline std::uint32_t Alpha(float cover) {
  return static_cast<std::uint32_t>(static_cast<double>(cover * 255.0f) + 0.5);
}

void BlendPixel(std::uint32_t* pixel, std::uint32_t src, float cover) {
  *pixel = Blend(*pixel, src, Alpha(cover));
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
constexpr int kTileColumns = 8;
constexpr int kRowsAhead = 8;

void FillTile(uchar* bits, qsizetype stride, int column, const FullRows* rows, int count,
              std::uint32_t src, bool opaque) {
  int from = rows[0].from;
  int to = rows[0].to;
  // Rows [allFrom, allTo) are covered whole in every column of the tile.
  int allFrom = rows[0].from;
  int allTo = rows[0].to;
  for (int i = 1; i < count; ++i) {
    allFrom = std::max(allFrom, rows[i].from);
    allTo = std::min(allTo, rows[i].to);
    if (rows[i].from < rows[i].to) {
      from = from < to ? std::min(from, rows[i].from) : rows[i].from;
      to = std::max(to, rows[i].to);
    }
  }
  if (!opaque || allFrom >= allTo) allFrom = allTo = to;
  for (int row = from; row < to; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(bits + row * stride) + column;
    // Rows lie too far apart for the hardware to fetch the next ones by itself.
    if (row + kRowsAhead < to) __builtin_prefetch(line + kRowsAhead * stride / 4, 1);
    if (row >= allFrom && row < allTo) {
      std::fill_n(line, count, src);
    } else if (opaque) {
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

// A tip reaches the columns that hold it with the pen's full half width, the others less far, by
// the circle of the pen: sqrt(halfWidth² - distance²). The full-width parts go first, so that
// nearly every other part is then found inside its column's span and needs no square root. Taking
// minima and maxima does not depend on the order, so the spans are the same either way.
// Column c is reached when floor(x - halfWidth) <= c <= floor(x + halfWidth), that is when
// x - halfWidth < c + 1 and c <= x + halfWidth.
void MakeColumnSpans(const std::vector<PointF>& points, float halfWidth, int firstColumn,
                     int lastColumn, ColumnSpans& s) {
  s.firstColumn = firstColumn;
  const auto count = static_cast<std::size_t>(std::max(0, lastColumn - firstColumn + 1));
  s.top.assign(count, std::numeric_limits<float>::max());
  s.bottom.assign(count, std::numeric_limits<float>::lowest());
  const double hw = halfWidth;
  const double first = firstColumn;
  const double last = lastColumn;
  // The tips that reach a column, kept for their other columns; the storage stays for the next
  // curve.
  thread_local std::vector<Tip> tips;
  std::size_t kept = 0;
  ForEachTip(points, first, last, hw, [&](double x, double y, double column) {
    if (x + hw < first || x - hw >= last + 1.0) return;
    const Tip t{x, y, column, static_cast<float>(y - hw), static_cast<float>(y + hw)};
    if (column >= first && column <= last) Widen(s, column, t.top, t.bottom);
    // On a border the column to its left holds the tip too, when the pen reaches into it.
    if (column == x && x - hw < column && column - 1 >= first && column - 1 <= last)
      Widen(s, column - 1, t.top, t.bottom);
    if (kept == tips.size()) tips.resize(2 * kept + 256);
    tips[kept++] = t;
  });
  // The half width comes from a float, so its square is exact.
  const double square = hw * hw;
  const auto side = [&](const Tip& t, double c, double d) {
    const auto i = static_cast<std::size_t>(static_cast<int>(c) - firstColumn);
    // Even the full half width would not widen this column.
    if (t.top >= s.top[i] && t.bottom <= s.bottom[i]) return;
    if (d > hw) return;
    const double h = std::sqrt(std::max(0.0, square - d * d));
    s.top[i] = std::min(s.top[i], static_cast<float>(t.y - h));
    s.bottom[i] = std::max(s.bottom[i], static_cast<float>(t.y + h));
  };
  for (std::size_t k = 0; k < kept; ++k) {
    const Tip& t = tips[k];
    const double left = t.x - hw;
    const double right = t.x + hw;
    for (double c = t.column + 1; c <= right && c <= last; c += 1.0) {
      if (c >= first) side(t, c, c - t.x);
    }
    // A tip on a border is at distance 0 from the column to its left as well.
    const double nearestLeft = t.column == t.x ? t.column - 2 : t.column - 1;
    for (double c = nearestLeft; left < c + 1 && c >= first; c -= 1.0) {
      if (c <= last) side(t, c, t.x - (c + 1.0));
    }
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
