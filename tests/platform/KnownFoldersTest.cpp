// The application data folders follow the XDG data home and are created when missing; the
// program folder is where the running program lies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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

TEST(KnownFolders, ProgramFolderHoldsTheRunningProgram) {
  const std::filesystem::path folder = platform::ProgramFolder();
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "platform_tests"));
}

}  // namespace
