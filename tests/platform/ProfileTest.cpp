// The per-user profile: where it lives, what reads back, and defaults for what is unset,
// unreadable or not a number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Profile.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Profile;

class ProfileTest : public ::testing::Test {
 protected:
  // Each test gets its own config home inside the temporary folder and the same root key and
  // program name, so the profile is config/Root/Program.conf there, as File() spells out.
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", (m_temp.Path() / "config").c_str(), 1);
    Profile::SetRegistryKey(u"Root", u"Program");
  }
  std::filesystem::path File() const { return m_temp.Path() / "config" / "Root" / "Program.conf"; }
  qvtest::TempFolder m_temp;
};

TEST_F(ProfileTest, ValuesReadBackFromTheFileUnderTheRootKeyAndProgramName) {
  EXPECT_TRUE(Profile::WriteProfileString(u"Settings", u"MeasFolder", u"/data/Messungen, alt/Ü²"));
  EXPECT_TRUE(Profile::WriteProfileInt(u"Report", u"PrintLimits", -7));
  EXPECT_TRUE(std::filesystem::is_regular_file(File()));
  EXPECT_EQ(Profile::GetProfileString(u"Settings", u"MeasFolder", u"default"), u"/data/Messungen, alt/Ü²");
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"PrintLimits", 1), -7);
  // The integer is stored as text, so reading it as a string gives "-7".
  EXPECT_EQ(Profile::GetProfileString(u"Report", u"PrintLimits", u""), u"-7");

  // Another root key means another file, Other/Program.conf, which holds nothing, so the default
  // comes back.
  Profile::SetRegistryKey(u"Other", u"Program");
  EXPECT_EQ(Profile::GetProfileString(u"Settings", u"MeasFolder", u"default"), u"default") << "another root, another profile";
}

TEST_F(ProfileTest, UnsetOrUnusableValuesReadAsTheDefault) {
  std::filesystem::create_directories(File().parent_path());
  // Written by hand, as a user could leave it: "yes" is no number, 99999999999 does not fit and
  // reads as the default too, while the spaces around 12 are ignored.
  std::ofstream(File()) << "[Report]\nPrintLimits=yes\nBig=99999999999\nSpaced= 12 \nPath=/a,b\n";
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"PrintLimits", 1), 1);
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"Big", 1), 1);
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"Spaced", 1), 12);
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"Missing", 5), 5);
  EXPECT_EQ(Profile::GetProfileString(u"Report", u"Missing", u"x"), u"x");
  EXPECT_EQ(Profile::GetProfileString(u"Report", u"Path", u""), u"/a,b") << "an unquoted comma in a hand-edited file";
}

TEST_F(ProfileTest, WithoutARootOrAPlaceForTheFileNothingIsStored) {
  // With an empty root and program there is no file to write, so writing reports failure and
  // reading falls back to the default.
  Profile::SetRegistryKey(u"", u"");
  EXPECT_FALSE(Profile::WriteProfileInt(u"Report", u"PrintLimits", 0));
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"PrintLimits", 1), 1);

  // A regular file stands where the config home's parent folder would have to be, so the profile's
  // folders cannot be created.
  std::ofstream(m_temp.Path() / "file") << "in the way";
  ::setenv("XDG_CONFIG_HOME", (m_temp.Path() / "file" / "config").c_str(), 1);
  Profile::SetRegistryKey(u"Root", u"Program");
  EXPECT_FALSE(Profile::WriteProfileString(u"Settings", u"MeasFolder", u"/x"));
  EXPECT_EQ(Profile::GetProfileString(u"Settings", u"MeasFolder", u"default"), u"default");
}

// Bytes come back as they went in, also in the next run, which reads the file afresh (here: a
// copy of it under another config home); a text value is no bytes value.
TEST_F(ProfileTest, BinaryValuesReadBackByteForByteInTheNextRun) {
  // The bytes include a zero, 0xFF, bytes above 0x7F and the characters ',', '=', ';', '\' and
  // '"', so each must survive whatever quoting the file uses.
  const std::vector<std::uint8_t> bytes = {'/', 'M', 0xFC, 'l', 'l', 'e', 'r', ',', '=', ';', 0x00, 0xFF, '\\', '"', 0x80};
  EXPECT_TRUE(Profile::WriteProfileBinary(u"Settings", u"MeasFolder", bytes));
  EXPECT_TRUE(Profile::WriteProfileString(u"Settings", u"Text", u"/data"));
  const std::filesystem::path nextRun = m_temp.Path() / "next";
  std::filesystem::create_directories(nextRun / "Root");
  // Copying the file and pointing XDG_CONFIG_HOME at the copy means the reads can only see what
  // the file holds.
  std::filesystem::copy_file(File(), nextRun / "Root" / "Program.conf");
  ::setenv("XDG_CONFIG_HOME", nextRun.c_str(), 1);
  EXPECT_EQ(Profile::GetProfileBinary(u"Settings", u"MeasFolder"), bytes);
  EXPECT_EQ(Profile::GetProfileBinary(u"Settings", u"Text"), std::nullopt);
  EXPECT_EQ(Profile::GetProfileBinary(u"Settings", u"Missing"), std::nullopt);
}

// A relative XDG config home is ignored: the profile lives under the home folder's ".config".
TEST_F(ProfileTest, ARelativeConfigHomeMeansTheDefaultUnderTheHomeFolder) {
  ::setenv("HOME", (m_temp.Path() / "home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", "config", 1);
  EXPECT_TRUE(Profile::WriteProfileInt(u"Report", u"PrintLimits", 0));
  EXPECT_TRUE(std::filesystem::is_regular_file(m_temp.Path() / "home" / ".config" / "Root" / "Program.conf"));
  // No "config" folder appears relative to the working directory.
  EXPECT_FALSE(std::filesystem::exists("config"));
}

}  // namespace
