// The report resource tool: "project <source> <target>" stores the report project (UTF-8
// source) in the program's form, UTF-16 little-endian with a byte-order mark.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/Utf16.h"

namespace {

bool StoreProject(const std::filesystem::path& source, const std::filesystem::path& target) {
  // Reads the source with a limit of 1 << 20 bytes.
  const auto bytes = qv::ReadWholeFile(source, 1 << 20);
  if (!bytes) {
    std::fprintf(stderr, "cannot read %s\n", source.c_str());
    return false;
  }
  const std::u16string text = qv::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  // Any U+FFFD in the result counts as a decoding failure, so a source that really contains U+FFFD
  // is rejected too.
  if (text.find(u'\uFFFD') != std::u16string::npos) {
    std::fprintf(stderr, "%s is not UTF-8\n", source.c_str());
    return false;
  }
  // Starts with the byte-order mark FF FE, then writes each unit low byte first; 'A' (0x0041)
  // becomes 41 00.
  std::vector<std::uint8_t> utf16{0xFF, 0xFE};
  for (const char16_t unit : text) {
    utf16.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    utf16.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  std::error_code error;
  // The error is ignored here; SaveFileAtomic reports whether the write worked.
  std::filesystem::create_directories(target.parent_path(), error);
  return qv::SaveFileAtomic(target, utf16);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Exit code 0 means stored, 1 means failed, and 2 means wrong arguments.
  if (argc == 4 && std::strcmp(argv[1], "project") == 0) return StoreProject(argv[2], argv[3]) ? 0 : 1;
  std::fprintf(stderr, "usage: %s project <source> <target>\n", argv[0]);
  return 2;
}
