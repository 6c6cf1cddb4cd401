// The loader over whole and broken test containers: which satellite it picks, what it refuses
// and with which last error, strings cut to the caller's buffer, and the handle that frees once.
#include <elf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/UITextTable.h"
#include "platform/MuiLoader.h"
#include "tests/langres/ContainerVariants.h"
#include "tests/support/CountingMuiLoader.h"
#include "tests/support/TempFolder.h"

namespace {

// QV_TEST_CONTAINER_FOLDER holds one subfolder per prepared container, whole or broken, each with
// its own main file.
const std::filesystem::path kContainers = QV_TEST_CONTAINER_FOLDER;
const std::filesystem::path kProgramFolder = QV_PROGRAM_FOLDER;

// This path is relative to a main file's folder, so it can be joined to the program folder or to a
// temp copy.
const std::filesystem::path kSatellite = std::filesystem::path("en-US") / (std::string(QV_LANGUAGE_CONTAINER_FILE) + ".mui");

// Where the loader expects the main file inside a container folder.
std::filesystem::path MainFileIn(const std::filesystem::path& folder) { return folder / QV_LANGUAGE_CONTAINER_FILE; }

// The text of `id`, as far as a buffer of `units` code units takes it.
std::u16string Text(const platform::MuiModule* module, qv::TextId id, std::size_t units = qv::UITextTable::kBufferSize) {
  // The buffer is pre-filled with '#', so a missing terminator shows in the check below.
  std::vector<char16_t> buffer(units, u'#');
  const int length = platform::LoadString(module, static_cast<unsigned>(id), buffer);
  // LoadString must terminate the text right after the length it returns; e.g. a 4-unit buffer
  // gives length 3 and a NUL at index 3.
  EXPECT_EQ(buffer[static_cast<std::size_t>(length)], u'\0');
  return std::u16string(buffer.data(), static_cast<std::size_t>(length));
}

TEST(MuiLoader, RefusesWhatIsNotAWholeContainerWithItsLastError) {
  qvtest::TempFolder temp;
  const std::filesystem::path notAnObject = MainFileIn(temp.Path());
  // Plain text written where the main file belongs gives the "not a shared object" case.
  std::ofstream(notAnObject) << "not a shared object";

  struct Case {
    const char* what;
    std::filesystem::path mainFile;
    std::uint32_t convention;
    std::u16string language;
    std::uint32_t error;
  };
  // The bare-name and relative-path cases show that only absolute main-file paths are accepted,
  // and the 0x4 case shows that convention is refused.
  const Case cases[] = {
      {"no main file", MainFileIn(kContainers / "nowhere"), platform::MUI_LANGUAGE_NAME, u"", platform::kErrorModuleNotFound},
      {"a bare name, for a search path", QV_LANGUAGE_CONTAINER_FILE, platform::MUI_LANGUAGE_NAME, u"", platform::kErrorInvalidParameter},
      {"a relative path", std::filesystem::path("app") / QV_LANGUAGE_CONTAINER_FILE, platform::MUI_LANGUAGE_NAME, u"",
       platform::kErrorInvalidParameter},
      {"languages by id", MainFileIn(kProgramFolder), 0x4, u"", platform::kErrorInvalidParameter},
      {"a language that leaves the folder", MainFileIn(kProgramFolder), platform::MUI_LANGUAGE_NAME, u"../en-US",
       platform::kErrorMuiInvalidLocaleName},
      {"not a shared object", notAnObject, platform::MUI_LANGUAGE_NAME, u"", platform::kErrorBadExeFormat},
      {"a satellite as main file", kProgramFolder / kSatellite, platform::MUI_LANGUAGE_NAME, u"",
       platform::kErrorMuiInvalidFile},
      {"no satellite", MainFileIn(kContainers / "no-satellite"), platform::MUI_LANGUAGE_NAME, u"", platform::kErrorMuiFileNotFound},
      {"a satellite of another main file", MainFileIn(kContainers / "foreign"), platform::MUI_LANGUAGE_NAME, u"",
       platform::kErrorMuiInvalidFile},
      {"a satellite of another language", MainFileIn(kContainers / "misplaced"), platform::MUI_LANGUAGE_NAME, u"de-DE",
       platform::kErrorMuiInvalidFile},
  };
  for (const Case& c : cases) {
    // Resetting to 0 first means that each expected error must have been set by this call.
    platform::SetLastError(0);
    EXPECT_EQ(platform::LoadMUILibrary(c.mainFile, c.convention, c.language), nullptr) << c.what;
    EXPECT_EQ(platform::GetLastError(), c.error) << c.what;
  }
}

// Copies the program's container into `folder`.
void CopyProgramContainer(const std::filesystem::path& folder) {
  // The en-US folder must exist before the satellite is copied into it.
  std::filesystem::create_directories(folder / "en-US");
  std::filesystem::copy_file(MainFileIn(kProgramFolder), MainFileIn(folder));
  std::filesystem::copy_file(kProgramFolder / kSatellite, folder / kSatellite);
}

// Makes `file` one without a section header table, as a stripping tool may leave it: only its
// program headers tell then how long it must be.
void DropSectionHeaders(const std::filesystem::path& file) {
  // Opened for both reading and writing, so the file is patched in place and not truncated.
  std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
  const char zeros[8] = {};
  // A zero e_shoff means that the file has no section header table.
  stream.seekp(offsetof(Elf64_Ehdr, e_shoff));
  stream.write(zeros, sizeof(Elf64_Ehdr::e_shoff));
  stream.seekp(offsetof(Elf64_Ehdr, e_shnum));
  // e_shnum and e_shstrndx are adjacent 16-bit fields, so one 4-byte write from the 8 zero bytes
  // clears both.
  stream.write(zeros, sizeof(Elf64_Ehdr::e_shnum) + sizeof(Elf64_Ehdr::e_shstrndx));
  ASSERT_TRUE(stream.good());
}

// A container file cut short (an interrupted copy, a full disk) is refused with its last error
// before the system's loader maps it: the part past the file's end would kill the program with
// SIGBUS once touched. Each cut leaves the other file whole; the uncut copies load.
TEST(MuiLoader, RefusesAMainFileOrSatelliteCutShort) {
  const struct {
    std::filesystem::path file;
    std::uint32_t error;
  } files[] = {{QV_LANGUAGE_CONTAINER_FILE, platform::kErrorBadExeFormat}, {kSatellite, platform::kErrorMuiFileNotLoaded}};
  enum class Headers { kAll, kNoSections };
  for (const auto& [file, error] : files) {
    const std::uintmax_t size = std::filesystem::file_size(kProgramFolder / file);
    // Needed so that the 4096-byte cases really cut the file; e.g. with size 10000, "half" keeps
    // 5000 bytes.
    ASSERT_GT(size, 4096u);
    const struct {
      const char* what;
      Headers headers;
      std::uintmax_t length;
      bool loads;
    } cases[] = {
        {"the ELF header alone", Headers::kAll, 64, false},
        {"the headers and the first page", Headers::kAll, 4096, false},
        {"half", Headers::kAll, size / 2, false},
        {"all but the last byte", Headers::kAll, size - 1, false},
        {"whole", Headers::kAll, size, true},
        {"without section headers, the first page", Headers::kNoSections, 4096, false},
        {"without section headers, whole", Headers::kNoSections, size, true},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(file.string() + ": " + c.what);
      // A fresh folder for each case, so that each cut file sits beside a whole copy of the other
      // file.
      qvtest::TempFolder temp;
      CopyProgramContainer(temp.Path());
      // The header is patched on the whole copy, and the cut follows.
      if (c.headers == Headers::kNoSections) DropSectionHeaders(temp.Path() / file);
      // For the "whole" cases, the length equals the size, so the file stays as copied.
      std::filesystem::resize_file(temp.Path() / file, c.length);
      platform::SetLastError(0);
      platform::MuiLibrary container(platform::LoadMUILibrary(MainFileIn(temp.Path()), platform::MUI_LANGUAGE_NAME, u"en-US"));
      if (c.loads) {
        ASSERT_TRUE(container) << platform::GetLastError();
        // Reading a text proves that the loaded satellite is usable, not merely opened.
        EXPECT_EQ(Text(container.Get(), qv::TextId::CaptionNote), u"Hinweis");
      } else {
        EXPECT_FALSE(container);
        EXPECT_EQ(platform::GetLastError(), error);
      }
    }
  }
}

TEST(MuiLoader, PicksTheSatelliteOfTheLanguageAskedForElseTheUltimateFallback) {
  const std::filesystem::path mainFile = MainFileIn(kContainers / "languages");
  // The CaptionNote text in each satellite of this container is its language's name, so the
  // returned text shows which satellite was picked; fr-FR has none and falls back to en-US.
  for (const auto& [asked, found] : {std::pair{u"de-DE", u"de-DE"}, std::pair{u"fr-FR", u"en-US"}, std::pair{u"en-US", u"en-US"}}) {
    platform::MuiLibrary container(platform::LoadMUILibrary(mainFile, platform::MUI_LANGUAGE_NAME, asked));
    ASSERT_TRUE(container) << platform::GetLastError();
    EXPECT_EQ(Text(container.Get(), qv::TextId::CaptionNote), found);
  }
}

TEST(MuiLoader, WithoutALanguageFollowsTheUsersUILanguages) {
  // The user's UI languages come from the locale environment.
  ::setenv("LANGUAGE", "de_DE:en_US", 1);
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  // No language is passed, so the choice comes from the environment set above.
  platform::MuiLibrary container(platform::LoadMUILibrary(MainFileIn(kContainers / "languages"), platform::MUI_LANGUAGE_NAME));
  ASSERT_TRUE(container) << platform::GetLastError();
  EXPECT_EQ(Text(container.Get(), qv::TextId::CaptionNote), u"de-DE");
}

TEST(MuiLoader, CutsStringsToTheBufferAndReportsMissingOnes) {
  platform::MuiLibrary longText(platform::LoadMUILibrary(MainFileIn(kContainers / "long-text"), platform::MUI_LANGUAGE_NAME));
  ASSERT_TRUE(longText) << platform::GetLastError();
  // As a 4-unit buffer gives 3 characters, the default buffer gives the first 519: one unit is
  // kept for the terminator.
  EXPECT_EQ(Text(longText.Get(), qvtest::kLongTextId), qvtest::LongText().substr(0, 519));
  EXPECT_EQ(Text(longText.Get(), qvtest::kLongTextId, 4), u"ABC");

  platform::MuiLibrary missingId(platform::LoadMUILibrary(MainFileIn(kContainers / "missing-id"), platform::MUI_LANGUAGE_NAME));
  // Loading must succeed even though one text is missing.
  ASSERT_TRUE(missingId) << "a missing text shows only when it is asked for";
  std::array<char16_t, qv::UITextTable::kBufferSize> buffer{};
  struct Case {
    const char* what;
    const platform::MuiModule* module;
    unsigned id;
    std::size_t units;
    std::uint32_t error;
  };
  // 5000 lies in no string block; 296 lies in a block that has no entry for it; a null module and
  // a zero-unit buffer are refused before any lookup.
  const Case cases[] = {
      {"a missing text", missingId.Get(), static_cast<unsigned>(qvtest::kMissingTextId), buffer.size(), platform::kErrorResourceNameNotFound},
      {"an id in no block", missingId.Get(), 5000, buffer.size(), platform::kErrorResourceNameNotFound},
      {"an id the table leaves out", missingId.Get(), 296, buffer.size(), platform::kErrorResourceNameNotFound},
      {"no container", nullptr, 169, buffer.size(), platform::kErrorInvalidHandle},
      {"no room", missingId.Get(), 169, 0, platform::kErrorInvalidParameter},
  };
  for (const Case& c : cases) {
    platform::SetLastError(0);
    // Every refusal returns 0, and the reason is left in the last error.
    EXPECT_EQ(platform::LoadString(c.module, c.id, std::span(buffer.data(), c.units)), 0) << c.what;
    EXPECT_EQ(platform::GetLastError(), c.error) << c.what;
  }
  // The missing entry does not spoil the other texts in its container.
  EXPECT_EQ(Text(missingId.Get(), qv::TextId::CaptionNote), u"Hinweis") << "the texts beside it are there";

  platform::SetLastError(0);
  // Freeing nothing fails here, unlike MuiLibrary::Free on an empty handle below.
  EXPECT_FALSE(platform::FreeMUILibrary(nullptr));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidHandle);
}

