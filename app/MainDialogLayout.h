// Where the main dialog's controls go for a client size: 6-pixel margins, the tab area between
// the recorder buttons on the right, the chart filling the rest, its buttons in a row below it.
// Sizes are not clamped: a window too small for its controls gives negative widths and heights.
#pragma once

#include <array>

#include "platform/DialogUnits.h"

struct ControlSize {
  int width = 0;
  int height = 0;
};

// The sizes the controls keep when the dialog is resized.
struct MainDialogSizes {
  ControlSize tabs;
  ControlSize readSettings;   // 1001
  ControlSize writeSettings;  // 1002
  ControlSize exit;           // IDOK
};

struct MainDialogLayout {
  static constexpr int kMargin = 6;
  static constexpr int kChartButtonSize = 42;
  static constexpr int kChartButtonGap = 4;  // between the chart and its buttons

  platform::PixelRect tabs;
  platform::PixelRect chart;
  platform::PixelRect exit;
  platform::PixelRect readSettings;
  platform::PixelRect writeSettings;
  platform::PixelRect firmwareUpdate;
  // From the left: full view 1053, undo 1055, legend 1054, tracking 1056, print 1057.
  std::array<platform::PixelRect, 5> chartButtons;
};

MainDialogLayout LayOutMainDialog(int cx, int cy, const MainDialogSizes& sizes);
