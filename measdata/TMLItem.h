// Base of every record of a measurement file: its tag, its data bytes and the framing
// '<', length, tag, '>' that a .tml file is a sequence of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TMLRecordSource;

class CTMLItem {
 public:
  static constexpr std::uint32_t kBufferSize = 131070;
  static constexpr std::size_t kMaxTagLength = 79;

  // `tag` is cut after kMaxTagLength characters. The buffer of kBufferSize bytes is taken when
  // something is first stored in it and its bytes read as zero until then, so a record costs
  // nothing per byte until it is used.
  explicit CTMLItem(std::string_view tag);
  virtual ~CTMLItem() = default;
  CTMLItem(CTMLItem&&) noexcept = default;
  CTMLItem& operator=(CTMLItem&&) noexcept = default;

  virtual bool Parse();
  virtual bool Prepare();
  // Appends the header, then the data and any appended sibling records, to `file`.
  virtual bool Write(std::vector<std::uint8_t>& file) const;
  virtual void Reset();

  // The data bytes held: the first m_length bytes of the buffer (never more than the buffer).
  std::span<const std::uint8_t> Data() const;
  std::span<std::uint8_t> Data();
  // Replaces the data bytes; false, nothing changed, when they do not fit the buffer.
  bool SetData(std::span<const std::uint8_t> bytes);
  // Replaces the data bytes with the next `length` bytes of `source`; false when they do not fit
  // the buffer (nothing changed) or cannot be read (the record is left empty).
  bool ReadData(TMLRecordSource& source, std::uint32_t length);
  // Takes over the buffer of `other` for reuse; its bytes read as zero again.
  void TakeBuffer(CTMLItem& other);

  std::unique_ptr<std::uint8_t[]> m_data;  // null until first stored into
  bool m_valid = false;
  std::uint32_t m_length = 65535;
  std::string m_tag;
  std::uint32_t m_appended = 0;

 protected:
  // Puts the record "<L tag>text" right behind the data; false, nothing appended, when it
  // would not fit the buffer.
  bool AppendSibling(std::string_view tag, std::u16string_view text);

 private:
  // The buffer, taken if it was not yet.
  std::uint8_t* Buffer();
  // The buffer with its first `count` bytes (at most all) defined: those never stored into are
  // cleared. Zeros when no buffer was taken yet.
  const std::uint8_t* Defined(std::uint32_t count) const;

  // Bytes at the buffer's start that have been stored into or cleared.
  mutable std::uint32_t m_defined = 0;
};

// The record header of `tag` for `length` data bytes: '<', length (32-bit LE), tag, '>'.
std::string TMLRecordHeader(std::string_view tag, std::uint32_t length);
// A whole record "<L tag>" holding `text` as UTF-16LE, as "ExtendedID" and "ActGWSName" are.
std::vector<std::uint8_t> TMLTextRecord(std::string_view tag, std::u16string_view text);
