// Field readers and writers: both byte orders, and refusal at the end of the data.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

// The writer puts fields back to back with no padding, in call order: 1 + 2 + 2 + 4 + 4 + 4 + 8 +
// 2 = 27 bytes. For example, 0x1234 comes out as 34 12 little-endian and as 12 34 big-endian.
TEST(ByteOrder, WriterAndReaderAgreeOnEveryFieldKind) {
  qv::ByteWriter writer;
  writer.U8(0xAB);
  writer.U16LE(0x1234);
  writer.U16BE(0x1234);
  writer.U32LE(0xDEADBEEF);
  writer.U32BE(0xDEADBEEF);
  writer.F32LE(1.5f);
  writer.F64LE(-2.25);
  writer.Utf16LE(u"Ä");
  // 1.5f is the IEEE single 0x3FC00000, written low byte first as 00 00 C0 3F. -2.25 is the double
  // 0xC002000000000000, so six zero bytes come before 02 C0. "Ä" is the single UTF-16 unit 0x00C4,
  // written as C4 00.
  const std::vector<std::uint8_t> expected = {0xAB, 0x34, 0x12, 0x12, 0x34, 0xEF, 0xBE, 0xAD, 0xDE, 0xDE, 0xAD, 0xBE, 0xEF,
                                              0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,    0x02, 0xC0, 0xC4, 0x00};
  ASSERT_EQ(writer.Data(), expected);

  qv::ByteReader reader(writer.Data());
  std::uint8_t u8 = 0;
  std::uint16_t le16 = 0, be16 = 0;
  std::uint32_t le32 = 0, be32 = 0;
  float f = 0;
  double d = 0;
  std::u16string text;
  // Utf16LE on the reader counts code units, not bytes: a count of 1 consumes the last two bytes,
  // which is why nothing remains afterwards.
  ASSERT_TRUE(reader.U8(u8) && reader.U16LE(le16) && reader.U16BE(be16) && reader.U32LE(le32) && reader.U32BE(be32) &&
              reader.F32LE(f) && reader.F64LE(d) && reader.Utf16LE(1, text));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(le16, 0x1234);
  EXPECT_EQ(be16, 0x1234);
  EXPECT_EQ(le32, 0xDEADBEEFu);
  EXPECT_EQ(be32, 0xDEADBEEFu);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(text, u"Ä");
  EXPECT_EQ(reader.Remaining(), 0u);
}

// The two-byte read leaves one of the three bytes, so the four-byte read must fail and keep value
// at its sentinel 77.
TEST(ByteOrder, ReadsPastTheEndFailAndLeaveTheOutputAlone) {
  const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
  qv::ByteReader reader(bytes);
  std::uint16_t first = 0;
  ASSERT_TRUE(reader.U16LE(first));
  std::uint32_t value = 77;
  EXPECT_FALSE(reader.U32LE(value));
  EXPECT_EQ(value, 77u);
  EXPECT_TRUE(reader.Failed());
  std::uint8_t last = 0;
  // One byte is still there and would fit a U8, so this refusal comes only from the failed state.
  EXPECT_FALSE(reader.U8(last)) << "a failed reader stays failed";

  qv::ByteReader texts(bytes);
  std::u16string text = u"keep";
  // std::size_t(-1) / 2 units of two bytes each would wrap a plain count * 2 length test back to a
  // small number. The read must still refuse and leave the text untouched.
  EXPECT_FALSE(texts.Utf16LE(std::size_t(-1) / 2, text)) << "a huge count must not overflow the size check";
  EXPECT_EQ(text, u"keep");
  // Skip and Seek both aim one byte past the three bytes held.
  EXPECT_FALSE(qv::ByteReader(bytes).Skip(4));
  EXPECT_FALSE(qv::ByteReader(bytes).Seek(4));
}

TEST(ByteOrder, OffsetHelpersRefuseFieldsThatDoNotFit) {
  std::array<std::uint8_t, 4> bytes{};
  EXPECT_TRUE(qv::StoreU16BE(bytes, 2, 0xBEEF));
  // A two-byte field at offset 3 would need byte 4 of a four-byte buffer.
  EXPECT_FALSE(qv::StoreU16BE(bytes, 3, 0x1111));
  // offset + 4 wraps around for std::size_t(-1), and the store must still refuse.
  EXPECT_FALSE(qv::StoreU32LE(bytes, std::size_t(-1), 1));
  // Only the first store wrote anything, big-endian: BE EF at bytes 2 and 3.
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0, 0, 0xBE, 0xEF}));
  std::uint16_t value = 0;
  EXPECT_TRUE(qv::LoadU16BE(bytes, 2, value));
  EXPECT_EQ(value, 0xBEEF);
  EXPECT_FALSE(qv::LoadU16LE(bytes, 3, value));
  std::uint32_t wide = 0;
  // A four-byte field at offset 1 needs bytes 1 to 4, one past the end.
  EXPECT_FALSE(qv::LoadU32BE(bytes, 1, wide));
}

TEST(ByteOrder, SampleArraysRoundTripLittleEndianAndRefuseShortBuffers) {
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 0x1234};
  // Six samples take 12 bytes. The 13th byte, 0xEE, must survive, which shows that nothing is
  // written past the samples.
  std::vector<std::uint8_t> bytes(13, 0xEE);
  ASSERT_TRUE(qv::StoreI16LEArray(bytes, samples));
  // In two's complement, -1 is FF FF and -32768 is 00 80, each low byte first.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0x80, 0x34, 0x12, 0xEE}));
  std::vector<std::int16_t> read(6, 5);
  ASSERT_TRUE(qv::LoadI16LEArray(bytes, read));
  EXPECT_EQ(read, samples);

  // Seven samples need 14 bytes but only 13 exist, so the load refuses and every element keeps its
  // 5.
  std::vector<std::int16_t> tooMany(7, 5);
  EXPECT_FALSE(qv::LoadI16LEArray(bytes, tooMany));
  EXPECT_EQ(tooMany, std::vector<std::int16_t>(7, 5));
  const std::vector<std::uint8_t> before = bytes;
  // An 11-byte view is one byte short of 12, and the refusal must not write even a prefix.
  EXPECT_FALSE(qv::StoreI16LEArray(std::span<std::uint8_t>(bytes).first(11), samples));
  EXPECT_EQ(bytes, before);
}
