// Fitting a page's template layout into a lower tab area.
#include "app/pages/PageFit.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Below this the texts would be too small to read; a lower window cuts the page off instead.
constexpr double kSmallestScale = 0.6;

int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale)); }

}  // namespace

void CPageFit::Keep(QWidget& page) {
  m_page = &page;
  m_font = page.font();
  m_places.clear();
  for (QWidget* control : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->isWindow()) m_places.emplace_back(control, control->geometry());
  }
  page.installEventFilter(this);
  FitToHeight(page.height());
}

void CPageFit::Place(QWidget& control, const QRect& place) {
  const auto kept = std::find_if(m_places.begin(), m_places.end(), [&control](const auto& p) { return p.first == &control; });
  if (kept == m_places.end()) {
    m_places.emplace_back(&control, place);
  } else {
    kept->second = place;
  }
  PlaceFitted(control, place);
  // The page may need another height now.
  FitToHeight(m_page->height());
}

bool CPageFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_page && event->type() == QEvent::Resize) FitToHeight(m_page->height());
  return QObject::eventFilter(watched, event);
}

void CPageFit::FitToHeight(int height) {
  int needed = 0;
  for (const auto& [control, place] : m_places) needed = std::max(needed, place.bottom() + 1);
  const double scale = needed <= height || needed == 0 ? 1.0 : std::max(kSmallestScale, static_cast<double>(height) / needed);
  if (scale == m_scale) return;
  m_scale = scale;
  QFont font = m_font;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(m_font.pointSizeF() * scale);
  } else {
    font.setPixelSize(std::max(1, Scaled(m_font.pixelSize(), scale)));
  }
  m_page->setFont(font);
  for (const auto& [control, place] : m_places) PlaceFitted(*control, place);
}

// Edges are scaled rather than heights, so that controls that touch at full height still touch.
void CPageFit::PlaceFitted(QWidget& control, const QRect& place) const {
  const int top = Scaled(place.top(), m_scale);
  const int bottom = Scaled(place.top() + place.height(), m_scale);
  control.setGeometry(place.left(), top, place.width(), bottom - top);
}
