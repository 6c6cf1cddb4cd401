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

namespace platform {
namespace {

QFont MakeFont(const Font& font) {
  detail::EnsureGuiApplication();
  QFont qfont(QString::fromStdU16String(font.family));
  // Tenths of a point to the em height in pixels of a point font on a 96-dpi screen.
  qfont.setPixelSize(std::max(1, (font.tenthsOfPoint * 96 + 360) / 720));
  qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStyleStrategy(QFont::PreferAntialias);
  return qfont;
}

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

int MeasureText(const Font& font, std::u16string_view text) {
  return QFontMetrics(MakeFont(font)).horizontalAdvance(ToQString(text));
}

void DrawText(Bitmap& bitmap, const Font& font, std::u16string_view text, int left, int top, int right, int bottom,
              std::uint32_t colour, TextAlignment alignment) {
  if (bitmap.IsNull() || right <= left || bottom <= top) return;
  QImage image = detail::ToImage(bitmap);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(MakeFont(font));
    painter.setPen(QColor::fromRgb(0xFF000000u | colour));
    const QRect rectangle(left, top, right - left, bottom - top);
    painter.setClipRect(rectangle);
    const int horizontal = alignment == TextAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(rectangle, horizontal | Qt::AlignTop | Qt::TextSingleLine, ToQString(text));
  }
  bitmap = detail::FromImage(image);
}

}  // namespace platform
