// Storing, deleting and appending limit-value sets, and the numbers new sets get.
#include <gtest/gtest.h>

#include "base/UITextTable.h"
#include "measdata/TMLItemParameters.h"

namespace {

class LimitSets : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    m_block.SetDefaults();
  }

  static bool AllFlags(const GWSDEF& set, std::uint8_t value) {
    for (std::uint8_t flag : set.tileFlags)
      if (flag != value) return false;
    return true;
  }

  CTMLItemParameters m_block;
};

TEST_F(LimitSets, DeleteMovesTheLaterSetsDown) {
  const auto before = m_block.m_limitSets;
  for (GWSDEF& set : m_block.m_limitSets) set.tileFlags.fill(1);
  ASSERT_TRUE(m_block.DeleteLimitSet(2));
  EXPECT_EQ(m_block.m_limitSetCount, 5);
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(m_block.m_limitSets[slot].number, before[slot].number);
    EXPECT_TRUE(AllFlags(m_block.m_limitSets[slot], 0));
  }
  for (int slot = 2; slot < 5; ++slot) {
    EXPECT_EQ(m_block.m_limitSets[slot].number, before[slot + 1].number);
    EXPECT_EQ(m_block.m_limitSets[slot].names, before[slot + 1].names);
    EXPECT_TRUE(AllFlags(m_block.m_limitSets[slot], 1));
  }
  EXPECT_FALSE(m_block.DeleteLimitSet(5));
}

TEST_F(LimitSets, DeletingTheLastOfSixteenKeepsTheLastSlot) {
  while (m_block.m_limitSetCount < 16) ASSERT_TRUE(m_block.AppendLimitSet(GWSDEF{}));
  const std::uint8_t last = m_block.m_limitSets[15].number;
  ASSERT_TRUE(m_block.DeleteLimitSet(15));
  EXPECT_EQ(m_block.m_limitSetCount, 15);
  EXPECT_EQ(m_block.m_limitSets[15].number, last);
}

TEST_F(LimitSets, AppendStopsAtSixteen) {
  while (m_block.m_limitSetCount < 15) ASSERT_TRUE(m_block.AppendLimitSet(GWSDEF{}));
  EXPECT_TRUE(m_block.AppendLimitSet(GWSDEF{}));
  EXPECT_EQ(m_block.m_limitSetCount, 16);
  const auto before = m_block.m_limitSets;
  EXPECT_FALSE(m_block.AppendLimitSet(GWSDEF{}));
  EXPECT_EQ(m_block.m_limitSetCount, 16);
  EXPECT_EQ(m_block.m_limitSets, before);
}

TEST_F(LimitSets, NewSetsTakeTheLowestFreeNumber) {
  GWSDEF set;
  set.number = 167;  // what a page would give: count + 161
  set.names[0] = u"Neu";
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  EXPECT_EQ(m_block.m_limitSets[6].number, 161);
  EXPECT_EQ(m_block.m_limitSets[6].names[0], u"Neu");
  EXPECT_TRUE(AllFlags(m_block.m_limitSets[6], 1));
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  EXPECT_EQ(m_block.m_limitSets[7].number, 162);
  // After a deletion the page's count + 161 would be 168 while 162 still exists.
  ASSERT_TRUE(m_block.DeleteLimitSet(6));
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  EXPECT_EQ(m_block.m_limitSets[7].number, 161);
  EXPECT_EQ(m_block.m_limitSets[6].number, 162);
  while (m_block.m_limitSetCount < 16) ASSERT_TRUE(m_block.AppendLimitSet(set));
  for (int a = 0; a < 16; ++a)
    for (int b = a + 1; b < 16; ++b) EXPECT_NE(m_block.m_limitSets[a].number, m_block.m_limitSets[b].number);
}

TEST_F(LimitSets, StoreOnlyIntoSetsInUse) {
  GWSDEF set;
  set.number = 200;
  EXPECT_FALSE(m_block.SetLimitSet(6, set));
  EXPECT_NE(m_block.m_limitSets[6].number, 200);
  ASSERT_TRUE(m_block.SetLimitSet(5, set));
  EXPECT_EQ(m_block.m_limitSets[5].number, 200);
  EXPECT_TRUE(AllFlags(m_block.m_limitSets[5], 1));
}

TEST_F(LimitSets, StoredNamesAreCutToTheirField) {
  GWSDEF set;
  set.names.fill(std::u16string(150, u'n'));
  ASSERT_TRUE(m_block.SetLimitSet(0, set));
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  for (int slot : {0, 6})
    for (const std::u16string& name : m_block.m_limitSets[slot].names) EXPECT_EQ(name.size(), GWSDEF::kMaxNameLength);
  m_block.m_activeLimitSet = 6;
  EXPECT_EQ(m_block.GetActiveLimitSetName(), std::u16string(GWSDEF::kMaxNameLength, u'n'));
}

TEST_F(LimitSets, SetsBeyondTheSlotsAreRefusedWhateverTheCount) {
  m_block.m_limitSetCount = 40;  // a count no parse lets in, set directly
  EXPECT_FALSE(m_block.SetLimitSet(16, GWSDEF{}));
  EXPECT_FALSE(m_block.AppendLimitSet(GWSDEF{}));
  EXPECT_FALSE(m_block.DeleteLimitSet(16));
  EXPECT_TRUE(m_block.DeleteLimitSet(15));
  EXPECT_EQ(m_block.m_limitSetCount, 15);
}

}  // namespace
