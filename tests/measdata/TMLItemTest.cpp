// Record framing: header bytes, sibling records behind the data, and what a buffer holds before
// anything was stored in it.
#include <gtest/gtest.h>

#include <algorithm>

#include "measdata/TMLItemChannels.h"
#include "measdata/TMLItemIndex.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;

// Checks how a record serialises itself. A header comes first: '<', the data length as four
// little-endian bytes, the tag and '>'. The data bytes follow, and for the index record an
// ExtendedID sibling may come after them, with its text in UTF-16. The tests also cover buffer
// limits, a buffer that reads as zeros until something is stored, and the constructed state.
TEST(TMLItem, WritesTheHeaderThenTheDataBytes) {
  CTMLItemJerk jerk;
  ASSERT_TRUE(jerk.SetData(qvtest::SampleBytes({1, -2})));
  const Bytes expected = {'<', 4, 0, 0, 0, 'J', 'e', 'r', 'k', '>', 1, 0, 0xFE, 0xFF};
  EXPECT_EQ(qvtest::WrittenBytes(jerk), expected);
}

TEST(TMLItem, HeaderCarriesTheLengthLittleEndian) {
  // The length 0x01020304 is written low byte first, so the bytes are 04 03 02 01.
  EXPECT_EQ(TMLRecordHeader("Jerk", 0x01020304), std::string("<\x04\x03\x02\x01Jerk>", 10));
}

TEST(TMLItem, SiblingOfSixCharactersFollowsTheData) {
  CTMLItemIndex index;
  ASSERT_TRUE(index.SetData(Bytes{146, 147}));
  index.SetExtendedID(u"ABC-12");
  ASSERT_TRUE(index.Prepare());
  // The sibling header is 16 bytes ('<', four length bytes, "ExtendedID" and '>'), and six UTF-16
  // characters add 12 bytes, giving 28.
  EXPECT_EQ(index.m_appended, 28u);
  Bytes expected = qvtest::AsciiBytes(std::string("<\x02\x00\x00\x00ID_Index>", 14));
  expected.insert(expected.end(), {146, 147});
  const Bytes sibling = qvtest::AsciiBytes(std::string("<\x0C\x00\x00\x00", 5) + "ExtendedID>");
  expected.insert(expected.end(), sibling.begin(), sibling.end());
  const Bytes text = qvtest::Utf16Bytes(u"ABC-12");
  expected.insert(expected.end(), text.begin(), text.end());
  EXPECT_EQ(qvtest::WrittenBytes(index), expected);
}

TEST(TMLItem, EmptyExtendedIDAppendsNoSiblingEvenAfterOneWasWritten) {
  CTMLItemIndex index;
  ASSERT_TRUE(index.SetData(Bytes{146}));
  index.SetExtendedID(u"X");
  ASSERT_TRUE(index.Prepare());
  index.SetExtendedID(u"");
  ASSERT_TRUE(index.Prepare());
  EXPECT_EQ(index.m_appended, 0u);
  // The 14-byte "ID_Index" header plus one data byte, with no sibling after them.
  EXPECT_EQ(qvtest::WrittenBytes(index).size(), 14u + 1u);
}

TEST(TMLItem, SiblingThatWouldPassTheBufferIsRefused) {
  CTMLItemIndex index;
  // Leaves exactly 20 bytes free. A sibling needs 16 header bytes plus 2 per character, so one
  // character (18 bytes) fits and three (22 bytes) do not.
  ASSERT_TRUE(index.SetData(Bytes(CTMLItem::kBufferSize - 20, 146)));
  index.SetExtendedID(u"ABC");  // 16 + 6 bytes: two more than the room left
  EXPECT_FALSE(index.Prepare());
  EXPECT_EQ(index.m_appended, 0u);
  index.SetExtendedID(u"A");
  EXPECT_TRUE(index.Prepare());
  EXPECT_EQ(index.m_appended, 18u);
}

// A record takes its buffer only when something is stored in it; until then, and in a buffer
// taken over from another record, its bytes read as zeros.
TEST(TMLItem, BytesNeverStoredIntoReadAsZeros) {
  CTMLItemJerk jerk;
  // No buffer is taken at construction. Data() still spans the default length of 65535, and every
  // byte reads as zero.
  EXPECT_EQ(jerk.m_data, nullptr);
  EXPECT_EQ(jerk.Data().size(), 65535u);
  EXPECT_EQ(std::count(jerk.Data().begin(), jerk.Data().end(), 0), 65535);
  // Writing with a length of 2 but nothing stored outputs two zero data bytes after the header.
  jerk.m_length = 2;
  EXPECT_EQ(qvtest::WrittenBytes(jerk), (Bytes{'<', 2, 0, 0, 0, 'J', 'e', 'r', 'k', '>', 0, 0}));

  CTMLItemJerk used;
  ASSERT_TRUE(used.SetData(Bytes(1000, 0x5A)));
  ASSERT_TRUE(used.SetData(Bytes{1, 2}));
  CTMLItemJerk reused;
  // The taken buffer previously held 0x5A bytes, yet all 1000 bytes of the reused record read as
  // zeros.
  reused.TakeBuffer(used);
  reused.m_length = 1000;
  EXPECT_EQ(std::count(reused.Data().begin(), reused.Data().end(), 0), 1000);
  ASSERT_TRUE(reused.SetData(Bytes{7}));
  // Only the one stored byte is 7; the bytes past it read as zero, not as the old 0x5A.
  reused.m_length = 3;
  EXPECT_EQ(Bytes(reused.Data().begin(), reused.Data().end()), (Bytes{7, 0, 0}));
}

TEST(TMLItem, ConstructedStateAndReset) {
  CTMLItemJerk jerk;
  EXPECT_FALSE(jerk.m_valid);
  EXPECT_EQ(jerk.m_length, 65535u);
  EXPECT_EQ(jerk.m_appended, 0u);
  EXPECT_EQ(jerk.m_tag, "Jerk");
  // The base class's Parse and Prepare both report failure; the working versions belong to the
  // derived records.
  EXPECT_FALSE(jerk.CTMLItem::Parse());
  EXPECT_FALSE(jerk.CTMLItem::Prepare());
  jerk.Reset();
  EXPECT_EQ(jerk.m_length, 0u);
}

TEST(TMLItem, DataLongerThanTheBufferIsRefused) {
  CTMLItemJerk jerk;
  ASSERT_TRUE(jerk.SetData(Bytes{1, 2}));
  // An oversized SetData is refused and keeps the earlier length of 2. Exactly kBufferSize bytes
  // is still accepted.
  EXPECT_FALSE(jerk.SetData(Bytes(CTMLItem::kBufferSize + 1, 0)));
  EXPECT_EQ(jerk.m_length, 2u);
  EXPECT_TRUE(jerk.SetData(Bytes(CTMLItem::kBufferSize, 0)));
}

}  // namespace
