// Channel titles come from the UI text table when the channel is built.
#include "measdata/TMLItemChannels.h"

#include <string>

#include "base/UITextTable.h"

namespace {

std::u16string Text(int id) { return std::u16string(g_UIText[id]); }

}  // namespace

CTMLItemZAcceleration::CTMLItemZAcceleration() : CTMLItemChart("ZAcceleration", u"Z-" + Text(233), 0xFF0000, 1.0) {}

CTMLItemXAcceleration::CTMLItemXAcceleration() : CTMLItemChart("XAcceleration", u"X-" + Text(233), 0x0000FF, 1.0) {}

CTMLItemYAcceleration::CTMLItemYAcceleration() : CTMLItemChart("YAcceleration", u"Y-" + Text(233), 0x40931C, 1.0) {}

CTMLItemVelocity::CTMLItemVelocity() : CTMLItemChart("Velocity", Text(231), 0xFF00FF, 1.0) {}

CTMLItemJerk::CTMLItemJerk() : CTMLItemChart("Jerk", Text(232), 0x0DA2F2, 1.0) {}

CTMLItemDistance::CTMLItemDistance() : CTMLItemChart("Distance", Text(241), 0x004080, 10.0) {}
