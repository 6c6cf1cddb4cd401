// The start-up build of all display images over an installed data root: glyphs and tiles,
// index files, version levels, and a data root that lacks a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ByteWriter.h"
#include "base/FolderPaths.h"
#include "base/FileSystem.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/KeyboardLayouts.h"
#include "recorder/DeviceImages.h"
#include "tests/recorder/ScopedDataRoot.h"
#include "tests/support/ScriptedPrompt.h"
#include "tools/DisplayImageInstaller.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps each text passed to SetText, in call order, so the progress test can check the count and
// the first, 57th and last entries.
class RecordingProgress : public platform::Progress {
 public:
  void SetText(std::u16string_view text) override { texts.emplace_back(text); }
  std::vector<std::u16string> texts;
};

// Takes the root first and passes it to qv::LanguageImageFolder after the language, so the tests
// can read as root-then-language.
std::filesystem::path LanguageFolder(const std::filesystem::path& root, int language) {
  return qv::LanguageImageFolder(language, root);
}

// The index file as it must be, from the catalogue's names and the sizes of the files on disk.
Bytes ExpectedIndexFile(const std::filesystem::path& root, int language) {
  // Each record is the file name padded on the left with zero bytes to 12 bytes, then the file's
  // size on disk as 4 bytes little-endian. That makes 16 bytes a record, so the 2976 bytes checked
  // below are 186 records.
  qv::ByteWriter writer;
  for (int image = 0; image < kDeviceImageCount; ++image) {
    const std::string name = qv::Utf16ToAscii(DeviceImageFileName(image, language));
    writer.Zeros(12 - name.size());
    writer.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    writer.U32LE(static_cast<std::uint32_t>(std::filesystem::file_size(LanguageFolder(root, language) / name)));
  }
  return writer.Take();
}

class DeviceImagesTest : public testing::Test {
 protected:
  // Runs once for the whole suite, so every TEST_F reads the same build result. Layouts and German
  // UI texts are loaded first because the build uses them; the progress texts start with "Lade: ".
  // The success flag is stored rather than asserted so that each test reports it.
  static void SetUpTestSuite() {
    InitKeyboardLayouts();
    qv::LoadGermanUITexts(g_UIText);
    s_root = std::make_unique<qvtest::ScopedDataRoot>();
    ASSERT_TRUE(InstallDisplayImages(s_root->Path()));
    s_intern = std::make_unique<CQVInternStruct>();
    s_progress = std::make_unique<RecordingProgress>();
    s_succeeded = CreateDeviceImages(*s_intern, s_progress.get());
  }
  // The data root is reset last, after the objects that were built over its files.
  static void TearDownTestSuite() {
    s_intern.reset();
    s_progress.reset();
    s_root.reset();
  }

  static std::unique_ptr<qvtest::ScopedDataRoot> s_root;
  static std::unique_ptr<CQVInternStruct> s_intern;
  static std::unique_ptr<RecordingProgress> s_progress;
  static bool s_succeeded;
};

std::unique_ptr<qvtest::ScopedDataRoot> DeviceImagesTest::s_root;
std::unique_ptr<CQVInternStruct> DeviceImagesTest::s_intern;
std::unique_ptr<RecordingProgress> DeviceImagesTest::s_progress;
bool DeviceImagesTest::s_succeeded = false;

// Row 5 of the 11-row table is the 1.09 level: 181 images in 10 languages, the same counts
// ImageVersionLevels expects at 1.09.
TEST_F(DeviceImagesTest, SucceedsOverAnInstalledDataRootAndFillsTheVersionTable) {
  EXPECT_TRUE(s_succeeded);
  EXPECT_EQ(s_intern->m_imagesInUse, 186);
  ASSERT_EQ(s_intern->m_imageVersions.size(), 11u);
  EXPECT_EQ(s_intern->m_imageVersions[5].firmwareVersion, 1.09f);
  EXPECT_EQ(s_intern->m_imageVersions[5].imageCount, 181);
  EXPECT_EQ(s_intern->m_imageVersions[5].languageCount, 10);
}

