// Names that the report's variables and fields share with the report project: the nine results
// in the order of the ride's figures, and the vibration values by axis and kind.
#pragma once

#include <array>
#include <string_view>

#include "app/report/FigureTexts.h"

// One per figure of RideFigureIndex.
inline constexpr std::array<std::u16string_view, kRideFigureCount> kReportResultNames{
    u"Geschwindigkeit",      u"KonstDauer",             u"SchleichGeschwindigkeit",
    u"SchleichDauer",        u"RuckAnfahren",           u"RuckAnhalten",
    u"BeschleunigungAnfahren", u"BeschleunigungAnhalten", u"GesamtDauer"};

// The vibration values' kinds, in the order of FigureTexts::vibration within an axis.
inline constexpr std::array<std::u16string_view, 3> kVibrationKinds{u"Pk2Pk", u"A95", u"02Pk"};
