// Reply blocks and frames as bytes.
#include "tests/support/recorder/WireBytes.h"

#include <algorithm>

namespace qvtest {

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes ReplyBlocks(std::string_view text, std::size_t blockSize) {
  Bytes bytes;
  // Each block's count is a single byte, and a size of zero would never advance, so the size is
  // kept between 1 and 255. 300 bytes at 255 give blocks of 255 and 45; empty text gives no bytes.
  const std::size_t size = std::clamp<std::size_t>(blockSize, 1, 255);
  for (std::size_t at = 0; at < text.size(); at += size) {
    const std::string_view part = text.substr(at, size);
    bytes.push_back('a');
    bytes.push_back(static_cast<std::uint8_t>(part.size()));
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

Bytes Frame(const Bytes& payload) {
  Bytes frame;
  frame.reserve(payload.size() + 2);
  // A frame is 'u', the payload's length as one byte, then the payload.
  frame.push_back('u');
  frame.push_back(static_cast<std::uint8_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

}  // namespace qvtest
