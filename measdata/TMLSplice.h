// A .tml file's bytes rewritten record by record by their framing alone: records replaced, left
// out or added, and every other byte kept as it was, the bytes after the last record included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TMLSplice {
 public:
  // A record's place in the file: its header's first byte and the byte after its data.
  struct Record {
    std::string tag;
    std::size_t begin;
    std::size_t end;
  };

  // Reads the records of `file`, which must outlive the splice. They end where the bytes end,
  // where what follows does not start a record, or where the framing breaks; whatever follows
  // them is kept behind them as it is.
  explicit TMLSplice(std::span<const std::uint8_t> file);

  const std::vector<Record>& Records() const { return m_records; }
  // Whether the records end at broken framing (a header cut short, a tag too long, data beyond
  // the end of the file).
  bool Broken() const { return m_broken; }
  // The index of the last record with `tag`.
  std::optional<std::size_t> Last(std::string_view tag) const;

  // `bytes` in place of record `index`.
  void Replace(std::size_t index, std::span<const std::uint8_t> bytes);
  // Leaves out every record with `tag`.
  void Remove(std::string_view tag);
  // `bytes` in front of record `index` (behind the last record for Records().size()), behind
  // whatever was inserted there before.
  void Insert(std::size_t index, std::span<const std::uint8_t> bytes);

  // The file with every change made.
  std::vector<std::uint8_t> Spliced() const;

 private:
  std::span<const std::uint8_t> m_file;
  std::vector<Record> m_records;
  std::size_t m_tail = 0;  // where the bytes after the last record begin
  bool m_broken = false;
  std::vector<std::optional<std::vector<std::uint8_t>>> m_replaced;  // per record
  std::vector<std::vector<std::uint8_t>> m_inserted;                  // in front of each record, and behind the last
};
