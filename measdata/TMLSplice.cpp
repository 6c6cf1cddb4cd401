// Splicing records into a file's bytes: the framing is read once, the bytes are copied once.
#include "measdata/TMLSplice.h"

#include <utility>

#include "measdata/TMLRecordSource.h"

TMLSplice::TMLSplice(std::span<const std::uint8_t> file) : m_file(file) {
  TMLByteSource source(file);
  // The offset is derived from what the source has left, so no separate counter is kept.
  const auto position = [&] { return file.size() - static_cast<std::size_t>(source.Remaining()); };
  for (;;) {
    // Set before each header, so that when the loop stops it marks the first byte not taken into a
    // record: the consumed non-'<' byte, or the start of the broken header.
    m_tail = position();
    TMLNextRecord next = ReadTMLRecordHeader(source);
    if (next.kind == TMLNextRecord::Kind::kEnd) break;
    // After kRecord, Skip cannot fail, since the length was checked against what remains.
    if (next.kind == TMLNextRecord::Kind::kBroken || !source.Skip(next.length)) {
      m_broken = true;
      break;
    }
    m_records.push_back({std::move(next.tag), m_tail, position()});
  }
  m_replaced.resize(m_records.size());
  // One slot per record, plus one for bytes inserted behind the last record.
  m_inserted.resize(m_records.size() + 1);
}

std::optional<std::size_t> TMLSplice::Last(std::string_view tag) const {
  for (std::size_t i = m_records.size(); i-- > 0;)
    if (m_records[i].tag == tag) return i;
  return std::nullopt;
}

void TMLSplice::Replace(std::size_t index, std::span<const std::uint8_t> bytes) {
  // at() throws on a bad index. Replacing twice keeps the later bytes.
  m_replaced.at(index).emplace(bytes.begin(), bytes.end());
}

void TMLSplice::Remove(std::string_view tag) {
  for (std::size_t i = 0; i < m_records.size(); ++i)
    if (m_records[i].tag == tag) m_replaced[i].emplace();
}

void TMLSplice::Insert(std::size_t index, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t>& inserted = m_inserted.at(index);
  inserted.insert(inserted.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> TMLSplice::Spliced() const {
  std::vector<std::uint8_t> out;
  const auto append = [&out](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    append(m_inserted[i]);
    const Record& record = m_records[i];
    append(m_replaced[i] ? std::span<const std::uint8_t>(*m_replaced[i]) : m_file.subspan(record.begin, record.end - record.begin));
  }
  append(m_inserted.back());
  // The bytes after the last record, including broken framing, follow unchanged.
  append(m_file.subspan(m_tail));
  return out;
}
