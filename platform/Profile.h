// The per-user profile: values by section and entry under a root key and the program's name,
// kept in "<XDG config home>/<root key>/<program name>.conf". Unset or unreadable values read
// as the caller's default.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Profile {
 public:
  // Where the values live from now on; until it is called, reads give the defaults and writes fail.
  static void SetRegistryKey(std::u16string_view rootKey, std::u16string_view programName);

  static std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view fallback);
  // A value that is not a whole number reads as `fallback`.
  static int GetProfileInt(std::u16string_view section, std::u16string_view entry, int fallback);
  // False when the value could not be stored.
  static bool WriteProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value);
  static bool WriteProfileInt(std::u16string_view section, std::u16string_view entry, int value);
  // Bytes kept as they are; nothing when the value is unset or was not stored as bytes.
  static std::optional<std::vector<std::uint8_t>> GetProfileBinary(std::u16string_view section, std::u16string_view entry);
  static bool WriteProfileBinary(std::u16string_view section, std::u16string_view entry, std::span<const std::uint8_t> value);
};

}  // namespace platform
