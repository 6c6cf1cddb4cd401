// The ELF header, program headers and section headers read field by field and compared with the
// file's length.
#include "platform/ElfFile.h"

#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "base/ByteReader.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ElfFileReader {
 public:
  explicit ElfFileReader(const std::filesystem::path& file) : m_stream(file, std::ios::binary) {
    std::error_code error;
    m_size = std::filesystem::file_size(file, error);
    if (error) m_stream.close();
  }

  bool Contains(std::uint64_t offset, std::uint64_t size) const { return size <= m_size && offset <= m_size - size; }

  // The `size` bytes at `offset`; nothing when they do not all lie in the file.
  std::optional<Bytes> Read(std::uint64_t offset, std::uint64_t size) {
    if (!m_stream.is_open() || !Contains(offset, size)) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    m_stream.seekg(static_cast<std::streamoff>(offset));
    m_stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!m_stream) return std::nullopt;
    return bytes;
  }

 private:
  std::ifstream m_stream;
  std::uint64_t m_size = 0;
};

// The fields lie inside the header or entry they are read from, whose size is checked first.
std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint16_t value = 0;
  qv::LoadU16LE(bytes, offset, value);
  return value;
}

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  qv::LoadU32LE(bytes, offset, value);
  return value;
}

std::uint64_t U64At(std::span<const std::uint8_t> bytes, std::size_t offset) {
  qv::ByteReader reader(bytes);
  std::uint64_t value = 0;
  reader.Seek(offset);
  reader.U64LE(value);
  return value;
}

bool IsElf64LittleEndian(std::span<const std::uint8_t> header) {
  return header[EI_MAG0] == ELFMAG0 && header[EI_MAG1] == ELFMAG1 && header[EI_MAG2] == ELFMAG2 && header[EI_MAG3] == ELFMAG3 &&
         header[EI_CLASS] == ELFCLASS64 && header[EI_DATA] == ELFDATA2LSB;
}

// Every segment's bytes in the file; the segments' memory beyond them is the loader's to zero.
bool SegmentsFit(ElfFileReader& reader, std::span<const std::uint8_t> header) {
  const std::uint16_t count = U16At(header, offsetof(Elf64_Ehdr, e_phnum));
  if (count == 0) return true;
  // The loader takes the table only in this entry size, and PN_XNUM would hide the real count.
  if (count == PN_XNUM || U16At(header, offsetof(Elf64_Ehdr, e_phentsize)) != sizeof(Elf64_Phdr)) return false;
  const std::uint64_t tableOffset = U64At(header, offsetof(Elf64_Ehdr, e_phoff));
  const std::optional<Bytes> table = reader.Read(tableOffset, std::uint64_t{count} * sizeof(Elf64_Phdr));
  if (!table) return false;
  for (std::size_t entry = 0; entry < count; ++entry) {
    const auto segment = std::span(*table).subspan(entry * sizeof(Elf64_Phdr), sizeof(Elf64_Phdr));
    if (!reader.Contains(U64At(segment, offsetof(Elf64_Phdr, p_offset)), U64At(segment, offsetof(Elf64_Phdr, p_filesz))))
      return false;
  }
  return true;
}

// Every section's contents in the file; a file without a section header table has none to check.
bool SectionsFit(ElfFileReader& reader, std::span<const std::uint8_t> header) {
  const std::uint64_t tableOffset = U64At(header, offsetof(Elf64_Ehdr, e_shoff));
  if (tableOffset == 0) return true;
  if (U16At(header, offsetof(Elf64_Ehdr, e_shentsize)) != sizeof(Elf64_Shdr)) return false;
  const std::optional<Bytes> first = reader.Read(tableOffset, sizeof(Elf64_Shdr));
  if (!first) return false;
  // With more sections than the header's field holds, the first entry carries their count.
  std::uint64_t count = U16At(header, offsetof(Elf64_Ehdr, e_shnum));
  if (count == 0) count = U64At(*first, offsetof(Elf64_Shdr, sh_size));
  if (count > UINT64_MAX / sizeof(Elf64_Shdr)) return false;
  const std::optional<Bytes> table = reader.Read(tableOffset, count * sizeof(Elf64_Shdr));
  if (!table) return false;
  for (std::size_t entry = 0; entry < count; ++entry) {
    const auto section = std::span(*table).subspan(entry * sizeof(Elf64_Shdr), sizeof(Elf64_Shdr));
    const std::uint32_t type = U32At(section, offsetof(Elf64_Shdr, sh_type));
    if (type == SHT_NULL || type == SHT_NOBITS) continue;
    if (!reader.Contains(U64At(section, offsetof(Elf64_Shdr, sh_offset)), U64At(section, offsetof(Elf64_Shdr, sh_size))))
      return false;
  }
  return true;
}

}  // namespace

bool IsWholeElfFile(const std::filesystem::path& file) {
  ElfFileReader reader(file);
  const std::optional<Bytes> header = reader.Read(0, sizeof(Elf64_Ehdr));
  return header && IsElf64LittleEndian(*header) && SegmentsFit(reader, *header) && SectionsFit(reader, *header);
}

}  // namespace platform