// The index read back from each of the 15 folders must equal one rebuilt from catalogue names and
// on-disk sizes; ReadWholeFile is capped at 1 MiB.
TEST_F(DeviceImagesTest, EveryLanguageHasAnIndexFileOf186RecordsMatchingItsFiles) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    SCOPED_TRACE(language);
    const auto path = LanguageFolder(s_root->Path(), language) / qv::IndexFileName(language);
    const auto bytes = qv::ReadWholeFile(path, 1 << 20);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 2976u);
    EXPECT_EQ(*bytes, ExpectedIndexFile(s_root->Path(), language));
  }
}

// Folder 5 gets glyphs CHAR0056 to CHAR0147 and tiles USRDF000 to USRDF015, all with extension
// .005. Image 179 has the name langport.008 in every folder, and GetImagePath gives each language
// its own folder's copy.
TEST_F(DeviceImagesTest, GlyphAndTileFilesAreMadeInEachLanguageFolder) {
  const auto folder = LanguageFolder(s_root->Path(), 5);
  for (int code = 56; code <= 147; ++code) {
    EXPECT_TRUE(std::filesystem::exists(folder / ("CHAR" + qv::FormatPadded(code, 4) + ".005"))) << code;
  }
  for (int tile = 0; tile < 16; ++tile) {
    EXPECT_TRUE(std::filesystem::exists(folder / ("USRDF" + qv::FormatPadded(tile, 3) + ".005"))) << tile;
  }
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    EXPECT_TRUE(std::filesystem::exists(LanguageFolder(s_root->Path(), language) / "langport.008")) << language;
    EXPECT_EQ(s_intern->GetImagePath(179, language), LanguageFolder(s_root->Path(), language) / "langport.008");
  }
}

// The slot index is the language, so slot 1 of image 74 is CHAR0074.001. The glyph is centred in
// an 18-pixel key: a glyph 10 wide would get x = 18 + 4 = 22. Image 176 is tile 15, and its file
// is 13 bytes larger than its coded data.
TEST_F(DeviceImagesTest, KeyGlyphsAreCentredOnTheirKeysAndTilesAreBlank) {
  // Code 74 is the first key of the first row: x 18, y 62, in every language.
  const IMAGEDEF::Slot& glyph = s_intern->m_images[74].slot[1];
  EXPECT_EQ(glyph.fileName, u"CHAR0074.001");
  EXPECT_EQ(glyph.height, 27);
  EXPECT_EQ(glyph.y, 62);
  EXPECT_EQ(glyph.x, 18 + (18 - glyph.width) / 2);
  const IMAGEDEF::Slot& tile = s_intern->m_images[161 + 15].slot[14];
  EXPECT_EQ(tile.fileName, u"USRDF015.014");
  EXPECT_EQ(tile.width, 271);
  EXPECT_EQ(tile.height, 23);
  EXPECT_EQ(s_intern->GetImageFileSize(176, 14), static_cast<int>(13 + tile.data.size()));
}

// There is one text per image per language: 15 × 186 = 2790. Images run inside each language, so
// entry 56 is image 56 of language 0, and the last entry is image 185 of language 14.
TEST_F(DeviceImagesTest, ProgressNamesEveryImageBeforeItIsMade) {
  ASSERT_EQ(s_progress->texts.size(), 15u * 186u);
  EXPECT_EQ(s_progress->texts.front(), u"Lade: 000haupt.000");
  EXPECT_EQ(s_progress->texts[56], u"Lade: CHAR0056.000");
  EXPECT_EQ(s_progress->texts.back(), u"Lade: langfrnz.014");
}

