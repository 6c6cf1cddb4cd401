// The language container's configuration record, string table blocks and resource names.
#include "platform/MuiResources.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Numbers.h"
#include "base/Utf16.h"

namespace platform {
namespace {

// The 132-byte header holds the two 16-byte checksums from 28 to 60 and, from 84, six 8-byte pairs
// of offset and size that end exactly at 132.
constexpr std::size_t kHeaderSize = 132;
constexpr std::size_t kChecksumOffset = 28;
constexpr std::size_t kListsOffset = 84;  // six pairs of offset and size follow
constexpr std::size_t kAlignment = 8;
constexpr std::size_t kMaxLanguageName = 85;
constexpr unsigned kStringsPerBlock = 16;

// Rounds up to the next multiple of 8: Aligned(132) is 136, Aligned(146) is 152, and a multiple of
// 8 stays as it is.
std::size_t Aligned(std::size_t position) { return (position + kAlignment - 1) / kAlignment * kAlignment; }

// Each name goes out as UTF-16LE with its zero, and one more zero closes the list, so {"MUI"}
// takes 3+1+1 units, 10 bytes. An empty vector gives no bytes at all, so its list gets offset and
// size 0 rather than a lone terminator.
std::vector<std::uint8_t> MultiString(const std::vector<std::u16string>& names) {
  if (names.empty()) return {};
  qv::ByteWriter writer;
  for (const std::u16string& name : names) {
    writer.Utf16LE(name);
    writer.U16LE(0);
  }
  writer.U16LE(0);
  return writer.Take();
}

std::vector<std::uint8_t> IdList(const std::vector<std::uint32_t>& ids) {
  qv::ByteWriter writer;
  for (std::uint32_t id : ids) writer.U32LE(id);
  return writer.Take();
}

std::vector<std::uint8_t> Name(const std::u16string& name) {
  // An empty name writes nothing, which ReadName reads back as empty, so the round trip holds.
  if (name.empty()) return {};
  qv::ByteWriter writer;
  writer.Utf16LE(name);
  writer.U16LE(0);
  return writer.Take();
}

// The UTF-16LE code units of `bytes`; nothing when the byte count is odd.
std::optional<std::u16string> Units(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string units;
  qv::ByteReader reader(bytes);
  if (!reader.Utf16LE(bytes.size() / 2, units)) return std::nullopt;
  return units;
}

std::optional<std::vector<std::u16string>> ReadMultiString(std::span<const std::uint8_t> bytes) {
  std::vector<std::u16string> names;
  // Empty bytes are an empty list. Otherwise every name must be zero-terminated and followed by an
  // empty string: "A\0\0" gives {"A"}, "A\0" fails for want of the closing empty string, and units
  // after that empty string are ignored.
  if (bytes.empty()) return names;
  const std::optional<std::u16string> units = Units(bytes);
  if (!units) return std::nullopt;
  std::size_t start = 0;
  while (start < units->size()) {
    const std::size_t end = units->find(u'\0', start);
    if (end == std::u16string::npos) return std::nullopt;  // unterminated
    if (end == start) return names;                       // the empty string ends the list
    names.emplace_back(units->substr(start, end - start));
    start = end + 1;
  }
  return std::nullopt;  // no closing empty string
}

std::optional<std::vector<std::uint32_t>> ReadIdList(std::span<const std::uint8_t> bytes) {
  // A size that is a multiple of 4 means every read below fits, so their results need no check.
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint32_t> ids(bytes.size() / 4);
  qv::ByteReader reader(bytes);
  for (std::uint32_t& id : ids) reader.U32LE(id);
  return ids;
}

std::optional<std::u16string> ReadName(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::u16string();
  std::optional<std::u16string> units = Units(bytes);
  if (!units) return std::nullopt;
  // Keeps the units before the first zero and drops the rest; bytes without any zero are refused.
  const std::size_t end = units->find(u'\0');
  if (end == std::u16string::npos) return std::nullopt;
  units->resize(end);
  return units;
}

// The bytes of list `index` (0-5) of `record`; nothing when they do not lie inside it.
std::optional<std::span<const std::uint8_t>> ListBytes(std::span<const std::uint8_t> record, std::size_t index) {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  if (!qv::LoadU32LE(record, kListsOffset + 8 * index, offset) || !qv::LoadU32LE(record, kListsOffset + 8 * index + 4, size))
    return std::nullopt;
  // An empty list is accepted whatever its offset, which matches the offset 0 that WriteMuiConfig
  // stores for it.
  if (size == 0) return std::span<const std::uint8_t>();
  // A list may not start inside the header. The size is compared with the room left after the
  // offset rather than added to it, so offset plus size cannot overflow.
  if (offset < kHeaderSize || offset > record.size() || size > record.size() - offset) return std::nullopt;
  return record.subspan(offset, size);
}

}  // namespace

std::vector<std::uint8_t> WriteMuiConfig(const MuiConfig& config) {
  const std::vector<std::vector<std::uint8_t>> lists = {
      MultiString(config.mainTypeNames),      IdList(config.mainTypeIds), MultiString(config.satelliteTypeNames),
      IdList(config.satelliteTypeIds), Name(config.languageName),  Name(config.ultimateFallback)};
  // Lists are laid out in order from 136, each on an 8-byte border; an empty list takes no room.
  // With only a 10-byte main type name list, that list starts at 136 and the record ends at 152.
  std::vector<std::uint32_t> offsets;
  std::size_t position = Aligned(kHeaderSize);
  for (const auto& list : lists) {
    offsets.push_back(list.empty() ? 0 : static_cast<std::uint32_t>(position));
    if (!list.empty()) position = Aligned(position + list.size());
  }
  // The record starts zero-filled, so the padding and the header bytes not stored below (12 to 15
  // and 60 to 83) stay zero.
  std::vector<std::uint8_t> record(position, 0);
  qv::StoreU32LE(record, 0, kMuiSignature);
  qv::StoreU32LE(record, 4, static_cast<std::uint32_t>(record.size()));
  qv::StoreU32LE(record, 8, kMuiConfigVersion);
  qv::StoreU32LE(record, 16, config.fileType);
  qv::StoreU32LE(record, 20, config.systemAttributes);
  qv::StoreU32LE(record, 24, config.fallbackLocation);
  std::copy(config.serviceChecksum.begin(), config.serviceChecksum.end(), record.begin() + kChecksumOffset);
  std::copy(config.checksum.begin(), config.checksum.end(), record.begin() + kChecksumOffset + 16);
  for (std::size_t index = 0; index < lists.size(); ++index) {
    qv::StoreU32LE(record, kListsOffset + 8 * index, offsets[index]);
    qv::StoreU32LE(record, kListsOffset + 8 * index + 4, static_cast<std::uint32_t>(lists[index].size()));
    // Copying an empty list to offset 0 writes nothing, so the header is left as stored.
    std::copy(lists[index].begin(), lists[index].end(), record.begin() + offsets[index]);
  }
  return record;
}

std::optional<MuiConfig> ReadMuiConfig(std::span<const std::uint8_t> bytes) {
  std::uint32_t signature = 0;
  std::uint32_t size = 0;
  std::uint32_t version = 0;
  if (!qv::LoadU32LE(bytes, 0, signature) || !qv::LoadU32LE(bytes, 4, size) || !qv::LoadU32LE(bytes, 8, version))
    return std::nullopt;
  // The stored size must cover at least the header and fit in the bytes. Anything after it is
  // ignored, and lists are checked against the stored size, not the span.
  if (signature != kMuiSignature || version != kMuiConfigVersion || size < kHeaderSize || size > bytes.size())
    return std::nullopt;
  const std::span<const std::uint8_t> record = bytes.first(size);

  MuiConfig config;
  // These reads cannot fail, because the record holds at least the 132-byte header.
  qv::LoadU32LE(record, 16, config.fileType);
  qv::LoadU32LE(record, 20, config.systemAttributes);
  qv::LoadU32LE(record, 24, config.fallbackLocation);
  std::copy_n(record.begin() + kChecksumOffset, 16, config.serviceChecksum.begin());
  std::copy_n(record.begin() + kChecksumOffset + 16, 16, config.checksum.begin());

  std::array<std::span<const std::uint8_t>, 6> lists;
  for (std::size_t index = 0; index < lists.size(); ++index) {
    const auto list = ListBytes(record, index);
    if (!list) return std::nullopt;
    lists[index] = *list;
  }
  // All six lists are decoded before any check, and one bad list refuses the whole record.
  auto mainNames = ReadMultiString(lists[0]);
  auto mainIds = ReadIdList(lists[1]);
  auto satelliteNames = ReadMultiString(lists[2]);
  auto satelliteIds = ReadIdList(lists[3]);
  auto language = ReadName(lists[4]);
  auto fallback = ReadName(lists[5]);
  if (!mainNames || !mainIds || !satelliteNames || !satelliteIds || !language || !fallback) return std::nullopt;
  config.mainTypeNames = std::move(*mainNames);
  config.mainTypeIds = std::move(*mainIds);
  config.satelliteTypeNames = std::move(*satelliteNames);
  config.satelliteTypeIds = std::move(*satelliteIds);
  config.languageName = std::move(*language);
  config.ultimateFallback = std::move(*fallback);
  return config;
}

bool IsLanguageName(std::u16string_view name) {
  // Only ASCII letters, digits and hyphens pass, so no separator or dot can appear in a folder
  // path built from the name.
  if (name.empty() || name.size() > kMaxLanguageName) return false;
  return std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
  });
}

