// Display image slot: resolution, paths and index names, and the display image file.
#include "recorder/ImageDef.h"

#include <optional>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "recorder/ImageCodec.h"

namespace {

// The longest data any image within the codec's limit needs is far below 8 bytes a pixel.
constexpr std::uintmax_t kMaxFileSize = kImageFileHeaderSize + 8 * qv::kMaxImagePixels;

// Accepts all 44 slots, wider than the language slots 0 to 14 that ResolveImageSlot falls back
// over.
bool IsSlot(int language) { return language >= 0 && language < kImageSlots; }

// Any forward or back slash makes the name a path used as it stands, so ImageSlotPath skips the
// language folder.
bool IsFullPath(std::u16string_view name) { return name.find_first_of(u"/\\") != std::u16string_view::npos; }

// The slot a display image file holds, or nothing when the header is short or the codes that
// follow it do not give exactly width × height pixels. The header's data length is not
// trusted either way: the bytes read are the data.
std::optional<IMAGEDEF::Slot> ParseImageFile(std::span<const std::uint8_t> bytes) {
  // The reader takes 2+2+2+2+1+4 = 13 header bytes, which equals kImageFileHeaderSize; dataLength
  // is read only to step past it.
  IMAGEDEF::Slot slot;
  std::uint32_t dataLength = 0;
  qv::ByteReader reader(bytes);
  if (!reader.U16LE(slot.width) || !reader.U16LE(slot.height) || !reader.U16LE(slot.x) || !reader.U16LE(slot.y) ||
      !reader.U8(slot.flag) || !reader.U32LE(dataLength)) {
    return std::nullopt;
  }
  // Once the reader took all 13 header bytes, the span holds at least that many, so everything
  // after the header becomes the data, whatever dataLength says.
  slot.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(kImageFileHeaderSize), bytes.end());
  if (!qv::IsValidRunLength(slot.data, slot.width, slot.height)) return std::nullopt;
  return slot;
}

std::vector<std::uint8_t> SerializeImageFile(const IMAGEDEF::Slot& slot) {
  qv::ByteWriter writer;
  writer.U16LE(slot.width);
  writer.U16LE(slot.height);
  writer.U16LE(slot.x);
  writer.U16LE(slot.y);
  writer.U8(slot.flag);
  // The length is written from the data actually held, so a file saved here parses back with a
  // header that agrees with its bytes.
  writer.U32LE(static_cast<std::uint32_t>(slot.data.size()));
  writer.Bytes(slot.data);
  return writer.Take();
}

}  // namespace

// Example: language 20 absent with slots 3 and 7 present gives 7; language 20 present gives 20.
// Slots 15 to 43 are chosen only when asked for directly.
int ResolveImageSlot(const IMAGEDEF& image, int language) {
  if (IsSlot(language) && image.slot[static_cast<std::size_t>(language)].present) return language;
  for (int slot = kImageLanguages - 1; slot >= 0; --slot) {
    if (image.slot[static_cast<std::size_t>(slot)].present) return slot;
  }
  return -1;
}

std::filesystem::path ImageSlotPath(int language, std::u16string_view fileName) {
  if (IsFullPath(fileName)) return qv::PathFromUtf16(fileName);
  return qv::LanguageImageFolder(language) / qv::PathFromUtf16(fileName);
}

// An empty path means the slot's own file name in its language folder. Any failure leaves the slot
// as it was.
bool LoadImageFile(IMAGEDEF& image, int language, const std::filesystem::path& path) {
  if (!IsSlot(language)) return false;
  IMAGEDEF::Slot& slot = image.slot[static_cast<std::size_t>(language)];
  const std::filesystem::path file = path.empty() ? ImageSlotPath(language, slot.fileName) : path;
  // The read is capped at kMaxFileSize, so an oversized file fails here instead of being parsed.
  const auto bytes = qv::ReadWholeFile(file, kMaxFileSize);
  if (!bytes) return false;
  auto loaded = ParseImageFile(*bytes);
  if (!loaded) return false;
  // The parsed slot has an empty name and bitmap, so the old ones are moved into it before it
  // replaces the slot; needsDecoding makes GetImageBitmap decode the new data.
  loaded->fileName = std::move(slot.fileName);
  loaded->bitmap = std::move(slot.bitmap);
  loaded->present = true;
  loaded->needsDecoding = true;
  slot = std::move(*loaded);
  return true;
}

bool ReloadImage(IMAGEDEF& image, int language, std::u16string_view name) {
  if (!IsSlot(language)) return false;
  std::u16string& fileName = image.slot[static_cast<std::size_t>(language)].fileName;
  // The name is set first because LoadImageFile takes the slot's name along; a failed load clears
  // it again but leaves the rest of the slot untouched.
  fileName = name;
  if (LoadImageFile(image, language, ImageSlotPath(language, name))) return true;
  fileName.clear();
  return false;
}

bool SaveImageFile(const IMAGEDEF& image, int language, const std::filesystem::path& path) {
  if (path.empty() && (!IsSlot(language) || image.slot[static_cast<std::size_t>(language)].fileName.empty())) return false;
  // The destination uses the named language's file name, but the bytes come from the resolved
  // slot. Example: language 5 named but absent, slot 14 present, writes slot 14's data under
  // language 5's name.
  const std::filesystem::path file = path.empty() ? ImageSlotPath(language, image.slot[static_cast<std::size_t>(language)].fileName) : path;
  const int resolved = ResolveImageSlot(image, language);
  if (resolved < 0) return false;
  return qv::SaveFileAtomicIfChanged(file, SerializeImageFile(image.slot[static_cast<std::size_t>(resolved)]));
}

std::filesystem::path GetImagePath(const IMAGEDEF& image, int language) {
  const int resolved = ResolveImageSlot(image, language);
  if (resolved < 0) return {};
  const std::u16string& name = image.slot[static_cast<std::size_t>(resolved)].fileName;
  if (name.empty()) return {};
  // The path uses the resolved slot's folder, not the asked language's.
  return ImageSlotPath(resolved, name);
}

bool GetImageIndexName(const IMAGEDEF& image, int language, std::array<std::uint8_t, kIndexNameSize>& indexName) {
  const int resolved = ResolveImageSlot(image, language);
  if (resolved < 0) return false;
  const std::u16string& name = image.slot[static_cast<std::size_t>(resolved)].fileName;
  // The index name holds the last 12 characters, right-aligned and zero-padded in front, keeping
  // the low byte of each UTF-16 unit. Example: "LOGO.BMP" gives lead 4 and from 0, so four zeros
  // then the eight bytes; a 15-character name gives lead 0 and from 3. An empty name gives twelve
  // zeros.
  const std::size_t lead = name.size() < indexName.size() ? indexName.size() - name.size() : 0;
  const std::size_t from = name.size() - (indexName.size() - lead);
  for (std::size_t i = 0; i < indexName.size(); ++i) {
    indexName[i] = i < lead ? 0 : static_cast<std::uint8_t>(name[from + i - lead] & 0xFF);
  }
  return true;
}