// Image 200 lies past the 186 in use but inside the table, while -1 and 256 lie outside it; all
// three give size 0, and 200 gives an empty path.
TEST_F(DeviceImagesTest, ImagesBeyondThoseInUseHaveNoSizeAndNoPath) {
  EXPECT_EQ(s_intern->GetImageFileSize(200, 0), 0);
  EXPECT_EQ(s_intern->GetImagePath(200, 0), std::filesystem::path());
  EXPECT_EQ(s_intern->GetImageFileSize(-1, 0), 0);
  EXPECT_EQ(s_intern->GetImageFileSize(256, 0), 0);
}

// A firmware version and the image and language counts expected at it.
struct VersionCase {
  float version;
  int images;
  int languages;
};

class ImageVersionLevels : public testing::TestWithParam<VersionCase> {};

// Each lookup takes the last table row at or below the version. For example, 1.29 sits between the
// 1.26 and 1.30 levels and gets 185 images in 14 languages. Version 1.00 and -1.0 lie below every
// filled row and get 0.
TEST_P(ImageVersionLevels, TakeTheLargestCountsAtOrBelowTheVersion) {
  CQVInternStruct intern;
  EXPECT_EQ(GetImageCountForVersion(intern, 999.9f), 0);  // no table before the images were built
  intern.m_imageVersions.assign(kImageVersionRows.begin(), kImageVersionRows.end());
  EXPECT_EQ(GetImageCountForVersion(intern, GetParam().version), GetParam().images);
  EXPECT_EQ(GetLanguageCountForVersion(intern, GetParam().version), GetParam().languages);
}

INSTANTIATE_TEST_SUITE_P(Versions, ImageVersionLevels,
                         testing::Values(VersionCase{-1.0f, 0, 0}, VersionCase{1.00f, 0, 0}, VersionCase{1.01f, 156, 3},
                                         VersionCase{1.09f, 181, 10}, VersionCase{1.25f, 183, 12},
                                         VersionCase{1.26f, 185, 14}, VersionCase{1.29f, 185, 14},
                                         VersionCase{1.30f, 186, 15}, VersionCase{999.9f, 186, 15}));

// One missing file (image 156, language 5) makes the build return false, but the build still runs
// to the end. The last language's glyph and every index file are made, and the version table is
// filled.
TEST(DeviceImagesWithoutAFile, FailsAfterFinishingAllLanguages) {
  InitKeyboardLayouts();
  qvtest::ScopedDataRoot root;
  ASSERT_TRUE(InstallDisplayImages(root.Path()));
  ASSERT_TRUE(std::filesystem::remove(LanguageFolder(root.Path(), 5) / "langital.005"));
  auto intern = std::make_unique<CQVInternStruct>();

  EXPECT_FALSE(CreateDeviceImages(*intern, nullptr));

  const IMAGEDEF& italian = intern->m_images[156];
  EXPECT_FALSE(italian.slot[5].present);
  EXPECT_EQ(italian.slot[5].fileName, u"");
  // With slot 5 empty, the path for language 5 is language 14's langital.014.
  EXPECT_EQ(intern->GetImagePath(156, 5), LanguageFolder(root.Path(), 14) / "langital.014");
  EXPECT_EQ(intern->m_imageVersions.size(), 11u);
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    EXPECT_TRUE(std::filesystem::exists(LanguageFolder(root.Path(), language) / qv::IndexFileName(language)));
  }
  EXPECT_TRUE(std::filesystem::exists(LanguageFolder(root.Path(), 14) / "CHAR0147.014"));
}

