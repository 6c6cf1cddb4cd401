// Storing, deleting and appending limit-value sets, and the numbers new sets get.
#include <gtest/gtest.h>

#include <vector>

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

// The active index names the same set after a deletion, or the first set when the active set
// itself went; deleting every set ends on index 0.
TEST_F(LimitSets, DeleteKeepsTheActiveSet) {
  struct Case {
    int active;
    std::vector<int> deletions;
    int expected;
  };
  const Case cases[] = {
      {3, {1}, 2}, {3, {5}, 3}, {3, {3}, 0}, {0, {0}, 0}, {5, {5}, 0},
      {4, {0, 0}, 2}, {2, {3, 0, 0}, 0}, {1, {5, 4, 3, 2, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "active " << c.active << ", deletions " << c.deletions.size());
    m_block.SetDefaults();
    m_block.m_activeLimitSet = static_cast<std::uint8_t>(c.active);
    const std::uint8_t activeNumber = m_block.m_limitSets[static_cast<std::size_t>(c.active)].number;
    bool activeDeleted = false;
    for (int index : c.deletions) {
      activeDeleted = activeDeleted || m_block.m_activeLimitSet == index;
      ASSERT_TRUE(m_block.DeleteLimitSet(static_cast<std::size_t>(index)));
    }
    EXPECT_EQ(m_block.m_activeLimitSet, c.expected);
    if (!activeDeleted) {
      EXPECT_EQ(m_block.m_limitSets[m_block.m_activeLimitSet].number, activeNumber);
    }
  }
}

// A set is active only when its index is below the set count and the slots; its name is the
// active set's name, and without an active set there is none, whatever the slot still holds.
TEST_F(LimitSets, TheActiveSetIsASetInUse) {
  const auto slotName = [](int slot) { return u"Satz " + std::u16string(1, static_cast<char16_t>(u'A' + slot)); };
  struct Case {
    int count;
    int active;
    int expected;  // -1: no active set
  };
  const Case cases[] = {{6, 0, 0}, {6, 5, 5}, {6, 6, -1}, {3, 5, -1}, {3, 2, 2}, {0, 0, -1}, {20, 15, 15}, {20, 16, -1}, {16, 255, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count << ", active " << c.active);
    m_block.SetDefaults();
    for (std::size_t slot = 0; slot < m_block.m_limitSets.size(); ++slot)
      m_block.m_limitSets[slot].names[0] = slotName(static_cast<int>(slot));
    m_block.m_limitSetCount = static_cast<std::uint8_t>(c.count);
    m_block.m_activeLimitSet = static_cast<std::uint8_t>(c.active);
    const GWSDEF* active = m_block.ActiveLimitSet();
    if (c.expected < 0) {
      EXPECT_EQ(active, nullptr);
      EXPECT_EQ(m_block.GetActiveLimitSetName(), u"");
      m_block.SetActiveLimitSetName(u"neu");
      for (const GWSDEF& set : m_block.m_limitSets) EXPECT_NE(set.names[0], u"neu");
    } else {
      EXPECT_EQ(active, &m_block.m_limitSets[static_cast<std::size_t>(c.expected)]);
      EXPECT_EQ(m_block.GetActiveLimitSetName(), slotName(c.expected));
    }
  }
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

// A new set takes the number of its slot while no set has it; after deletions, where its slot's
// number is still held, the lowest free one.
TEST_F(LimitSets, NewSetsNeverShareANumber) {
  GWSDEF set;
  set.number = 200;
  set.names[0] = u"Neu";
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  EXPECT_EQ(m_block.m_limitSets[6].number, 167);
  EXPECT_EQ(m_block.m_limitSets[6].names[0], u"Neu");
  EXPECT_TRUE(AllFlags(m_block.m_limitSets[6], 1));
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  EXPECT_EQ(m_block.m_limitSets[7].number, 168);
  // Seven sets again, and slot 7's number 168 is still in use.
  ASSERT_TRUE(m_block.DeleteLimitSet(6));
  ASSERT_TRUE(m_block.AppendLimitSet(set));
  EXPECT_EQ(m_block.m_limitSets[6].number, 168);
  EXPECT_EQ(m_block.m_limitSets[7].number, 161);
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
  m_block.m_limitSetCount = 40;  // beyond the slots, as a recorder may count
  EXPECT_FALSE(m_block.SetLimitSet(16, GWSDEF{}));
  EXPECT_FALSE(m_block.AppendLimitSet(GWSDEF{}));
  EXPECT_FALSE(m_block.DeleteLimitSet(16));
  EXPECT_TRUE(m_block.DeleteLimitSet(15));
  EXPECT_EQ(m_block.m_limitSetCount, 15);
}

}  // namespace
