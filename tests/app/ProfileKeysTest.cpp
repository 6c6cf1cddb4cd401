// The program's profile values: their sections, entries and defaults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ProfileKeys.h"
#include "base/Utf16.h"
#include "platform/Profile.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::Profile;

TEST(ProfileKeys, UnsetValuesReadAsTheirDefaultsAndWrittenOnesBack) {
  qvtest::TempFolder temp;
  ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
  Profile::SetRegistryKey(u"Quorvantrix", u"Quorvantrix");
  EXPECT_EQ(qv::ReadMeasFolder("/data/Segami/MeasStore"), "/data/Segami/MeasStore");
  EXPECT_EQ(qv::ReadPrintLimits(), 1);
  EXPECT_EQ(qv::ReadLogoFileName(), u"");

  EXPECT_TRUE(qv::WriteMeasFolder("/home/user/Messungen"));
  EXPECT_TRUE(qv::WritePrintLimits(0));
  EXPECT_TRUE(qv::WriteLogoFileName(u"logo.bmp"));
  EXPECT_EQ(qv::ReadMeasFolder("/data/Segami/MeasStore"), "/home/user/Messungen");
  EXPECT_EQ(qv::ReadPrintLimits(), 0);
  EXPECT_EQ(qv::ReadLogoFileName(), u"logo.bmp");
  // Under the sections and entries the settings page and the report read.
  EXPECT_EQ(Profile::GetProfileString(u"Settings", u"MeasFolder", u""), u"/home/user/Messungen");
  EXPECT_EQ(Profile::GetProfileInt(u"Report", u"PrintLimits", 1), 0);
  EXPECT_EQ(Profile::GetProfileString(u"Report", u"LogoFileName", u""), u"logo.bmp");
}

// A logo value that names a folder too (an older profile, an edited one) must never lead the
// report out of the data root: only its file name counts, read or written.
TEST(ProfileKeys, TheLogoValueIsReducedToItsFileName) {
  qvtest::TempFolder temp;
  ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
  Profile::SetRegistryKey(u"Quorvantrix", u"Quorvantrix");
  const struct {
    std::u16string stored;
    std::u16string read;
  } cases[] = {
      {u"logo.bmp", u"logo.bmp"},
      {u"/etc/passwd", u"passwd"},
      {u"C:\\Users\\Mayer\\Bilder\\firma.jpg", u"firma.jpg"},
      {u"../../secret.png", u"secret.png"},
      {u"Bilder/", u""},
      {u"..", u""},
      {u"Logo Müller.gif", u"Logo Müller.gif"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Profile::WriteProfileString(u"Report", u"LogoFileName", c.stored));
    EXPECT_EQ(qv::ReadLogoFileName(), c.read);
    ASSERT_TRUE(qv::WriteLogoFileName(c.stored));
    EXPECT_EQ(Profile::GetProfileString(u"Report", u"LogoFileName", u"-"), c.read);
  }
}

// Any byte string is a folder name: one that is not UTF-8 reads back unchanged as the default
// and is written without an exception; the next run, which reads the file afresh (here: a copy
// of it under another config home), finds the same folder. A UTF-8 name stays a text that a
// person can read and edit.
TEST(ProfileKeys, MeasFolderWhoseNameIsNotUtf8) {
  qvtest::TempFolder temp;
  ::setenv("XDG_CONFIG_HOME", (temp.Path() / "first").c_str(), 1);
  Profile::SetRegistryKey(u"Quorvantrix", u"Quorvantrix");
  const std::filesystem::path latin1Store = "/data/Messungen-M\xFCller";
  EXPECT_EQ(qv::ReadMeasFolder(latin1Store), latin1Store);
  EXPECT_TRUE(qv::WriteMeasFolder(latin1Store));
  EXPECT_EQ(qv::ReadMeasFolder("/data/Segami/MeasStore"), latin1Store);

  const auto nextRun = [&temp](const char* name) {
    std::filesystem::create_directories(temp.Path() / name / "Quorvantrix");
    const std::filesystem::path profile = std::filesystem::path("Quorvantrix") / "Quorvantrix.conf";
    std::filesystem::copy_file(temp.Path() / "first" / profile, temp.Path() / name / profile);
    ::setenv("XDG_CONFIG_HOME", (temp.Path() / name).c_str(), 1);
  };
  nextRun("second");
  EXPECT_EQ(qv::ReadMeasFolder("/data/Segami/MeasStore"), latin1Store);

  ::setenv("XDG_CONFIG_HOME", (temp.Path() / "first").c_str(), 1);
  EXPECT_TRUE(qv::WriteMeasFolder("/data/Messungen-Müller"));
  nextRun("third");
  EXPECT_EQ(qv::ReadMeasFolder("/data/Segami/MeasStore"), "/data/Messungen-Müller");
  EXPECT_EQ(Profile::GetProfileString(u"Settings", u"MeasFolder", u""), u"/data/Messungen-Müller");
}

// A folder the profile names relative to nothing would be made wherever the program was started,
// and an empty one is no folder: both mean the default store.
TEST(ProfileKeys, AnEmptyOrRelativeMeasFolderMeansTheDefault) {
  qvtest::TempFolder temp;
  ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
  Profile::SetRegistryKey(u"Quorvantrix", u"Quorvantrix");
  for (const std::u16string_view stored : {u"", u"Messungen", u"./Messungen", u"../Messungen", u"~/Messungen"}) {
    ASSERT_TRUE(Profile::WriteProfileString(u"Settings", u"MeasFolder", stored));
    EXPECT_EQ(qv::ReadMeasFolder("/data/Segami/MeasStore"), "/data/Segami/MeasStore") << qv::Utf16ToUtf8(stored);
  }
}

}  // namespace