// Block numbers start at 1: ids 0 to 15 are block 1, and id 37 is block 3, which holds 32 to 47.
unsigned StringBlockOf(unsigned id) { return id / kStringsPerBlock + 1; }

std::optional<std::map<unsigned, std::vector<std::uint8_t>>> WriteStringBlocks(const std::map<unsigned, std::u16string>& strings) {
  std::map<unsigned, std::vector<std::uint8_t>> blocks;
  // First collects each block that any id falls in, so each block is written once with all sixteen
  // entries.
  for (const auto& [id, text] : strings) blocks.try_emplace(StringBlockOf(id));
  for (auto& [block, bytes] : blocks) {
    qv::ByteWriter writer;
    const unsigned firstId = (block - 1) * kStringsPerBlock;
    for (unsigned id = firstId; id < firstId + kStringsPerBlock; ++id) {
      const auto found = strings.find(id);
      // An id without text writes length 0, the same as an empty text, so the reader cannot tell
      // the two apart.
      const std::u16string_view text = found == strings.end() ? std::u16string_view() : found->second;
      // The 16-bit length cannot hold more than 65535 units; one such text fails the whole table.
      if (text.size() > 0xFFFF) return std::nullopt;
      writer.U16LE(static_cast<std::uint16_t>(text.size()));
      writer.Utf16LE(text);
    }
    bytes = writer.Take();
  }
  return blocks;
}

std::optional<std::u16string> ReadStringFromBlock(std::span<const std::uint8_t> block, unsigned id) {
  qv::ByteReader reader(block);
  // Skips the entries before `id` in its block. For id 37 that is five entries, each a length
  // field followed by twice its length in bytes.
  for (unsigned index = 0; index < id % kStringsPerBlock; ++index) {
    std::uint16_t length = 0;
    if (!reader.U16LE(length) || !reader.Skip(2u * length)) return std::nullopt;
  }
  std::uint16_t length = 0;
  std::u16string text;
  // A length or text that runs past the end of the block marks it corrupt; length 0 gives an empty
  // string.
  if (!reader.U16LE(length) || !reader.Utf16LE(length, text)) return std::nullopt;
  return text;
}

std::string ResourceSymbol(std::u16string_view typeName, unsigned id) {
  // Type name "MUI" and id 1 give "qvres_MUI_1"; the numeric form below turns type 6 and id 11
  // into "qvres_6_11".
  return "qvres_" + qv::Utf16ToAscii(typeName) + "_" + qv::FormatInt(id);
}

std::string ResourceSymbol(std::uint32_t type, unsigned id) { return "qvres_" + qv::FormatInt(type) + "_" + qv::FormatInt(id); }

}  // namespace platform
