// The recorder keyboard table: characters by language and key code, and the codes that have none.
#include <gtest/gtest.h>

#include <set>

#include "measdata/KeyboardLayouts.h"

namespace {

class KeyboardLayouts : public ::testing::Test {
 protected:
  // The table must be filled before each test, since KeyCodeToChar and g_KeyboardLayouts read it.
  void SetUp() override { InitKeyboardLayouts(); }
};

TEST_F(KeyboardLayouts, DecodesKeyCodesPerLanguage) {
  struct Case {
    int language;
    int code;
    char16_t expected;
  } cases[] = {
      {1, 146, u'Q'},    {1, 147, u'ß'},     {14, 146, u'A'},     {9, 123, u'|'},  {0, 74, u'1'},
      {0, 147, u'-'},    {0, 75, u'+'},      {2, 112, u'='},      {9, 146, 0x2014}, {9, 145, u'ς'},
      {9, 98, u'}'},     {9, 88, 0x0301},    {7, 124, u'İ'},      {8, 134, u'A'},  {8, 123, 0x0303},
      {5, 136, u'Å'},    {10, 98, 0x0308},   {14, 64, u'&'},      {3, 87, u'°'},   {4, 112, u'-'},
      {13, 110, u'_'},    {6, 86, u'|'},
  };
  // The language index comes first, then the key code.
  for (const Case& c : cases) EXPECT_EQ(KeyCodeToChar(c.language, c.code), c.expected) << c.language << "/" << c.code;
}

TEST_F(KeyboardLayouts, SpaceKeyInEveryLanguage) {
  // Key code 148 gives a space in each of the kRecorderLanguages layouts.
  for (int language = 0; language < qv::kRecorderLanguages; ++language) EXPECT_EQ(KeyCodeToChar(language, 148), u' ');
}

TEST_F(KeyboardLayouts, CodesOutsideTheTableAndBadLanguagesGiveNoCharacter) {
  // Both codes below the table and codes above it, including negative ones, give 0.
  for (int code : {0, 55, 149, 255, -1, 1000}) EXPECT_EQ(KeyCodeToChar(1, code), 0) << code;
  // 15 is already an invalid language here, as are negative and large values.
  for (int language : {-1, 15, 255, 100000}) EXPECT_EQ(KeyCodeToChar(language, 146), 0) << language;
}

TEST_F(KeyboardLayouts, EveryLanguageUsesEachCodeOnceAtTheSamePositions) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    std::set<int> codes;
    for (int key = 0; key < kKeysPerLanguage; ++key) {
      const KEYDEF& k = g_KeyboardLayouts[language][key];
      codes.insert(k.keyCode);
      EXPECT_NE(k.character, 0) << language << "/" << key;
      // Key positions come from language 0, so each layout draws the same keyboard.
      EXPECT_EQ(k.x, g_KeyboardLayouts[0][key].x);
      EXPECT_EQ(k.y, g_KeyboardLayouts[0][key].y);
    }
    // 92 distinct codes between 56 and 147, a range of exactly 92 values, means that every code in
    // that range appears.
    EXPECT_EQ(codes.size(), 92u);
    EXPECT_EQ(*codes.begin(), 56);
    EXPECT_EQ(*codes.rbegin(), 147);
  }
  const KEYDEF& key10 = g_KeyboardLayouts[0][10];
  EXPECT_EQ(key10.keyCode, 147);
  EXPECT_EQ(key10.x, 248);
  EXPECT_EQ(key10.y, 62);
  const KEYDEF& key55 = g_KeyboardLayouts[0][55];
  EXPECT_EQ(key55.keyCode, 111);
  EXPECT_EQ(key55.x, 225);
  const KEYDEF& key91 = g_KeyboardLayouts[0][91];
  EXPECT_EQ(key91.keyCode, 75);
  // The expected x is 236.
  EXPECT_EQ(key91.x, 6 + 23 * 10);
  EXPECT_EQ(key91.y, 158);
}

}  // namespace
