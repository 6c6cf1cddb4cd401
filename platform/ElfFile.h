// Checks a shared object on disk against its own ELF headers before the system's loader maps it:
// the loader maps each segment as its program header says, whatever the file's length, and a
// page past the end of a truncated file kills the process with SIGBUS once it is touched.
#pragma once

#include <filesystem>

namespace platform {

// Whether `file` is a 64-bit little-endian ELF file (what this program is built as) that holds
// every byte its headers name: the program header table, the file part of every segment, the
// section header table and the contents of every section.
bool IsWholeElfFile(const std::filesystem::path& file);

}  // namespace platform
