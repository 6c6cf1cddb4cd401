// The dialog-unit conversion, and the dialog font's units measured with Qt.
#include "platform/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QString>
#include <cstdint>

namespace platform {
namespace {

// value × numerator / denominator, rounded to the nearest integer, halves away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const std::int64_t product = std::int64_t{value} * numerator;
  const std::int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

DialogUnits DialogUnits::OfDialogFont() {
  const QFontMetrics metrics(QApplication::font("QDialog"));
  const int alphabetWidth = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogUnits(AverageCharWidth(alphabetWidth), metrics.height());
}

int DialogUnits::ToPixelsX(int du) const { return MulDiv(du, m_averageCharWidth, 4); }
int DialogUnits::ToPixelsY(int du) const { return MulDiv(du, m_charHeight, 8); }

PixelRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  const int left = ToPixelsX(x);
  const int top = ToPixelsY(y);
  return {left, top, ToPixelsX(x + width) - left, ToPixelsY(y + height) - top};
}

}  // namespace platform
