// The recorder operations' progress window and its settings.
#include "app/RecorderProgressWindow.h"

#include "platform/SplashScreenEx.h"

namespace {

constexpr int kBitmap = 174;  // 283 × 170 pixels
const QColor kTransparent(255, 0, 0);
// Tenths of a point, so 70 gives a 7-point label.
constexpr int kPointSizeTenths = 70;

}  // namespace

std::unique_ptr<CSplashScreenEx> MakeRecorderProgressWindow(QWidget* parent) {
  auto window = std::make_unique<CSplashScreenEx>(parent, CSplashScreenEx::kShadow | CSplashScreenEx::kCenterParent);
  window->SetBitmap(kBitmap, kTransparent);
  window->SetTextFont(QStringLiteral("Arial"), kPointSizeTenths, false, false, false);
  // The label's band sits in the lower part of the 283 × 170 picture, with 170 matching the
  // picture's height.
  window->SetTextRect(22, 135, 250, 170);
  window->SetTextColor(Qt::black);
  window->SetTextFormat(Qt::TextSingleLine | Qt::AlignVCenter);
  // The caller owns the window through the unique_ptr and destroys it by dropping the pointer.
  return window;
}
