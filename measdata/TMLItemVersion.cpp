// Reads the version number within the record's own bytes, without the locale.
#include "measdata/TMLItemVersion.h"

#include <string_view>

#include "base/Numbers.h"

namespace {

constexpr std::size_t kNumberOffset = 12;

}  // namespace

bool CTMLItemVersion::Parse() {
  m_valid = false;
  const auto bytes = Data();
  if (bytes.size() <= kNumberOffset || bytes[kNumberOffset] != 'V') return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + kNumberOffset + 1,
                              bytes.size() - kNumberOffset - 1);
  const auto number = qv::ParseLeadingFloat(text);
  if (!number) return false;
  m_versionNumber = *number;
  m_valid = true;
  return true;
}
