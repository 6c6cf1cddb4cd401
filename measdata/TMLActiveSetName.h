// Puts the name of the active limit-value set into a measurement file as it came from the
// recorder, without writing its records anew: every other byte stays as the recorder wrote it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The file's bytes with one "ActGWSName" record holding `name` right behind its last
// "Parameters" record, and no other: any earlier "ActGWSName" goes. Nothing when the file's
// framing is broken or it holds no parameter block to put the name behind.
std::optional<std::vector<std::uint8_t>> WithActiveSetName(std::span<const std::uint8_t> file, std::u16string_view name);
