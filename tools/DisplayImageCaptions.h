// The captions our own display artwork shows, in the fifteen recorder languages. Languages
// whose script our fonts lack (Chinese, Japanese, Korean) show the English caption.
#pragma once

#include <string_view>

enum class Caption {
  None, MainMenu, Start, Settings, LiftId, Limits, Compare, Curves, Jerk, NotOk, Measuring, Results,
  Preparing, Velocity, Acceleration, Distance, Delete, View, TooLow, TooHigh, Language, More, Count
};

// UTF-8 caption text in `language` (0-14).
std::string_view CaptionText(Caption caption, int language);
