// The recorder firmware this build carries: data resource 326 of type "FLASHFILE", an Intel
// HEX text embedded at build time (CMake option QV_FIRMWARE_HEX).
#pragma once

#include <optional>

#include "recorder/IntelHexImage.h"

inline constexpr int kFirmwareResourceId = 326;
inline constexpr char kFirmwareResourceType[] = "FLASHFILE";

// Whether this build carries a firmware image at all, sound or damaged; nothing is shown.
bool CarriesFirmware();

// The checked image. When the build carries none, or the one it carries is damaged, the user
// is told so and nothing is returned: nothing may then be flashed.
std::optional<CIntelHexImage> LoadFirmwareImage();