// When a key is taken out of language 3's layout, the build still succeeds. Glyph 74 is then
// written with width 10 at y 0 and x 9, which is half of the 18-pixel key width.
TEST(DeviceImagesWithoutAFile, AKeyTheLayoutLacksGetsTheNullCharacterAtTheOrigin) {
  InitKeyboardLayouts();
  g_KeyboardLayouts[3][0].keyCode = 0;  // language 3 loses its key for code 74
  qvtest::ScopedDataRoot root;
  ASSERT_TRUE(InstallDisplayImages(root.Path()));
  auto intern = std::make_unique<CQVInternStruct>();
  EXPECT_TRUE(CreateDeviceImages(*intern, nullptr));
  // Restores the shared layout table changed above, so tests that run later see the installed
  // layouts.
  InitKeyboardLayouts();

  const IMAGEDEF::Slot& glyph = intern->m_images[74].slot[3];
  EXPECT_TRUE(glyph.present);
  EXPECT_EQ(glyph.y, 0);
  EXPECT_EQ(glyph.width, 10);  // the null character has no width
  EXPECT_EQ(glyph.x, 18 / 2);
  EXPECT_TRUE(std::filesystem::exists(LanguageFolder(root.Path(), 3) / "CHAR0074.003"));
}

// Index files that cannot be written (a folder stands in their place) over complete images: one
// message for the run, naming the first; over images that miss one: none, the caller's failure
// message stands for them.
TEST(DeviceImagesWithoutAnIndexFile, AreReportedOnceAndOnlyWhenTheImagesAreComplete) {
  InitKeyboardLayouts();
  qvtest::ScopedDataRoot root;
  ASSERT_TRUE(InstallDisplayImages(root.Path()));
  // A folder at the index file's path makes the write fail with "Is a directory" for languages 3
  // and 7.
  for (int language : {3, 7}) ASSERT_TRUE(std::filesystem::create_directory(LanguageFolder(root.Path(), language) / qv::IndexFileName(language)));
  {
    // The prompt recorder is scoped to this block, so the second run below starts with no recorded
    // prompts.
    qvtest::ScriptedPrompt prompt;
    auto intern = std::make_unique<CQVInternStruct>();
    EXPECT_TRUE(CreateDeviceImages(*intern, nullptr));
    const auto firstPath = LanguageFolder(root.Path(), 3) / "index.003";
    EXPECT_EQ(prompt.Asked(), (std::vector<platform::PromptRequest>{{u"Couldn't open source file: " + firstPath.u16string() + u"\nIs a directory",
                                                                     u"", platform::PromptIcon::Warning, platform::PromptButtons::Ok}}));
  }
  // With an image missing as well, the build fails, and the index failures add no prompt.
  ASSERT_TRUE(std::filesystem::remove(LanguageFolder(root.Path(), 5) / "langital.005"));
  qvtest::ScriptedPrompt prompt;
  auto intern = std::make_unique<CQVInternStruct>();
  EXPECT_FALSE(CreateDeviceImages(*intern, nullptr));
  EXPECT_TRUE(prompt.Asked().empty());
}

// Without the language folder, the write returns an empty path and shows one warning carrying the
// system's "No such file or directory" text.
TEST(WriteIndexFile, AFolderThatCannotTakeTheFileIsReportedAndGivesNoPath) {
  qvtest::ScopedDataRoot root;  // holds no language folders
  qvtest::ScriptedPrompt prompt;
  CQVInternStruct intern;
  intern.m_imagesInUse = 186;
  EXPECT_EQ(WriteIndexFile(intern, 2), std::filesystem::path());
  ASSERT_EQ(prompt.Asked().size(), 1u);
  const auto expectedPath = LanguageFolder(root.Path(), 2) / "index.002";
  EXPECT_EQ(prompt.Asked()[0].text, u"Couldn't open source file: " + expectedPath.u16string() + u"\nNo such file or directory");
  EXPECT_EQ(prompt.Asked()[0].icon, platform::PromptIcon::Warning);
}

// Only language 0's folder is made. Since no images were loaded, each of the 186 records is 16
// zero bytes: 2976 in all.
TEST(WriteIndexFile, AbsentImagesGiveZeroRecords) {
  qvtest::ScopedDataRoot root;
  root.LanguageFolder(0);
  CQVInternStruct intern;
  intern.m_imagesInUse = 186;
  const auto path = WriteIndexFile(intern, 0);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(qv::ReadWholeFile(path, 1 << 20), Bytes(2976, 0));
}

}  // namespace
