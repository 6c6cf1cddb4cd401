// The main dialog's tab control: a tab bar that sizes and draws its tabs itself.
#include "app/TabControl.h"

#include <QFontMetrics>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace {

constexpr int kPadding = 3;      // left and right of a tab's content
constexpr int kIconTextGap = 3;  // between a tab's picture and its label
constexpr int kFocusMargin = 1;  // between a label and its focus frame

class CompactTabBar : public QTabBar {
 public:
  explicit CompactTabBar(QWidget* parent) : QTabBar(parent) {
    setDrawBase(true);
    setExpanding(false);
    // A point below the dialog's font: the German labels of all four tabs then fit the tab area.
    QFont smaller = font();
    smaller.setPointSizeF(smaller.pointSizeF() - 1.0);
    setFont(smaller);
    // The width of a tab depends on whether its label is bold.
    connect(this, &QTabBar::currentChanged, this, [this] { setIconSize(iconSize()); });
  }

 protected:
  QSize tabSizeHint(int index) const override {
    const QSize standard = QTabBar::tabSizeHint(index);
    const QFontMetrics metrics(LabelFont(index));
    const int width = kPadding + iconSize().width() + kIconTextGap + metrics.horizontalAdvance(tabText(index)) + kPadding;
    return {width, standard.height()};
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
      QStyleOptionTab option;
      initStyleOption(&option, i);
      painter.drawControl(QStyle::CE_TabBarTabShape, option);
      const QRect content = option.rect.adjusted(kPadding, 0, -kPadding, 0);
      const QSize icon = iconSize();
      const QRect iconRect(content.left(), content.center().y() - icon.height() / 2, icon.width(), icon.height());
      painter.drawPixmap(iconRect, tabIcon(i).pixmap(icon, isEnabled() ? QIcon::Normal : QIcon::Disabled));
      painter.setFont(LabelFont(i));
      painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
      const QRect label = content.adjusted(icon.width() + kIconTextGap, 0, 0, 0);
      painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tabText(i));
      if (option.state & QStyle::State_HasFocus) DrawFocusFrame(painter, option, label, i);
    }
  }

 private:
  // The frame that shows a keyboard user that the tab bar has the focus: around the label of
  // tab `index`, the current one.
  void DrawFocusFrame(QStylePainter& painter, const QStyleOptionTab& tab, const QRect& label, int index) const {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(tab);
    const QRect text =
        QFontMetrics(LabelFont(index)).boundingRect(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tabText(index));
    focus.rect = text.adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin, kFocusMargin) & tab.rect;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }

  QFont LabelFont(int index) const {
    QFont labelFont = font();
    labelFont.setBold(index == currentIndex());
    return labelFont;
  }
};

}  // namespace

CTabControl::CTabControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new CompactTabBar(this)); }
