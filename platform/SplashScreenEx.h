// The progress window: a frameless window shaped by a bitmap's transparent colour, showing one
// text in a rectangle of the bitmap. Only the program's GUI code includes this header; recorder
// code sees the window as platform::Progress.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <string_view>

#include "platform/Progress.h"

class CSplashScreenEx : public QWidget, public platform::Progress {
 public:
  // Style bits, combined with |.
  static constexpr unsigned kFadeIn = 0x01;
  static constexpr unsigned kFadeOut = 0x02;
  static constexpr unsigned kShadow = 0x04;
  static constexpr unsigned kCenterScreen = 0x08;
  static constexpr unsigned kCenterParent = 0x10;

  // A fade's length where the window system shows one; windows without a screen (the offscreen
  // platform of the tests) appear and vanish at once.
  static constexpr int kFadeMilliseconds = 200;
  // How far the shadow falls to the right and below.
  static constexpr int kShadowDepth = 4;

  CSplashScreenEx(QWidget* parent, unsigned style);

  // The window's picture and shape: bitmap resource `id` without the pixels of `transparent`.
  // False, and the picture unchanged, when the program has no such bitmap.
  bool SetBitmap(int id, QColor transparent);
  // `pointSizeTenths` in tenths of a point (70 is 7 points).
  void SetTextFont(const QString& family, int pointSizeTenths, bool bold, bool italic, bool underline);
  // The text's rectangle in bitmap pixels; right and bottom lie just outside it.
  void SetTextRect(int left, int top, int right, int bottom);
  void SetTextColor(QColor colour);
  // Qt alignment and text flags, for example Qt::TextSingleLine | Qt::AlignVCenter.
  void SetTextFormat(int flags);

  // Shows `text` and repaints before returning, so it is seen while the caller keeps the
  // user-interface thread busy.
  void SetText(std::u16string_view text) override;

  // Places the window as its style says, shows and paints it, fading in when asked.
  void Show();
  // Fades out when asked, then hides the window.
  void Hide();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Fade(qreal from, qreal to);
  void PlaceOnScreen();

  unsigned m_style;
  QPixmap m_bitmap;
  QRegion m_shape;  // the bitmap's pixels that are not transparent
  QFont m_font;
  QRect m_textRect;
  QColor m_textColour = Qt::black;
  int m_textFormat = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  QString m_text;
};
