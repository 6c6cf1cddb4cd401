// Record base: buffer ownership, framing and sibling records.
#include "measdata/TMLItem.h"

#include <algorithm>
#include <cstring>

#include "base/AtomicFile.h"
#include "base/ByteWriter.h"

CTMLItem::CTMLItem(std::string_view tag)
    : m_data(std::make_unique<std::uint8_t[]>(kBufferSize)), m_tag(tag.substr(0, kMaxTagLength)) {}

bool CTMLItem::Parse() { return false; }

bool CTMLItem::Prepare() { return false; }

void CTMLItem::Reset() { m_length = 0; }

std::span<const std::uint8_t> CTMLItem::Data() const {
  if (!m_data) return {};
  return {m_data.get(), std::min(m_length, kBufferSize)};
}

std::span<std::uint8_t> CTMLItem::Data() {
  if (!m_data) return {};
  return {m_data.get(), std::min(m_length, kBufferSize)};
}

bool CTMLItem::SetData(std::span<const std::uint8_t> bytes) {
  if (!m_data || bytes.size() > kBufferSize) return false;
  std::copy(bytes.begin(), bytes.end(), m_data.get());
  m_length = static_cast<std::uint32_t>(bytes.size());
  return true;
}

bool CTMLItem::Write(qv::AtomicFile& file) const {
  if (!m_data) return true;
  const std::string header = TMLRecordHeader(m_tag, m_length);
  if (m_length > kBufferSize || m_appended > kBufferSize - m_length) return false;
  return file.Write({reinterpret_cast<const std::uint8_t*>(header.data()), header.size()}) &&
         file.Write({m_data.get(), m_length + m_appended});
}

bool CTMLItem::AppendSibling(std::string_view tag, std::u16string_view text) {
  m_appended = 0;
  if (!m_data || m_length > kBufferSize) return false;
  const std::string header = TMLRecordHeader(tag, static_cast<std::uint32_t>(text.size() * 2));
  const std::size_t size = header.size() + 2 * text.size();
  if (size > kBufferSize - m_length) return false;
  std::uint8_t* out = m_data.get() + m_length;
  std::memcpy(out, header.data(), header.size());
  out += header.size();
  for (char16_t unit : text) {
    *out++ = static_cast<std::uint8_t>(unit & 0xFF);
    *out++ = static_cast<std::uint8_t>(unit >> 8);
  }
  m_appended = static_cast<std::uint32_t>(size);
  return true;
}

std::string TMLRecordHeader(std::string_view tag, std::uint32_t length) {
  qv::ByteWriter writer;
  writer.U8('<');
  writer.U32LE(length);
  writer.Bytes({reinterpret_cast<const std::uint8_t*>(tag.data()), tag.size()});
  writer.U8('>');
  const auto& bytes = writer.Data();
  return std::string(bytes.begin(), bytes.end());
}
