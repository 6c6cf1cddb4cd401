// The program's profile values: their sections, entries and defaults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ProfileKeys.h"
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

}  // namespace
