// The main dialog's layout for a client size.
#include "app/MainDialogLayout.h"

namespace {

// A rectangle from its edges; right and bottom lie just outside it.
platform::PixelRect FromEdges(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }

}  // namespace

MainDialogLayout LayOutMainDialog(int cx, int cy, const MainDialogSizes& sizes) {
  constexpr int m = MainDialogLayout::kMargin;
  MainDialogLayout layout;
  const int tabsRight = cx - m;
  const int tabsBottom = cy - m - sizes.exit.height;
  layout.tabs = FromEdges(tabsRight - sizes.tabs.width, sizes.writeSettings.height + 10, tabsRight, tabsBottom);
  // The margin lies between chart and tabs as well.
  layout.chart = FromEdges(m, m, cx - 2 * m - sizes.tabs.width, tabsBottom);
  layout.exit = FromEdges(cx - m - sizes.exit.width, cy - m - sizes.exit.height, cx - m, cy - m);
  layout.readSettings = {layout.tabs.x, m, sizes.readSettings.width, sizes.readSettings.height};
  layout.writeSettings = FromEdges(cx - m - sizes.writeSettings.width, m, cx - m, m + sizes.readSettings.height);
  layout.firmwareUpdate = {layout.readSettings.x, layout.exit.y, layout.readSettings.width, layout.exit.height};
  const int buttonsTop = tabsBottom + MainDialogLayout::kChartButtonGap;
  for (int i = 0; i < static_cast<int>(layout.chartButtons.size()); ++i) {
    layout.chartButtons[static_cast<std::size_t>(i)] = {layout.chart.x + i * MainDialogLayout::kChartButtonSize, buttonsTop,
                                                        MainDialogLayout::kChartButtonSize, MainDialogLayout::kChartButtonSize};
  }
  return layout;
}
