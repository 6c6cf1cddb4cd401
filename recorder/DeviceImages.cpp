// Start-up build of the display images, the version look-ups and the index files.
#include "recorder/DeviceImages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "base/AtomicFile.h"
#include "measdata/FirmwareVersions.h"
#include "base/ByteWriter.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/Prompt.h"

namespace {

// The colour is passed to DrawImageText as the glyph's colour, in the 0x00RRGGBB layout that the
// later comment spells out byte by byte.
constexpr std::uint32_t kKeyGlyphColour = 0x00458E;  // blue 0x8E, green 0x45, red 0
constexpr int kKeyGlyphPoints = 150;                  // tenths of a point
constexpr unsigned kCentredFlags = 0x30;

// Builds one record per image in use: the fixed-size index name, then the image's file size as a
// 32-bit little-endian number. The count is clamped to the size of the image vector, so a negative
// or oversized m_imagesInUse never reads past it. For example, 186 images in use write 186 records
// of kIndexNameSize + 4 bytes each.
std::vector<std::uint8_t> IndexFileBytes(const CQVInternStruct& intern, int language) {
  qv::ByteWriter writer;
  const int count = std::clamp(intern.m_imagesInUse, 0, static_cast<int>(intern.m_images.size()));
  for (int image = 0; image < count; ++image) {
    std::array<std::uint8_t, kIndexNameSize> name{};
    GetImageIndexName(intern.m_images[static_cast<std::size_t>(image)], language, name);
    writer.Bytes(name);
    writer.U32LE(static_cast<std::uint32_t>(intern.GetImageFileSize(image, language)));
  }
  return writer.Take();
}

std::filesystem::path IndexFilePath(int language) { return qv::LanguageImageFolder(language) / qv::IndexFileName(language); }

struct IndexFileFailure {
  std::filesystem::path path;
  int error;
};

// Writes the index file of `language` without a word; what failed, when it did.
std::optional<IndexFileFailure> SaveIndexFile(const CQVInternStruct& intern, int language) {
  const std::filesystem::path path = IndexFilePath(language);
  // errno is cleared first, so a failed save that does not set errno reports 0 rather than a value
  // left by an earlier call.
  errno = 0;
  if (qv::SaveFileAtomicIfChanged(path, IndexFileBytes(intern, language))) return std::nullopt;
  return IndexFileFailure{path, errno};
}

void ShowIndexFileFailure(const IndexFileFailure& failure) {
  // The path comes first, then the system's text for the saved errno value.
  std::u16string text = u"Couldn't open source file: " + qv::PathToUtf16(failure.path) + u"\n";
  text += qv::Utf8ToUtf16(std::system_category().message(failure.error));
  platform::MessageBox(text, {}, platform::PromptIcon::Warning);
}

class DeviceImageBuilder {
 public:
  DeviceImageBuilder(CQVInternStruct& intern, platform::Progress* progress) : m_intern(intern), m_progress(progress) {}

  // The five steps cover images 0 to 185 exactly once. Images 0–55 are loaded, 56–147 are key
  // glyphs, 148–160 are loaded, 161–176 are user tiles and 177–185 are loaded. m_imagesInUse is
  // set only after all of them exist, so the index file lists all 186. m_allLoaded is never reset
  // here, so once a language fails, every later call also returns false.
  bool BuildLanguage(int language) {
    m_language = language;
    LoadRange(0, kFirstKeyGlyphImage - 1);
    for (int code = kFirstKeyGlyphImage; code <= kLastKeyGlyphImage; ++code) MakeKeyGlyph(code);
    LoadRange(kLastKeyGlyphImage + 1, kFirstUserTileImage - 1);
    for (int tile = 0; tile < kUserTileCount; ++tile) MakeUserTile(kFirstUserTileImage + tile);
    LoadRange(kFirstUserTileImage + kUserTileCount, kDeviceImageCount - 1);
    m_intern.m_imagesInUse = kDeviceImageCount;
    std::optional<IndexFileFailure> indexFailure = SaveIndexFile(m_intern, language);
    // Only the first failure over all languages is kept; later ones are dropped.
    if (!m_indexFailure) m_indexFailure = std::move(indexFailure);
    return m_allLoaded;
  }

  // The first index file that could not be written, if any.
  const std::optional<IndexFileFailure>& IndexFailure() const { return m_indexFailure; }

 private:
  IMAGEDEF& Image(int image) { return m_intern.m_images[static_cast<std::size_t>(image)]; }

  // Returns the file name that loading and saving use, and shows it on the progress bar when there
  // is one.
  std::u16string Announce(int image) {
    std::u16string name = DeviceImageFileName(image, m_language);
    if (m_progress != nullptr) m_progress->SetText(std::u16string(g_UIText[qv::TextId::Loading]) + u": " + name);
    return name;
  }

