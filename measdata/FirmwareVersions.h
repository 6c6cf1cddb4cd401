// The recorder firmware versions that change what the program does, and "no version". Versions
// compare as 32-bit floats, as the recorder reports them.
#pragma once

namespace qv {

inline constexpr float kNoVersion = -1.0f;              // the recorder did not answer
inline constexpr float kFirmwareNewLayout = 1.06f;      // below: the old parameter-record layout
inline constexpr float kFirmwareLongRecord = 1.27f;     // from here: the 1102-byte parameter record
inline constexpr float kFirmwareUploadFirst = 1.28f;    // from here: files uploaded before flashing
inline constexpr float kFirmwareCurrent = 1.42f;        // the firmware the program brings

}  // namespace qv