TEST(MuiLoader, TheHandleFreesWhatItHoldsExactlyOnce) {
  // Counts the loads and frees made while this object lives, which the Loads and Frees checks then
  // read.
  qvtest::CountingMuiLoader loader;
  const std::filesystem::path mainFile = MainFileIn(kProgramFolder);
  {
    platform::MuiLibrary first(platform::LoadMUILibrary(mainFile, platform::MUI_LANGUAGE_NAME));
    platform::MuiLibrary second(platform::LoadMUILibrary(mainFile, platform::MUI_LANGUAGE_NAME));
    ASSERT_TRUE(first && second);
    // Move assignment releases what `first` held and takes over what `second` held, without
    // freeing `second`'s module.
    first = std::move(second);  // frees what `first` held
    EXPECT_EQ(loader.Frees(), 1);
    // Move construction only hands over ownership, so the free count stays at 1.
    platform::MuiLibrary third(std::move(first));
    EXPECT_TRUE(third.Free());
    // After Free, the handle is empty.
    EXPECT_FALSE(third);
    EXPECT_TRUE(third.Free()) << "nothing held, nothing to fail";
    EXPECT_EQ(loader.Frees(), 2);
    // Freed when the scope ends, so three loads (first, second, dropped) are matched by three
    // frees.
    platform::MuiLibrary dropped(platform::LoadMUILibrary(mainFile, platform::MUI_LANGUAGE_NAME));
  }
  EXPECT_EQ(loader.Loads(), 3);
  EXPECT_EQ(loader.Frees(), 3);
}

}  // namespace
