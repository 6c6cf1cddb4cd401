// The program's UTF-16 texts and file names as Qt strings, code unit for code unit. Qt's own
// conversions (QString::fromStdU16String, fromUtf16, fromUtf8, QFile::decodeName) read a leading
// U+FEFF or U+FFFE as a byte-order mark: they drop it, or swap the bytes of the whole text. A
// name, UI text or file name that begins with one must reach Qt whole. Only GUI code includes
// this header.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace platform {

QString ToQString(std::u16string_view text);

// A name that is not UTF-8 keeps its other bytes as lone surrogates (qv::PathToUtf16).
QString PathToQString(const std::filesystem::path& path);
// The file name a Qt string holds; lone surrogates turn back into the bytes they stand for.
std::filesystem::path PathFromQString(const QString& path);

}  // namespace platform
