// Keeps a page laid out from its dialog template whole in a tab area lower than the template:
// below the height its controls need, they move up and lose height in proportion, and the page's
// font shrinks with them, so that their texts keep fitting them as the template meant. Widths
// stay as they are.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <utility>
#include <vector>

class QWidget;

class CPageFit : public QObject {
 public:
  // Takes the places of `page`'s controls as they stand now for their places at full height, and
  // fits them from now on whenever the page's height changes.
  void Keep(QWidget& page);
  // Moves `control` of the page to `place` at full height, fitted as the page is now.
  void Place(QWidget& control, const QRect& place);
  // The share of the full height at which the page is shown: 1 when it has room.
  double Scale() const { return m_scale; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitToHeight(int height);
  void PlaceFitted(QWidget& control, const QRect& place) const;

  QWidget* m_page = nullptr;
  QFont m_font;  // the page's font at full height
  std::vector<std::pair<QWidget*, QRect>> m_places;  // children of the page, so never left dangling
  double m_scale = 1.0;
};
