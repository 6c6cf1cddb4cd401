// The program's texts and file names as Qt strings: every code unit arrives, a leading U+FEFF or
// U+FFFE included, which Qt's own conversions take for a byte-order mark.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/QtText.h"
#include "tests/support/TempFolder.h"

TEST(QtTextTest, EveryCodeUnitArrives) {
  const std::u16string texts[] = {
      u"\uFEFFFahrt 1", u"\uFEFF", u"\uFEFF\uFEFFZ", u"\uFFFEFahrt", u"Ruck\uFEFF", u"", u"Grüße \u20AC \U0001F600",
  };
  for (const std::u16string& text : texts) {
    const QString converted = platform::ToQString(text);
    EXPECT_EQ(converted.size(), static_cast<qsizetype>(text.size()));
    EXPECT_EQ(converted.toStdU16String(), text);
  }
}

// A relative name whose first folder begins with U+FEFF names that folder for Qt too.
TEST(QtTextTest, AFileNameReachesQtWhole) {
  qvtest::TempFolder temp;
  const std::filesystem::path name = std::filesystem::path(u"\uFEFFMessungen") / "fahrt.tml";
  std::filesystem::create_directories(temp.Path() / name.parent_path());
  std::ofstream(temp.Path() / name) << "x";
  EXPECT_EQ(platform::PathToQString(name).toStdU16String(), name.u16string());
  EXPECT_TRUE(QFileInfo(QDir(platform::PathToQString(temp.Path())), platform::PathToQString(name)).isFile());
}

// A name back from Qt is the same file name, bytes that are not UTF-8 and a leading U+FEFF
// included.
TEST(QtTextTest, AFileNameComesBackFromQtAsItWent) {
  const std::filesystem::path names[] = {
      std::filesystem::path("Messungen\xFF/fahrt.tml"), std::filesystem::path(u"\uFEFFMessungen") / "fahrt.tml",
      std::filesystem::path(u"Grüße/\u20AC.tml"), std::filesystem::path()};
  for (const std::filesystem::path& name : names)
    EXPECT_EQ(platform::PathFromQString(platform::PathToQString(name)), name) << name;
}
