// The recorder's byte shapes, built for tests and for the simulated recorder: text as bytes,
// reply blocks ('a', count, text) and frames ('u', count, payload).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qvtest {

using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(std::string_view text);
// `text` in blocks of at most `blockSize` (1-255) bytes each.
Bytes ReplyBlocks(std::string_view text, std::size_t blockSize = 255);
Bytes Frame(const Bytes& payload);

}  // namespace qvtest
