// Where the records of a .tml file are read from: bytes in memory, or an open file that is
// read only where a record is wanted and passed over by seeking everywhere else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

class TMLRecordSource {
 public:
  virtual ~TMLRecordSource() = default;

  // Fills `out` with the next bytes; false when fewer remain or they cannot be read.
  virtual bool Read(std::span<std::uint8_t> out) = 0;
  // Moves `count` bytes forward; false when fewer remain or the move fails.
  virtual bool Skip(std::uint64_t count) = 0;
  // Bytes between the position and the end.
  virtual std::uint64_t Remaining() const = 0;
};

class TMLByteSource final : public TMLRecordSource {
 public:
  explicit TMLByteSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool Read(std::span<std::uint8_t> out) override;
  bool Skip(std::uint64_t count) override;
  std::uint64_t Remaining() const override { return m_bytes.size() - m_position; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

class TMLFileSource final : public TMLRecordSource {
 public:
  // Opens `path` for reading; IsOpen() tells whether that worked (a folder, a device or a pipe
  // is not opened).
  explicit TMLFileSource(const std::filesystem::path& path);

  bool IsOpen() const { return m_file != nullptr; }
  bool Read(std::span<std::uint8_t> out) override;
  // Within the block read last, only the position moves; beyond it, the file is not read but
  // repositioned when the next bytes are wanted.
  bool Skip(std::uint64_t count) override;
  std::uint64_t Remaining() const override { return m_size - m_position; }

 private:
  // Headers and short records are read a block at a time; longer reads go straight to the file.
  static constexpr std::size_t kBlockSize = 4096;

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Reads the block at the position.
  bool Fill();
  // Reads `out.size()` bytes from the file at the position, past the block.
  bool ReadFile(std::span<std::uint8_t> out);
  bool MoveFileTo(std::uint64_t position);

  std::unique_ptr<std::FILE, Closer> m_file;
  std::uint64_t m_size = 0;          // taken when the file was opened
  std::uint64_t m_position = 0;      // of the next byte to hand out
  std::uint64_t m_filePosition = 0;  // of the file itself
  std::unique_ptr<std::uint8_t[]> m_block = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
  std::size_t m_blockNext = 0;  // the block's next byte to hand out, at m_position
  std::size_t m_blockEnd = 0;   // bytes the block holds
};

// The longest tag the reader takes; a longer one breaks the framing.
inline constexpr std::size_t kMaxTMLTagLength = 259;

// What the next bytes of a .tml file hold: the end of its records (the bytes end, or what follows
// starts with a byte other than '<' and is not read), the header of a record whose data follow
// whole, or broken framing (a header cut short, a tag too long, data beyond the end).
struct TMLNextRecord {
  enum class Kind { kEnd, kRecord, kBroken };
  Kind kind = Kind::kEnd;
  std::string tag;
  std::uint32_t length = 0;
};
// Reads the header '<', data length (32-bit little-endian), tag, '>'; the source is left at the
// record's data. At the end, a byte other than '<' has been read.
TMLNextRecord ReadTMLRecordHeader(TMLRecordSource& source);
