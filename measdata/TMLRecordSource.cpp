// Reading record bytes from memory or from a file, every length checked against what is left.
#include "measdata/TMLRecordSource.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "base/ByteReader.h"

bool TMLByteSource::Read(std::span<std::uint8_t> out) {
  // A request for more than remains fails without moving, so a failed read leaves the position
  // where it was.
  if (out.size() > Remaining()) return false;
  std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), out.size(), out.begin());
  m_position += out.size();
  return true;
}

bool TMLByteSource::Skip(std::uint64_t count) {
  if (count > Remaining()) return false;
  m_position += static_cast<std::size_t>(count);
  return true;
}

TMLFileSource::TMLFileSource(const std::filesystem::path& path) {
  // Only a regular file has a size; a folder, a device or a pipe is not opened.
  std::error_code error;
  // A file whose size cannot be found is not opened, and m_size stays 0, so Remaining() is 0.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return;
  m_file.reset(std::fopen(path.c_str(), "rb"));
  // The blocks here are the only buffering: every read and move reaches the file as asked.
  if (!m_file || std::setvbuf(m_file.get(), nullptr, _IONBF, 0) != 0) {
    m_file.reset();
    return;
  }
  m_size = size;
}

bool TMLFileSource::Read(std::span<std::uint8_t> out) {
  if (!m_file || out.size() > Remaining()) return false;
  while (!out.empty()) {
    // Once the block is used up, a request of at least a block bypasses it. With 100 bytes left in
    // the block, a 10000-byte read copies those 100 and then reads 9900 straight from the file.
    if (m_blockNext == m_blockEnd && out.size() >= kBlockSize) return ReadFile(out);
    if (m_blockNext == m_blockEnd && !Fill()) return false;
    const std::size_t count = std::min(out.size(), m_blockEnd - m_blockNext);
    std::copy_n(m_block.get() + m_blockNext, count, out.begin());
    m_blockNext += count;
    m_position += count;
    out = out.subspan(count);
  }
  return true;
}

bool TMLFileSource::Skip(std::uint64_t count) {
  if (!m_file || count > Remaining()) return false;
  // Beyond the block, the block is dropped and the file is not touched; the next Fill or ReadFile
  // seeks to m_position.
  if (count <= m_blockEnd - m_blockNext) {
    m_blockNext += static_cast<std::size_t>(count);
  } else {
    m_blockNext = m_blockEnd = 0;
  }
  m_position += count;
  return true;
}

bool TMLFileSource::Fill() {
  m_blockNext = m_blockEnd = 0;
  // Near the end the block shrinks: with 300 bytes remaining, 300 bytes are read.
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, Remaining()));
  if (!MoveFileTo(m_position)) return false;
  m_blockEnd = std::fread(m_block.get(), 1, wanted, m_file.get());
  // m_filePosition follows the file's own offset so that MoveFileTo can skip the seek when reading
  // continues where the file stands.
  m_filePosition += m_blockEnd;
  return m_blockEnd == wanted && wanted > 0;
}

bool TMLFileSource::ReadFile(std::span<std::uint8_t> out) {
  if (!MoveFileTo(m_position)) return false;
  const std::size_t read = std::fread(out.data(), 1, out.size(), m_file.get());
  m_filePosition += read;
  m_position += read;
  return read == out.size();
}

bool TMLFileSource::MoveFileTo(std::uint64_t position) {
  if (position == m_filePosition) return true;
  // fseek takes a long, so a position past its maximum fails instead of being truncated.
  if (position > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
  if (std::fseek(m_file.get(), static_cast<long>(position), SEEK_SET) != 0) return false;
  m_filePosition = position;
  return true;
}

namespace {

bool ReadU32LE(TMLRecordSource& source, std::uint32_t& value) {
  std::uint8_t bytes[4] = {};
  return source.Read(bytes) && qv::LoadU32LE(bytes, 0, value);
}

// The record's tag, up to '>'; nothing when the bytes end first or the tag is too long.
bool ReadTag(TMLRecordSource& source, std::string& tag) {
  std::uint8_t c = 0;
  while (source.Read({&c, 1})) {
    if (c == '>') return true;
    // Up to kMaxTMLTagLength bytes are kept; the next byte that is not '>' fails. The '>' itself
    // is not stored.
    if (tag.size() == kMaxTMLTagLength) return false;
    tag.push_back(static_cast<char>(c));
  }
  return false;
}

}  // namespace

TMLNextRecord ReadTMLRecordHeader(TMLRecordSource& source) {
  using Kind = TMLNextRecord::Kind;
  TMLNextRecord next;
  // No bytes at all gives kEnd, not kBroken.
  if (source.Remaining() == 0) return next;
  std::uint8_t start = 0;
  if (!source.Read({&start, 1})) {
    next.kind = Kind::kBroken;
    return next;
  }
  // The byte read is consumed, and the kind stays kEnd.
  if (start != '<') return next;
  // Length first, then tag, then the data length is checked against what is left after the tag. A
  // length of 100 with 50 bytes left is broken.
  next.kind = ReadU32LE(source, next.length) && ReadTag(source, next.tag) && next.length <= source.Remaining()
                  ? Kind::kRecord
                  : Kind::kBroken;
  return next;
}
