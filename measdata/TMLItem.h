// Base of every record of a measurement file: its tag, its data bytes and the framing
// '<', length, tag, '>' that a .tml file is a sequence of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qv {
class AtomicFile;
}

class CTMLItem {
 public:
  static constexpr std::uint32_t kBufferSize = 131070;
  static constexpr std::size_t kMaxTagLength = 79;

  // `tag` is cut after kMaxTagLength characters.
  explicit CTMLItem(std::string_view tag);
  virtual ~CTMLItem() = default;
  CTMLItem(CTMLItem&&) noexcept = default;
  CTMLItem& operator=(CTMLItem&&) noexcept = default;

  virtual bool Parse();
  virtual bool Prepare();
  // Writes the header as one block, then the data and any appended sibling records.
  virtual bool Write(qv::AtomicFile& file) const;
  virtual void Reset();

  // The data bytes held: the first m_length bytes of the buffer (never more than the buffer).
  std::span<const std::uint8_t> Data() const;
  std::span<std::uint8_t> Data();
  // Replaces the data bytes; false, nothing changed, when they do not fit the buffer.
  bool SetData(std::span<const std::uint8_t> bytes);

  std::unique_ptr<std::uint8_t[]> m_data;
  bool m_valid = false;
  std::uint32_t m_length = 65535;
  std::string m_tag;
  std::uint32_t m_appended = 0;

 protected:
  // Puts the record "<L tag>text" right behind the data; false, nothing appended, when it
  // would not fit the buffer.
  bool AppendSibling(std::string_view tag, std::u16string_view text);
};

// The record header of `tag` for `length` data bytes: '<', length (32-bit LE), tag, '>'.
std::string TMLRecordHeader(std::string_view tag, std::uint32_t length);
