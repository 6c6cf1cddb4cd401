// The progress window on Qt Widgets. It paints synchronously (repaint, never a queued update)
// because its callers keep the user-interface thread busy while they set its texts.
#include "platform/SplashScreenEx.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "platform/Clock.h"
#include "platform/QtText.h"
#include "platform/ResourcePixmaps.h"

namespace {

constexpr int kFadeSteps = 10;
const QColor kNearShadow{0x6E, 0x6E, 0x6E};
const QColor kFarShadow{0xA8, 0xA8, 0xA8};

// Only a window system with a screen shows a fade; elsewhere it would be a pause for nothing.
bool FadesAreVisible() {
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

}  // namespace

CSplashScreenEx::CSplashScreenEx(QWidget* parent, unsigned style)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_style(style) {
  setAttribute(Qt::WA_ShowWithoutActivating);
}

bool CSplashScreenEx::SetBitmap(int id, QColor transparent) {
  QPixmap bitmap = platform::MaskedBitmap(id, transparent);
  if (bitmap.isNull()) return false;
  m_bitmap = std::move(bitmap);
  const QBitmap opaque = m_bitmap.mask();
  m_shape = opaque.isNull() ? QRegion(m_bitmap.rect()) : QRegion(opaque);
  QRegion window = m_shape;
  QSize size = m_bitmap.size();
  if ((m_style & kShadow) != 0) {
    window += m_shape.translated(kShadowDepth / 2, kShadowDepth / 2);
    window += m_shape.translated(kShadowDepth, kShadowDepth);
    size += QSize(kShadowDepth, kShadowDepth);
  }
  setFixedSize(size);
  setMask(window);
  return true;
}

void CSplashScreenEx::SetTextFont(const QString& family, int pointSizeTenths, bool bold, bool italic, bool underline) {
  m_font = QFont(family);
  m_font.setPointSizeF(pointSizeTenths / 10.0);
  m_font.setBold(bold);
  m_font.setItalic(italic);
  m_font.setUnderline(underline);
}

void CSplashScreenEx::SetTextRect(int left, int top, int right, int bottom) { m_textRect = QRect(left, top, right - left, bottom - top); }

void CSplashScreenEx::SetTextColor(QColor colour) { m_textColour = colour; }

void CSplashScreenEx::SetTextFormat(int flags) { m_textFormat = flags; }

void CSplashScreenEx::SetText(std::u16string_view text) {
  m_text = platform::ToQString(text);
  // Only the text's rectangle: the display images set a text for each of thousands of images.
  if (isVisible()) repaint(m_textRect);
}

void CSplashScreenEx::Show() {
  PlaceOnScreen();
  const bool fade = (m_style & kFadeIn) != 0 && FadesAreVisible();
  if (fade) setWindowOpacity(0.0);
  show();
  repaint();
  if (fade) Fade(0.0, 1.0);
}

void CSplashScreenEx::Hide() {
  if (!isVisible()) return;
  if ((m_style & kFadeOut) != 0 && FadesAreVisible()) Fade(1.0, 0.0);
  hide();
  setWindowOpacity(1.0);
}

void CSplashScreenEx::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if ((m_style & kShadow) != 0) {
    painter.setClipRegion(m_shape.translated(kShadowDepth, kShadowDepth));
    painter.fillRect(rect(), kFarShadow);
    painter.setClipRegion(m_shape.translated(kShadowDepth / 2, kShadowDepth / 2));
    painter.fillRect(rect(), kNearShadow);
    painter.setClipping(false);
  }
  painter.drawPixmap(0, 0, m_bitmap);
  painter.setFont(m_font);
  painter.setPen(m_textColour);
  painter.drawText(m_textRect, m_textFormat, m_text);
}

// Blocks like the fade it stands for: the caller goes on once the window is fully shown or gone.
void CSplashScreenEx::Fade(qreal from, qreal to) {
  for (int step = 1; step <= kFadeSteps; ++step) {
    setWindowOpacity(from + (to - from) * step / kFadeSteps);
    repaint();
    platform::Sleep(kFadeMilliseconds / kFadeSteps);
  }
}

void CSplashScreenEx::PlaceOnScreen() {
  QRect area;
  if ((m_style & kCenterParent) != 0 && parentWidget() != nullptr) {
    area = QRect(parentWidget()->mapToGlobal(QPoint(0, 0)), parentWidget()->size());
  } else if ((m_style & (kCenterScreen | kCenterParent)) != 0) {
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    area = screen->availableGeometry();
  } else {
    return;
  }
  move(area.x() + (area.width() - m_bitmap.width()) / 2, area.y() + (area.height() - m_bitmap.height()) / 2);
}
