// The set name is spliced into the file's bytes by their framing alone.
#include "measdata/TMLActiveSetName.h"

#include "measdata/GWSDef.h"
#include "measdata/TMLItemParameters.h"
#include "measdata/TMLSplice.h"

namespace {

constexpr std::string_view kParametersTag = "Parameters";

}  // namespace

std::optional<std::vector<std::uint8_t>> WithActiveSetName(std::span<const std::uint8_t> file, std::u16string_view name) {
  TMLSplice splice(file);
  const std::optional<std::size_t> parameters = splice.Last(kParametersTag);
  if (splice.Broken() || !parameters) return std::nullopt;
  splice.Remove(CTMLItemParameters::kSetNameTag);
  splice.Insert(*parameters + 1, TMLTextRecord(CTMLItemParameters::kSetNameTag, name.substr(0, GWSDEF::kMaxNameLength)));
  return splice.Spliced();
}
