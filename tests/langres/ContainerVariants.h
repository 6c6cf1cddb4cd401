// What the test containers built in tests/langres differ in, for the tool that writes them and
// the tests that load them. Each lies in a folder of its own under QV_TEST_CONTAINER_FOLDER:
//   missing-id    the satellite lacks kMissingTextId
//   long-text     the satellite's kLongTextId is LongText(), longer than a text buffer
//   foreign       the satellite belongs to another main file
//   no-satellite  the main file alone
//   misplaced     a whole en-US satellite in the folder de-DE
//   languages     satellites en-US and de-DE whose every text is their language's name
//   cut-main      the program's container, its main file cut after the first 4096 bytes
//   cut-satellite the program's container, its satellite cut after the first 4096 bytes
#pragma once

#include <cstddef>
#include <string>

#include "base/UITextId.h"

namespace qvtest {

inline constexpr qv::TextId kMissingTextId = qv::TextId::CaptionError;
inline constexpr qv::TextId kLongTextId = qv::TextId::FirmwareUpdate;
inline constexpr std::size_t kLongTextUnits = 600;

// The letters A to Z over and over, so that where a text was cut shows.
inline std::u16string LongText() {
  std::u16string text(kLongTextUnits, u'A');
  for (std::size_t index = 0; index < text.size(); ++index) text[index] = static_cast<char16_t>(u'A' + index % 26);
  return text;
}

}  // namespace qvtest
