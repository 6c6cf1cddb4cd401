// Conversions between UTF-8 (Qt-free edges, file names), UTF-16 (the program's texts) and
// the recorder's one-byte-per-character ASCII.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// Invalid sequences become U+FFFD; nothing is dropped silently.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Whether `text` is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

// File names as texts and back, without ever throwing (std::filesystem::path's own u16string()
// throws on a name that is not UTF-8, and any byte string is a legal file name). A byte that is
// not UTF-8 becomes the lone surrogate U+DC80-U+DCFF, which no name of the recorder holds, and
// turns back into the same byte, so that the round trip gives the same file.
std::u16string PathToUtf16(const std::filesystem::path& path);
std::filesystem::path PathFromUtf16(std::u16string_view text);

// Each byte becomes one code unit (Latin-1 widening).
std::u16string AsciiToUtf16(std::string_view text);

// Each code unit below 0x80 becomes one byte; anything else becomes '?'.
std::string Utf16ToAscii(std::u16string_view text);

// Upper-cases ASCII letters only, as the recorder's names are compared.
std::string AsciiUpper(std::string_view text);
std::u16string AsciiUpper(std::u16string_view text);

// `text` with every `marker` replaced by `value`, which is not searched again.
std::u16string Replaced(std::u16string text, std::u16string_view marker, std::u16string_view value);

}  // namespace qv
