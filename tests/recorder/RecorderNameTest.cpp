// Which names the recorder may give us and we may send it.
#include <gtest/gtest.h>

#include <iterator>

#include "recorder/RecorderName.h"

// The table fixes what IsPlainRecorderName must accept: a base of one to eight characters with an
// optional extension of one to three, in either case, including _ - ~ $ and digits alone. It must
// refuse empty names, "." and "..", a missing base or extension, a ninth base character, a fourth
// extension character, a second dot, spaces, path separators, wildcards, control characters and
// anything outside ASCII.
TEST(RecorderName, OnlyPlain83NamesPass) {
  struct Case {
    std::u16string_view name;
    bool plain;
  };
  const Case cases[] = {
      {u"A.TML", true}, {u"M0000000", true},    {u"INDEX.014", true},  {u"swglear.dat", true}, {u"USRDF157.USR", true},
      {u"000", true},   {u"A_B-C~1.$$$", true}, {u"", false},          {u".", false},          {u"..", false},
      {u".TML", false}, {u"A.", false},         {u"ABCDEFGHI", false}, {u"A.TMLX", false},     {u"A.B.C", false},
      {u"A B", false},  {u"A/B", false},        {u"A\\B", false},      {u"A:B", false},        {u"A*B", false},
      {u"A?B", false},  {u"A\rB", false},       {u"\x01X", false},     {u"\u00C4.TML", false}, {u"A\u010D", false},
  };
  // The index is streamed so a failure names its row.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(qv::IsPlainRecorderName(cases[i].name), cases[i].plain) << "case " << i;
}

// Lower case is raised on the way out. ".." passes only when the second argument is true, and even
// then nothing may follow it.
TEST(RecorderName, NamesGoOutInUpperCaseAndTheParentOnlyWhereAllowed) {
  EXPECT_EQ(qv::RecorderNameBytes(u"swglear.dat"), "SWGLEAR.DAT");
  EXPECT_EQ(qv::RecorderNameBytes(u".."), std::nullopt);
  EXPECT_EQ(qv::RecorderNameBytes(u"..", true), "..");
  EXPECT_EQ(qv::RecorderNameBytes(u"../A", true), std::nullopt);
  EXPECT_EQ(qv::RecorderNameBytes(u"A\u010D"), std::nullopt) << "its low byte would be a CR";
}
