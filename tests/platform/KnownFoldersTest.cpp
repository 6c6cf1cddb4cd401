// The application data folders follow the XDG data home and are created when missing, the
// config folder the XDG config home; the program folder is where the running program lies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/KnownFolders.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(KnownFolders, AppDataFoldersAreTheDataHomeCreatedWhenMissing) {
  qvtest::TempFolder temp;
  const std::filesystem::path dataHome = temp.Path() / "new" / "data";
  ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  EXPECT_EQ(platform::CommonAppDataFolder(), dataHome);
  EXPECT_TRUE(std::filesystem::is_directory(dataHome));
  EXPECT_EQ(platform::UserAppDataFolder(), dataHome);

  std::ofstream(temp.Path() / "file") << "in the way";
  ::setenv("XDG_DATA_HOME", (temp.Path() / "file" / "data").c_str(), 1);
  EXPECT_FALSE(platform::CommonAppDataFolder());
  EXPECT_FALSE(platform::UserAppDataFolder());
}

// A relative XDG variable would put the program's data and profile wherever it was started: it
// is ignored, as the XDG convention says, for the default under the home folder. An absolute one
// counts.
TEST(KnownFolders, RelativeXdgHomesGiveTheDefaultsUnderTheHomeFolder) {
  qvtest::TempFolder temp;
  const std::filesystem::path home = temp.Path() / "home";
  ::setenv("HOME", home.c_str(), 1);
  const std::filesystem::path defaultData = home / ".local" / "share";
  const std::filesystem::path defaultConfig = home / ".config";
  const struct {
    std::string value;
    std::filesystem::path data;
    std::filesystem::path config;
  } cases[] = {
      {"data", defaultData, defaultConfig},
      {"./data", defaultData, defaultConfig},
      {"../data", defaultData, defaultConfig},
      {"", defaultData, defaultConfig},
      {(temp.Path() / "elsewhere").string(), temp.Path() / "elsewhere", temp.Path() / "elsewhere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME and XDG_CONFIG_HOME = \"" + c.value + "\"");
    ::setenv("XDG_DATA_HOME", c.value.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", c.value.c_str(), 1);
    EXPECT_EQ(platform::CommonAppDataFolder(), c.data);
    EXPECT_EQ(platform::UserAppDataFolder(), c.data);
    EXPECT_EQ(platform::UserConfigFolder(), c.config);
  }
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::CommonAppDataFolder(), defaultData);
  EXPECT_EQ(platform::UserConfigFolder(), defaultConfig);
}

TEST(KnownFolders, ProgramFolderHoldsTheRunningProgram) {
  const std::filesystem::path folder = platform::ProgramFolder();
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "platform_tests"));
}

}  // namespace
