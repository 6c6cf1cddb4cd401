// Installing display images into a data root: nothing to install makes nothing, a copy that
// fails takes away the folders the install made and keeps what was there, and a whole install
// copies every file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/FolderPaths.h"
#include "tests/support/TempFolder.h"
#include "tools/DisplayImageInstaller.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two small files in every language image folder, each telling its language and name.
void MakeSource(const fs::path& root) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const fs::path folder = qv::LanguageImageFolder(language, root);
    fs::create_directories(folder);
    for (const char* name : {"a.bin", "b.bin"}) WriteText(folder / name, qv::LanguageCode(language) + name);
  }
}

std::string NothingToInstall(const fs::path& folder) {
  return "no display images to install in " + folder.string() + ": the build draws them (target qv_display_images)";
}

}  // namespace

// The build has not drawn the images yet (or not all of them): the first language folder that
// is missing or empty is named, and not one folder is made.
TEST(DisplayImageInstallerTest, NothingToInstallIsNamedAndMakesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& source);
    int namedLanguage;
  };
  const Case cases[] = {
      {"no images drawn", [](const fs::path& source) { fs::remove_all(source); }, 0},
      {"one language missing", [](const fs::path& source) { fs::remove_all(qv::LanguageImageFolder(7, source)); }, 7},
      {"one language without a file",
       [](const fs::path& source) {
         const fs::path folder = qv::LanguageImageFolder(14, source);
         fs::remove_all(folder);
         fs::create_directories(folder / "sub");
       },
       14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::TempFolder temp;
    const fs::path source = temp.Path() / "build" / "data";
    MakeSource(source);
    c.spoil(source);
    const fs::path dataRoot = temp.Path() / "home" / "Quorvantrix";

    EXPECT_EQ(FindDisplayImages(source).error, NothingToInstall(qv::LanguageImageFolder(c.namedLanguage, source)));
    const ToolResult result = InstallDisplayImages(dataRoot, source);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, NothingToInstall(qv::LanguageImageFolder(c.namedLanguage, source)));
    EXPECT_FALSE(fs::exists(temp.Path() / "home"));
  }
}

// Language 5's first file cannot replace what stands under its name; languages 1 to 4, whose
// folders the install made, are gone again; language 0's folder was there and keeps its files.
TEST(DisplayImageInstallerTest, AFailedCopyTakesAwayTheFoldersItMadeOnly) {
  qvtest::TempFolder temp;
  const fs::path source = temp.Path() / "source";
  MakeSource(source);
  const fs::path dataRoot = temp.Path() / "Quorvantrix";
  fs::create_directories(qv::LanguageImageFolder(0, dataRoot));
  WriteText(qv::LanguageImageFolder(0, dataRoot) / "old.bin", "old");
  const fs::path blocked = qv::LanguageImageFolder(5, dataRoot) / "a.bin";
  fs::create_directories(blocked / "in the way");

  const ToolResult result = InstallDisplayImages(dataRoot, source);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "cannot copy " + (qv::LanguageImageFolder(5, source) / "a.bin").string() + " to " +
                              blocked.string());
  for (int language = 1; language <= 4; ++language) {
    EXPECT_FALSE(fs::exists(qv::LanguageImageFolder(language, dataRoot))) << language;
  }
  EXPECT_EQ(ReadText(qv::LanguageImageFolder(0, dataRoot) / "old.bin"), "old");
  EXPECT_TRUE(fs::is_directory(blocked / "in the way"));
  EXPECT_FALSE(fs::exists(qv::LanguageImageFolder(6, dataRoot)));
}

TEST(DisplayImageInstallerTest, EveryFileIsCopiedAndOtherFilesStay) {
  qvtest::TempFolder temp;
  const fs::path source = temp.Path() / "source";
  MakeSource(source);
  const fs::path dataRoot = temp.Path() / "Quorvantrix";
  const fs::path kept = qv::LanguageImageFolder(3, dataRoot);
  fs::create_directories(kept);
  WriteText(kept / "a.bin", "replaced");
  WriteText(kept / "mine.bin", "mine");

  const ToolResult result = InstallDisplayImages(dataRoot, source);
  EXPECT_TRUE(result) << result.error;
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    for (const char* name : {"a.bin", "b.bin"}) {
      EXPECT_EQ(ReadText(qv::LanguageImageFolder(language, dataRoot) / name), qv::LanguageCode(language) + name);
    }
  }
  EXPECT_EQ(ReadText(kept / "mine.bin"), "mine");
}
