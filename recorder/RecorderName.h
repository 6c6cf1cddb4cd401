// Names of files and folders on the recorder: only plain 8.3 names are used, whether they come
// from the recorder's listings or go to it in a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// 1-8 characters, optionally a dot and 1-3 more; letters, digits and the special characters
// that short FAT names allow. Anything else (paths, blanks, control bytes, "..") is not.
bool IsPlainRecorderName(std::u16string_view name);

// The bytes that name `name` to the recorder: upper case, one byte per character. Nothing when
// it is not a plain 8.3 name; ".." (the parent folder) only where `allowParent` is set.
std::optional<std::string> RecorderNameBytes(std::u16string_view name, bool allowParent = false);

// The name as the trace lines show it: in upper case, as it goes to the recorder.
std::string TracedName(std::u16string_view name);

}  // namespace qv
