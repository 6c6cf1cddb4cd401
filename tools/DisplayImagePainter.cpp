// Flat recorder artwork: screens with a title bar, buttons, keys, fields, marks and symbols.
#include "tools/DisplayImagePainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "base/UITextTable.h"
#include "measdata/GWSDef.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/QtText.h"

namespace {

// PaintArtwork fills every image with this colour first, so each pixel that no shape paints stays
// transparent on the display. Once ToBitmap drops the alpha byte, it is plain white.
constexpr QRgb kSeeThrough = 0xFFFFFFFF;  // the display image's transparent colour
constexpr QRgb kTitle = 0xFF1F4E79;
constexpr QRgb kBody = 0xFFE6ECF2;
constexpr QRgb kPanel = 0xFFD3DDE7;
constexpr QRgb kButton = 0xFF2E75B6;
constexpr QRgb kLight = 0xFFF5F7FA;
constexpr QRgb kInk = 0xFF1B2631;
constexpr QRgb kBorder = 0xFF7F8C99;
constexpr QRgb kGood = 0xFF2E8B57;
constexpr QRgb kBad = 0xFFC0392B;
constexpr QRgb kAccent = 0xFFF0A30A;
// DrawCaption shrinks text no further than this pixel size; a caption that still does not fit is
// elided instead.
constexpr int kSmallestText = 9;

// A factory set's name wins over fixed text, and fixed text wins over the translated caption. Only
// the translated caption depends on `language`.
QString CaptionOf(const Artwork& artwork, int language) {
  if (artwork.factorySet != 0) return platform::ToQString(g_UIText[GWSDEF::FactoryNameText(artwork.factorySet)]);
  if (!artwork.text.empty()) return QString::fromUtf8(artwork.text.data(), static_cast<qsizetype>(artwork.text.size()));
  const std::string_view text = CaptionText(artwork.caption, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caption in the largest size up to `pixels` that fits the rectangle's width, elided when
// even the smallest does not.
void DrawCaption(QPainter& painter, const QRect& area, const QString& caption, int pixels, QRgb colour, bool bold,
                 Qt::Alignment alignment = Qt::AlignCenter) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(bold);
  font.setPixelSize(pixels);
  while (pixels > kSmallestText && QFontMetrics(font).horizontalAdvance(caption) > area.width()) font.setPixelSize(--pixels);
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(colour));
  // Eliding uses the final font, so text that is still too wide at the smallest size is cut with
  // an ellipsis, while text that fits is left unchanged.
  const QString shown = QFontMetrics(font).elidedText(caption, Qt::ElideRight, area.width());
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.drawText(area, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
}

// The one-pixel pen border straddles the rectangle's edge, so the rectangle is shrunk by one pixel
// on the right and bottom to keep the border inside `area`. Corners have a radius of 4 pixels.
void FillRounded(QPainter& painter, const QRect& area, QRgb fill, QRgb border) {
  painter.setPen(QColor::fromRgb(border));
  painter.setBrush(QColor::fromRgb(fill));
  painter.drawRoundedRect(area.adjusted(0, 0, -1, -1), 4, 4);
}

// Layers are painted back to front: the body, a 28-pixel title bar, a 3-pixel accent line under
// it, a 6-pixel bottom band, then the inner panel from y 38 to 16 pixels above the bottom (38 to
// 224 on a 240-high screen), and last the caption, centred in the title bar with 8-pixel margins.
void PaintScreen(QPainter& painter, const QRect& area, const QString& caption) {
  painter.fillRect(area, QColor::fromRgb(kBody));
  painter.fillRect(QRect(0, 0, area.width(), 28), QColor::fromRgb(kTitle));
  painter.fillRect(QRect(0, 28, area.width(), 3), QColor::fromRgb(kAccent));
  painter.fillRect(QRect(0, area.height() - 6, area.width(), 6), QColor::fromRgb(kTitle));
  FillRounded(painter, QRect(8, 38, area.width() - 16, area.height() - 54), kPanel, kBorder);
  DrawCaption(painter, QRect(8, 0, area.width() - 16, 28), caption, 16, kLight, true);
}

// The keyboard screen shows a blank cap under every key of its first page; the glyphs come as
// images of their own.
void PaintKeyboardScreen(QPainter& painter, const QRect& area, const QString& caption) {
  PaintScreen(painter, area, caption);
  // Only keys whose code lies in 65-74 or is 112 or more get a cap: a 20 × 27 rounded box starting
  // one pixel left of the key's x.
  for (const KEYDEF& key : g_KeyboardLayouts[0]) {
    if ((key.keyCode >= 65 && key.keyCode <= 74) || key.keyCode >= 112) FillRounded(painter, QRect(key.x - 1, key.y, 20, 27), kLight, kBorder);
  }
}

void PaintDropdown(QPainter& painter, const QRect& area, const QString& caption) {
  FillRounded(painter, area, kLight, kBorder);
  // The arrow strip is the rightmost 20 pixels. On a 150 × 24 dropdown it starts at x 130, and the
  // downward triangle's points are (135, 9), (144, 9) and (139, 15). The caption area ends at x
  // 128, just left of the strip.
  const int arrowLeft = area.width() - 20;
  painter.fillRect(QRect(arrowLeft, 1, 19, area.height() - 2), QColor::fromRgb(kPanel));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(kInk));
  const int middle = area.height() / 2;
  painter.drawPolygon(QPolygon({QPoint(arrowLeft + 5, middle - 3), QPoint(arrowLeft + 14, middle - 3), QPoint(arrowLeft + 9, middle + 3)}));
  DrawCaption(painter, QRect(6, 0, arrowLeft - 8, area.height()), caption, 13, kInk, false, Qt::AlignLeft | Qt::AlignVCenter);
}

// The box is inset two pixels on each side over the body colour. The tick's points are fixed pixel
// positions laid out for the 20 × 20 check images.
void PaintCheck(QPainter& painter, const QRect& area, bool checked) {
  painter.fillRect(area, QColor::fromRgb(kBody));
  FillRounded(painter, area.adjusted(2, 2, -2, -2), kLight, kInk);
  if (!checked) return;
  painter.setPen(QPen(QColor::fromRgb(kGood), 3));
  painter.drawPolyline(QPolygon({QPoint(5, 10), QPoint(9, 14), QPoint(15, 5)}));
}

void PaintHourglass(QPainter& painter, const QRect& area) {
  painter.setPen(QColor::fromRgb(kInk));
  painter.setBrush(QColor::fromRgb(kAccent));
  const int w = area.width();
  const int h = area.height();
  // Two triangles meet at the centre. On a 32 × 32 image the corners are (6, 2), (25, 2), (25, 29)
  // and (6, 29), and the triangles cross at (16, 16).
  painter.drawPolygon(QPolygon({QPoint(6, 2), QPoint(w - 7, 2), QPoint(w / 2, h / 2), QPoint(w - 7, h - 3), QPoint(6, h - 3), QPoint(w / 2, h / 2)}));
}

// On a 48 × 24 image the body is 43 × 20 starting at y 2, the terminal is 4 × 8 at x 43 starting
// at y 8, and a single red bar 8 pixels wide fills x 3 to 10.
void PaintBattery(QPainter& painter, const QRect& area) {
  FillRounded(painter, QRect(0, 2, area.width() - 5, area.height() - 4), kLight, kInk);
  painter.fillRect(QRect(area.width() - 5, area.height() / 2 - 4, 4, 8), QColor::fromRgb(kInk));
  painter.fillRect(QRect(3, 5, 8, area.height() - 10), QColor::fromRgb(kBad));
}

void PaintShape(QPainter& painter, const Artwork& artwork, const QRect& area, const QString& caption) {
  // Buttons, keys and marks centre their captions in the area less 4 pixels on each side.
  const QRect inner = area.adjusted(4, 0, -4, 0);
  // Every Shape value has a case here, so each artwork gets painted. A Shape added to the enum
  // needs its own case here too.
  switch (artwork.shape) {
    case Shape::Screen: return PaintScreen(painter, area, caption);
    case Shape::KeyboardScreen: return PaintKeyboardScreen(painter, area, caption);
    case Shape::Button:
    case Shape::LanguageButton:
      FillRounded(painter, area, kButton, kTitle);
      return DrawCaption(painter, inner, caption, 14, kLight, true);
    case Shape::Key:
      FillRounded(painter, area, kLight, kBorder);
      return DrawCaption(painter, inner, caption, 16, kInk, false);
    case Shape::Field: return FillRounded(painter, area, kLight, kBorder);
    case Shape::Dropdown: return PaintDropdown(painter, area, caption);
    case Shape::Label:
    case Shape::Symbol:
      painter.fillRect(area, QColor::fromRgb(kPanel));
      // Labels and symbols share the same look, but only labels are bold.
      return DrawCaption(painter, area, caption, 14, kInk, artwork.shape == Shape::Label, Qt::AlignLeft | Qt::AlignVCenter);
    case Shape::MarkOk:
    case Shape::MarkNotOk:
      FillRounded(painter, area, artwork.shape == Shape::MarkOk ? kGood : kBad, kInk);
      return DrawCaption(painter, inner, caption, 14, kLight, true);
    case Shape::CheckOff:
    case Shape::CheckOn: return PaintCheck(painter, area, artwork.shape == Shape::CheckOn);
    case Shape::Tile:
      FillRounded(painter, area, kLight, kTitle);
      return DrawCaption(painter, area.adjusted(8, 0, -8, 0), caption, 13, kInk, true, Qt::AlignLeft | Qt::AlignVCenter);
    case Shape::Hourglass: return PaintHourglass(painter, area);
    case Shape::Battery: return PaintBattery(painter, area);
  }
}

}  // namespace

// The image is the artwork's own size and is painted in its own coordinates from (0, 0). The
// display position x, y is not used here; WriteImage stores it in the image slot.
QImage PaintArtwork(const Artwork& artwork, int language) {
  QImage image(artwork.width, artwork.height, QImage::Format_RGB32);
  image.fill(kSeeThrough);
  QPainter painter(&image);
  PaintShape(painter, artwork, image.rect(), CaptionOf(artwork, language));
  return image;
}
