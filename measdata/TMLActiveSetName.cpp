// The set name is spliced into the file's bytes by their framing alone.
#include "measdata/TMLActiveSetName.h"

#include <string>

#include "measdata/GWSDef.h"
#include "measdata/TMLItem.h"
#include "measdata/TMLRecordSource.h"

namespace {

constexpr std::string_view kParametersTag = "Parameters";
constexpr std::string_view kSetNameTag = "ActGWSName";

// A record's place in the file: its header's first byte and the byte after its data.
struct RecordSpan {
  std::string tag;
  std::size_t begin;
  std::size_t end;
};

// The file's records in order, and where the bytes after the last one begin; nothing when the
// framing is broken.
std::optional<std::vector<RecordSpan>> Records(std::span<const std::uint8_t> file, std::size_t& tail) {
  TMLByteSource source(file);
  const auto position = [&] { return file.size() - static_cast<std::size_t>(source.Remaining()); };
  std::vector<RecordSpan> records;
  for (;;) {
    tail = position();
    TMLNextRecord next = ReadTMLRecordHeader(source);
    if (next.kind == TMLNextRecord::Kind::kBroken) return std::nullopt;
    if (next.kind == TMLNextRecord::Kind::kEnd) return records;
    if (!source.Skip(next.length)) return std::nullopt;
    records.push_back({std::move(next.tag), tail, position()});
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WithActiveSetName(std::span<const std::uint8_t> file, std::u16string_view name) {
  std::size_t tail = 0;
  const std::optional<std::vector<RecordSpan>> records = Records(file, tail);
  if (!records) return std::nullopt;
  const RecordSpan* parameters = nullptr;
  for (const RecordSpan& record : *records)
    if (record.tag == kParametersTag) parameters = &record;
  if (parameters == nullptr) return std::nullopt;

  const std::vector<std::uint8_t> setName = TMLTextRecord(kSetNameTag, name.substr(0, GWSDEF::kMaxNameLength));
  std::vector<std::uint8_t> named;
  named.reserve(file.size() + setName.size());
  const auto copy = [&](std::size_t begin, std::size_t end) {
    named.insert(named.end(), file.begin() + static_cast<std::ptrdiff_t>(begin), file.begin() + static_cast<std::ptrdiff_t>(end));
  };
  for (const RecordSpan& record : *records) {
    if (record.tag == kSetNameTag) continue;
    copy(record.begin, record.end);
    if (&record == parameters) named.insert(named.end(), setName.begin(), setName.end());
  }
  copy(tail, file.size());
  return named;
}
