// The per-user profile on QSettings, in an INI file under the XDG config home.
#include "platform/Profile.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/KnownFolders.h"
#include "platform/QtText.h"

namespace platform {
namespace {

// Set only by Profile::SetRegistryKey. While either is empty there is no profile file, so reads
// give nothing and writes fail.
std::u16string g_rootKey;
std::u16string g_programName;

// The slash makes the section a QSettings group, so entry "Width" of section "Window" is stored as
// Width under [Window] in the INI file.
QString Key(std::u16string_view section, std::u16string_view entry) { return ToQString(section) + u'/' + ToQString(entry); }

// The profile file, looked up afresh each time so that it follows the XDG config home.
std::optional<QString> ProfileFile() {
  if (g_rootKey.empty() || g_programName.empty()) return std::nullopt;
  const std::optional<std::filesystem::path> configHome = UserConfigFolder();
  if (!configHome) return std::nullopt;
  // With config home "/home/u/.config", root key "Root" and program "Rec", the file is
  // "/home/u/.config/Root/Rec.conf".
  return PathToQString(*configHome) + u'/' + ToQString(g_rootKey) + u'/' + ToQString(g_programName) +
         QStringLiteral(".conf");
}

QVariant ReadVariant(std::u16string_view section, std::u16string_view entry) {
  const std::optional<QString> file = ProfileFile();
  if (!file) return {};
  // A new QSettings for each read, so each value comes from the file as it is now, edits made
  // elsewhere included.
  const QSettings settings(*file, QSettings::IniFormat);
  return settings.value(Key(section, entry));
}

std::optional<QString> ReadValue(std::u16string_view section, std::u16string_view entry) {
  const QVariant value = ReadVariant(section, entry);
  // An unset entry gives an invalid QVariant, which the public getters turn into their fallback.
  if (!value.isValid()) return std::nullopt;
  // An unquoted comma in a hand-edited file makes the INI reader split the value.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
  return value.toString();
}

bool WriteValue(std::u16string_view section, std::u16string_view entry, const QVariant& value) {
  const std::optional<QString> file = ProfileFile();
  if (!file) return false;
  QSettings settings(*file, QSettings::IniFormat);
  settings.setValue(Key(section, entry), value);
  // Syncs at once so the value reaches the file before returning; a write that failed shows in the
  // status.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

void Profile::SetRegistryKey(std::u16string_view rootKey, std::u16string_view programName) {
  g_rootKey = rootKey;
  g_programName = programName;
}

std::u16string Profile::GetProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view fallback) {
  const std::optional<QString> value = ReadValue(section, entry);
  return value ? value->toStdU16String() : std::u16string(fallback);
}

int Profile::GetProfileInt(std::u16string_view section, std::u16string_view entry, int fallback) {
  const std::optional<QString> value = ReadValue(section, entry);
  if (!value) return fallback;
  const std::optional<long long> number = qv::ParseInt(qv::Utf16ToUtf8(value->toStdU16String()));
  // A value that ParseInt refuses, or one outside int such as "3000000000", reads as the fallback
  // rather than being cut.
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(*number);
}

bool Profile::WriteProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value) {
  return WriteValue(section, entry, ToQString(value));
}

bool Profile::WriteProfileInt(std::u16string_view section, std::u16string_view entry, int value) {
  // Stored as text, so GetProfileInt reads it back through the same parse.
  return WriteValue(section, entry, QString::fromStdString(qv::FormatInt(value)));
}

std::optional<std::vector<std::uint8_t>> Profile::GetProfileBinary(std::u16string_view section, std::u16string_view entry) {
  const QVariant value = ReadVariant(section, entry);
  // Only a value QSettings stored as bytes reads back as a QByteArray; a text value or an unset
  // entry gives nothing.
  if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = value.toByteArray();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool Profile::WriteProfileBinary(std::u16string_view section, std::u16string_view entry, std::span<const std::uint8_t> value) {
  return WriteValue(section, entry, QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())));
}

}  // namespace platform
