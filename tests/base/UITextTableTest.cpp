// The UI text table: exactly its ids, texts exactly as written, and the 519-character cut.
#include <gtest/gtest.h>

#include <set>

#include "base/UITextTable.h"

TEST(UITextTable, HoldsExactlyTheIdsOfTheStringTable) {
  std::set<int> ids;
  // Each id may occur only once and must have a text.
  for (const qv::UITextEntry& entry : qv::GermanUITexts()) {
    const int id = static_cast<int>(entry.id);
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    EXPECT_FALSE(entry.text.empty()) << id;
  }
  std::set<int> expected;
  // The table holds 169 to 300 without 296, 297 and 299: 129 ids.
  for (int id = 169; id <= 300; ++id)
    if (id != 296 && id != 297 && id != 299) expected.insert(id);
  EXPECT_EQ(ids, expected);
  // The gaps and the ids just outside both ends are not text ids.
  for (int id : {168, 296, 297, 299, 301}) EXPECT_FALSE(qv::UITextTable::IsTextId(id)) << id;
}

TEST(UITextTable, GermanTextsStandAsWritten) {
  qv::UITextTable table;
  qv::LoadGermanUITexts(table);
  EXPECT_EQ(table.Text(171), u"Hinweis");
  EXPECT_EQ(table.Text(200), u"m/s²");
  EXPECT_EQ(table.Text(207), u"m/s³");
  EXPECT_EQ(table.Text(178), u"Das Update wurde erfolgreich durchgeführt!");
  EXPECT_EQ(table.Text(172), u"Es konnte kein angeschlossener Quorvantrix gefunden werden!\nÜberprüfen Sie die Treiberinstallation!");
  EXPECT_EQ(table.Text(294), u"Fehler bei der Touchscreen-Kalibrierung!\n\nAbbruch");
  EXPECT_EQ(table.Text(180),
            u"Schalten Sie das Quorvantrix im nächsten Schritt wieder ein,\nNACHDEM Sie dieses Hinweisfenster mit \"OK\" bestätigt "
            u"haben.\n\nWährend des Updates darf das Quorvantrix nicht ausgeschaltet werden!");
  EXPECT_EQ(table.Text(175).back(), u'\n') << "text 175 ends in a line break";
  // An id outside the table reads as an empty text.
  EXPECT_TRUE(table.Text(296).empty());
  // CStr gives a buffer with a terminator; for CaptionNote it sits at index 7.
  EXPECT_EQ(table.CStr(qv::TextId::CaptionNote)[7], u'\0');
}

TEST(UITextTable, TextsAreCutAfter519Characters) {
  qv::UITextTable table;
  // 600 characters are stored as the first 519, followed by a terminator at index 519.
  ASSERT_TRUE(table.Set(300, std::u16string(600, u'x')));
  EXPECT_EQ(table.Text(300).size(), 519u);
  EXPECT_EQ(table.CStr(qv::TextId::VibrationResults)[519], u'\0');
  ASSERT_TRUE(table.Set(300, u"kurz"));
  EXPECT_EQ(table.Text(300), u"kurz");
  EXPECT_EQ(table.CStr(qv::TextId::VibrationResults)[4], u'\0') << "a shorter text does not keep the tail of a longer one";
  // Set refuses an id that is not a text id, here 297.
  EXPECT_FALSE(table.Set(297, u"x"));
}
