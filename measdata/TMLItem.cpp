// Record base: buffer ownership, framing and sibling records.
#include "measdata/TMLItem.h"

#include <algorithm>
#include <utility>

#include "base/ByteWriter.h"
#include "measdata/TMLRecordSource.h"

namespace {

// What a buffer not yet taken reads as.
const std::uint8_t kZeros[CTMLItem::kBufferSize] = {};

}  // namespace

// substr keeps at most kMaxTagLength (79) characters; a shorter tag is kept whole.
CTMLItem::CTMLItem(std::string_view tag) : m_tag(tag.substr(0, kMaxTagLength)) {}

// The base record can neither parse nor prepare, so a subclass that does not override these
// reports failure.
bool CTMLItem::Parse() { return false; }

bool CTMLItem::Prepare() { return false; }

// Only the length drops to zero; the buffer and m_defined stay for reuse.
void CTMLItem::Reset() { m_length = 0; }

// m_defined marks a prefix already cleared or stored, so each byte is zeroed at most once. For
// example, with m_defined 10 and count 100, bytes 10..99 are cleared and m_defined becomes 100.
// With no buffer, the shared zero array answers any count up to kBufferSize.
const std::uint8_t* CTMLItem::Defined(std::uint32_t count) const {
  if (!m_data) return kZeros;
  count = std::min(count, kBufferSize);
  if (count > m_defined) {
    std::fill(m_data.get() + m_defined, m_data.get() + count, std::uint8_t{0});
    m_defined = count;
  }
  return m_data.get();
}

// The new buffer's bytes are left uninitialised, so m_defined goes to 0 and Defined clears them
// before anything reads them.
std::uint8_t* CTMLItem::Buffer() {
  if (!m_data) {
    m_data = std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize);
    m_defined = 0;
  }
  return m_data.get();
}

// The const view never takes a buffer; a record never stored into reads from kZeros.
std::span<const std::uint8_t> CTMLItem::Data() const {
  const std::uint32_t length = std::min(m_length, kBufferSize);
  return {Defined(length), length};
}

// A zero length returns an empty span without taking a buffer; otherwise bytes never stored into
// are cleared before the caller can see them.
std::span<std::uint8_t> CTMLItem::Data() {
  const std::uint32_t length = std::min(m_length, kBufferSize);
  if (length == 0) return {};
  Buffer();
  Defined(length);
  return {m_data.get(), length};
}

// The size is checked before copying, so an oversized input changes nothing.
bool CTMLItem::SetData(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kBufferSize) return false;
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), Buffer());
  m_length = static_cast<std::uint32_t>(bytes.size());
  m_defined = std::max(m_defined, m_length);
  return true;
}

// The bytes are read straight into the buffer, with no staging copy.
bool CTMLItem::ReadData(TMLRecordSource& source, std::uint32_t length) {
  if (length > kBufferSize) return false;
  if (length > 0 && !source.Read({Buffer(), length})) {
    // Part of the bytes may have arrived over older ones: keep none of them.
    m_length = 0;
    m_defined = 0;
    return false;
  }
  m_length = length;
  m_defined = std::max(m_defined, m_length);
  return true;
}

// Both m_defined counts go to 0: this record clears the inherited bytes before they are read, and
// `other`, left without a buffer, reads zeros.
void CTMLItem::TakeBuffer(CTMLItem& other) {
  m_data = std::move(other.m_data);
  m_defined = 0;
  other.m_defined = 0;
}

bool CTMLItem::Write(std::vector<std::uint8_t>& file) const {
  const std::string header = TMLRecordHeader(m_tag, m_length);
  // The subtraction form keeps m_length + m_appended from wrapping. The header carries only
  // m_length, because appended siblings follow as records with their own headers.
  if (m_length > kBufferSize || m_appended > kBufferSize - m_length) return false;
  file.insert(file.end(), header.begin(), header.end());
  const std::uint8_t* data = Defined(m_length + m_appended);
  file.insert(file.end(), data, data + m_length + m_appended);
  return true;
}

bool CTMLItem::AppendSibling(std::string_view tag, std::u16string_view text) {
  // This is cleared first, so any failure leaves no sibling behind.
  m_appended = 0;
  if (m_length > kBufferSize) return false;
  const std::vector<std::uint8_t> record = TMLTextRecord(tag, text);
  if (record.size() > kBufferSize - m_length) return false;
  // Clearing up to m_length first keeps m_defined a contiguous prefix before it is raised past the
  // sibling.
  Defined(m_length);
  std::copy(record.begin(), record.end(), Buffer() + m_length);
  m_appended = static_cast<std::uint32_t>(record.size());
  m_defined = std::max(m_defined, m_length + m_appended);
  return true;
}

// For tag "DateTime" and length 12 the header is '<', 0C 00 00 00, the eight tag bytes and '>', 14
// bytes in all.
std::string TMLRecordHeader(std::string_view tag, std::uint32_t length) {
  qv::ByteWriter writer;
  writer.U8('<');
  writer.U32LE(length);
  writer.Bytes({reinterpret_cast<const std::uint8_t*>(tag.data()), tag.size()});
  writer.U8('>');
  const auto& bytes = writer.Data();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> TMLTextRecord(std::string_view tag, std::u16string_view text) {
  // The length counts bytes, two per UTF-16 unit: u"AB" gives length 4.
  const std::string header = TMLRecordHeader(tag, static_cast<std::uint32_t>(text.size() * 2));
  qv::ByteWriter record;
  record.Bytes({reinterpret_cast<const std::uint8_t*>(header.data()), header.size()});
  record.Utf16LE(text);
  return record.Take();
}
