// Channel titles come from the UI text table when the channel is built.
#include "measdata/TMLItemChannels.h"

#include <string>

#include "base/UITextTable.h"

namespace {

// The table entry is copied, so a title keeps its text even if the table changes later.
std::u16string Text(qv::TextId id) { return std::u16string(g_UIText[id]); }

}  // namespace

// Each title is fixed when the channel is constructed, from the table's text at that moment.
CTMLItemZAcceleration::CTMLItemZAcceleration() : CTMLItemChart("ZAcceleration", u"Z-" + Text(qv::TextId::Acceleration), 0xFF0000, 1.0) {}

CTMLItemXAcceleration::CTMLItemXAcceleration() : CTMLItemChart("XAcceleration", u"X-" + Text(qv::TextId::Acceleration), 0x0000FF, 1.0) {}

CTMLItemYAcceleration::CTMLItemYAcceleration() : CTMLItemChart("YAcceleration", u"Y-" + Text(qv::TextId::Acceleration), 0x40931C, 1.0) {}

CTMLItemVelocity::CTMLItemVelocity() : CTMLItemChart("Velocity", Text(qv::TextId::Velocity), 0xFF00FF, 1.0) {}

CTMLItemJerk::CTMLItemJerk() : CTMLItemChart("Jerk", Text(qv::TextId::Jerk), 0x0DA2F2, 1.0) {}

// Distance alone starts with display factor 10; AutoScale replaces each channel's factor.
CTMLItemDistance::CTMLItemDistance() : CTMLItemChart("Distance", Text(qv::TextId::Distance), 0x004080, 10.0) {}
