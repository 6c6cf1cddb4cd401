// Text drawing with QPainter on a QImage copy of the bitmap.
#include "platform/DrawText.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "platform/GuiSession.h"
#include "platform/QtText.h"

namespace platform {
namespace {

// Written into the image's resolution so that the painter works at the same 96 dpi that MakeFont's
// pixel size is computed for.
constexpr int kDotsPerMeter = 3780;  // 96 dpi

// Pixel size from tenths of a point, rounded to nearest: 100 tenths (10 pt) gives (9600 + 360) /
// 720 = 13 px, and very small sizes are held at 1 px.
QFont MakeFont(const Font& font) {
  // Comes before the QFont is built, since Qt's fonts need a GUI application to exist.
  detail::EnsureGuiApplication();
  QFont qfont(ToQString(font.family));
  // Tenths of a point to the em height in pixels of a point font on a 96-dpi screen.
  qfont.setPixelSize(std::max(1, (font.tenthsOfPoint * 96 + 360) / 720));
  qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStyleStrategy(QFont::PreferAntialias);
  return qfont;
}

}  // namespace

int MeasureText(const Font& font, std::u16string_view text) {
  // Built by the same MakeFont as DrawText, so the measured width matches the drawn text.
  return QFontMetrics(MakeFont(font)).horizontalAdvance(ToQString(text));
}

void DrawText(Bitmap& bitmap, const Font& font, std::u16string_view text, int left, int top, int right, int bottom,
              std::uint32_t colour, TextAlignment alignment) {
  // A null bitmap or an empty or inverted rectangle leaves the bitmap unchanged.
  if (bitmap.IsNull() || right <= left || bottom <= top) return;
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  // bytesPerLine is in bytes, so dividing by 4 gives the row stride in 32-bit words.
  detail::CopyToRows(bitmap, reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4);
  {
    // Scoped to the block so the painter ends before the image's bits are read back below.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(MakeFont(font));
    // The caller's colour has no alpha, so it is forced opaque; with zero alpha nothing would
    // show.
    painter.setPen(QColor::fromRgb(0xFF000000u | colour));
    const QRect rectangle(left, top, right - left, bottom - top);
    // Glyphs that overhang the rectangle would otherwise mark pixels outside it.
    painter.setClipRect(rectangle);
    const int horizontal = alignment == TextAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(rectangle, horizontal | Qt::AlignTop | Qt::TextSingleLine, ToQString(text));
  }
  // The painted image replaces the bitmap's pixels, with the alpha byte masked off again.
  bitmap = detail::CopyFromRows(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
                                image.bytesPerLine() / 4);
}

}  // namespace platform