  void LoadRange(int first, int last) {
    for (int image = first; image <= last; ++image) {
      const std::u16string name = Announce(image);
      // A failed load clears the flag, but the loop goes on, so every image in the range is still
      // tried.
      if (!ReloadImage(Image(image), m_language, name)) m_allLoaded = false;
    }
  }

  // The key's glyph in the language's character, as wide as the character and centred on
  // the key; a code the layout lacks sits at 0, 0 with the character 0.
  void MakeKeyGlyph(int code) {
    const std::u16string name = Announce(code);
    const auto& keys = g_KeyboardLayouts[static_cast<std::size_t>(m_language)];
    // Keys are looked up by code in the language's layout. The coordinates are clamped to 0–65535
    // before narrowing, so a negative or oversized position cannot wrap around.
    const auto key = std::find_if(keys.begin(), keys.end(), [code](const KEYDEF& k) { return k.keyCode == code; });
    const auto x = static_cast<std::uint16_t>(key != keys.end() ? std::clamp(key->x, 0, 0xFFFF) : 0);
    const auto y = static_cast<std::uint16_t>(key != keys.end() ? std::clamp(key->y, 0, 0xFFFF) : 0);
    IMAGEDEF& image = Image(code);
    // Unlike MakeUserTile, a failure here leaves m_allLoaded as it is, so the result reflects only
    // loads and tiles.
    if (!CreateImageFromResource(image, m_language, kKeyBaseResource, name, x, y, kImageWhite)) return;
    const char16_t character = KeyCodeToChar(m_language, code);
    ImageText text;
    // The view points at the local character, which lives until DrawImageText has returned.
    text.text = std::u16string_view(&character, 1);
    text.flags = kCentredFlags;
    text.fontName = u"Calibri";
    text.tenthsOfPoint = kKeyGlyphPoints;
    text.colour = kKeyGlyphColour;
    text.fit = true;
    DrawImageText(image, m_language, text);
    // The glyph is saved under its announced name in the language's image folder.
    SaveImageFile(image, m_language, qv::LanguageImageFolder(m_language) / qv::PathFromUtf16(name));
  }

  void MakeUserTile(int image) {
    const std::u16string name = Announce(image);
    if (!CreateImageFromResource(Image(image), m_language, kBlankTileResource, name, 0, 0, kImageWhite)) {
      m_allLoaded = false;
      return;
    }
    // Tiles are saved through the image's own default path, unlike key glyphs.
    SaveImageFile(Image(image), m_language);
  }

  CQVInternStruct& m_intern;
  platform::Progress* m_progress;
  int m_language = 0;
  bool m_allLoaded = true;
  std::optional<IndexFileFailure> m_indexFailure;
};

// Scans every row rather than stopping at the first match, since row order is not relied on and
// two versions appear twice. For example, with rows for versions 1.1 and 1.3 carrying counts 20
// and 30, version 1.2 gives 20 and 1.3 gives 30. An empty table or kNoVersion gives 0.
template <typename Count>
std::uint8_t LargestCountUpTo(const CQVInternStruct& intern, float firmwareVersion, Count count) {
  if (firmwareVersion == qv::kNoVersion) return 0;
  std::uint8_t largest = 0;
  for (const BMPUPDATEDEF& row : intern.m_imageVersions) {
    if (row.firmwareVersion <= firmwareVersion) largest = std::max(largest, count(row));
  }
  return largest;
}

}  // namespace

bool CreateDeviceImages(CQVInternStruct& intern, platform::Progress* progress) {
  // The table stays empty during the build, so version queries answer 0 until every language is
  // finished.
  intern.m_imageVersions.clear();
  DeviceImageBuilder builder(intern, progress);
  bool allLoaded = true;
  // Every language is built even after one has failed.
  for (int language = 0; language < kImageLanguages; ++language) {
    if (!builder.BuildLanguage(language)) allLoaded = false;
  }
  intern.m_imageVersions.assign(kImageVersionRows.begin(), kImageVersionRows.end());
  // One message for the whole run: index files fail together (a full disk, a folder without
  // rights), and missing images are the caller's to report, which covers their folders too.
  if (allLoaded && builder.IndexFailure()) ShowIndexFileFailure(*builder.IndexFailure());
  return allLoaded;
}

std::uint8_t GetImageCountForVersion(const CQVInternStruct& intern, float firmwareVersion) {
  return LargestCountUpTo(intern, firmwareVersion, [](const BMPUPDATEDEF& row) { return row.imageCount; });
}

std::uint8_t GetLanguageCountForVersion(const CQVInternStruct& intern, float firmwareVersion) {
  return LargestCountUpTo(intern, firmwareVersion, [](const BMPUPDATEDEF& row) { return row.languageCount; });
}

std::filesystem::path WriteIndexFile(const CQVInternStruct& intern, int language) {
  // Unlike CreateDeviceImages, a failure is shown at once, for this single file.
  if (const std::optional<IndexFileFailure> failure = SaveIndexFile(intern, language)) {
    ShowIndexFileFailure(*failure);
    return {};
  }
  return IndexFilePath(language);
}
