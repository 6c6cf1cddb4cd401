// The language container's data format: the configuration record byte for byte in its layout,
// records that are not whole refused, language names that are safe as folder names, and the
// string table's blocks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/ByteWriter.h"
#include "platform/MuiResources.h"

namespace {

// Fills each list and both 16-byte checksums with distinct values, so every field lands on its own
// bytes and a misplaced one shows in the byte comparison; the language name stays empty.
platform::MuiConfig MainConfig() {
  platform::MuiConfig config;
  config.fileType = platform::kMuiFileTypeMain;
  config.fallbackLocation = platform::kMuiFallbackExternal;
  for (std::uint8_t index = 0; index < 16; ++index) {
    config.serviceChecksum[index] = static_cast<std::uint8_t>(0xA0 + index);
    config.checksum[index] = static_cast<std::uint8_t>(0xB0 + index);
  }
  config.mainTypeNames = {u"MUI"};
  config.mainTypeIds = {24};
  config.satelliteTypeNames = {u"MUI"};
  config.satelliteTypeIds = {6};
  config.ultimateFallback = u"en-US";
  return config;
}

// Stores each code unit as two little-endian bytes from `offset` on and adds no terminator, so the
// callers build their strings with an explicit length to keep the embedded zero units.
void PutUtf16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::u16string_view text) {
  for (char16_t unit : text) {
    qv::StoreU16LE(bytes, offset, unit);
    offset += 2;
  }
}

TEST(MuiResources, MainFileRecordHasItsLayoutByteForByte) {
  // The record is 200 bytes: with each list on an 8-byte border the lists run 136+10 to 152, 152+4
  // to 160, 160+10 to 176, 176+4 to 184, and the fallback's 12 bytes end at 196, which the border
  // rounds up to 200; the gaps stay zero.
  std::vector<std::uint8_t> expected(200, 0);
  qv::StoreU32LE(expected, 0, 0xFECDFECD);
  qv::StoreU32LE(expected, 4, 200);
  qv::StoreU32LE(expected, 8, 0x10000);
  qv::StoreU32LE(expected, 16, 0x21);
  qv::StoreU32LE(expected, 20, 0);
  qv::StoreU32LE(expected, 24, 2);
  for (std::size_t index = 0; index < 16; ++index) {
    expected[28 + index] = static_cast<std::uint8_t>(0xA0 + index);
    expected[44 + index] = static_cast<std::uint8_t>(0xB0 + index);
  }
  // Offset and size of: main type names, main type ids, satellite type names, satellite type
  // ids, language name, ultimate fallback; each list on an 8-byte border.
  const std::uint32_t lists[6][2] = {{136, 10}, {152, 4}, {160, 10}, {176, 4}, {0, 0}, {184, 12}};
  // The table fills the twelve words from 84 to 132, offset first and size second for each list;
  // the empty language name is {0, 0}.
  for (std::size_t index = 0; index < 6; ++index) {
    qv::StoreU32LE(expected, 84 + 8 * index, lists[index][0]);
    qv::StoreU32LE(expected, 88 + 8 * index, lists[index][1]);
  }
  // Each type-name list ends with an empty name, hence the two zero units after "MUI".
  PutUtf16(expected, 136, std::u16string(u"MUI\0\0", 5));
  qv::StoreU32LE(expected, 152, 24);
  PutUtf16(expected, 160, std::u16string(u"MUI\0\0", 5));
  qv::StoreU32LE(expected, 176, 6);
  PutUtf16(expected, 184, std::u16string(u"en-US\0", 6));

  EXPECT_EQ(platform::WriteMuiConfig(MainConfig()), expected);
  EXPECT_EQ(platform::ReadMuiConfig(expected), MainConfig());
}

TEST(MuiResources, SatelliteRecordReadsBackWhole) {
  platform::MuiConfig satellite = MainConfig();
  satellite.fileType = platform::kMuiFileTypeSatellite;
  satellite.languageName = u"de-DE";
  satellite.ultimateFallback.clear();
  // The satellite's "de-DE" and its terminator take the 12 bytes the fallback took in the main
  // record, so the size stays 200.
  const std::vector<std::uint8_t> bytes = platform::WriteMuiConfig(satellite);
  EXPECT_EQ(bytes.size(), 200u);
  EXPECT_EQ(platform::ReadMuiConfig(bytes), satellite);
}

TEST(MuiResources, RefusesRecordsThatAreNotWhole) {
  const std::vector<std::uint8_t> good = platform::WriteMuiConfig(MainConfig());
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  // Each case overwrites one little-endian word of a good record: 84 is the main type names'
  // offset, 88 their size, 96 the main ids' size, 128 the fallback's size; 131 is one byte short
  // of the 132-byte header, and a fallback of 10 bytes loses its zero terminator.
  const Case cases[] = {
      {"signature", 0, 0xFECDFECE},
      {"version", 8, 0x20000},
      {"size beyond the bytes", 4, 201},
      {"size short of the header", 4, 131},
      {"list beyond the record", 84, 196},
      {"list before the lists", 84, 120},
      {"odd-sized name", 128, 11},
      {"id list not in whole ids", 96, 3},
      {"type names without their closing empty name", 88, 8},
      {"name without its terminator", 128, 10},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    qv::StoreU32LE(bytes, c.offset, c.value);
    EXPECT_FALSE(platform::ReadMuiConfig(bytes)) << c.what;
  }
  // A buffer of 131 bytes cannot hold the header, whatever its size field says.
  EXPECT_FALSE(platform::ReadMuiConfig(std::span(good).first(131))) << "cut short";
  EXPECT_TRUE(platform::ReadMuiConfig(good));
}

TEST(MuiResources, LanguageNamesAreSafeAsFolderNames) {
  for (const std::u16string_view name : {u"en-US", u"de", u"zh-Hant-TW", u"x"}) EXPECT_TRUE(platform::IsLanguageName(name)) << "good";
  for (const std::u16string_view name : {u"", u"..", u"../en-US", u"en/US", u"en_US.UTF-8", u"en US", u"C.UTF-8"})
    EXPECT_FALSE(platform::IsLanguageName(name));
  EXPECT_TRUE(platform::IsLanguageName(std::u16string(85, u'a')));
  EXPECT_FALSE(platform::IsLanguageName(std::u16string(86, u'a')));
}

TEST(MuiResources, StringTableKeepsSixteenStringsPerBlock) {
  const std::map<unsigned, std::u16string> strings = {{169, u"Firmware"}, {175, u"Übertrage"}, {300, u"3D"}};
  // Blocks hold ids in runs of 16 and are keyed by id / 16 + 1: 169 / 16 = 10 gives block 11 and
  // 300 / 16 = 18 gives block 19; ids without a string get no block of their own.
  const auto blocks = platform::WriteStringBlocks(strings);
  ASSERT_TRUE(blocks);
  ASSERT_EQ(blocks->size(), 2u);
  ASSERT_EQ(blocks->count(11), 1u);  // ids 160 to 175
  ASSERT_EQ(blocks->count(19), 1u);  // ids 288 to 303
  const std::vector<std::uint8_t>& block = blocks->at(11);
  // Sixteen 2-byte length units, one per id, then the texts without terminators: 8 units for
  // "Firmware" and 9 for "Übertrage", so 32 + 34 = 66 bytes.
  EXPECT_EQ(block.size(), 2u * 16 + 2u * (8 + 9));
  EXPECT_EQ(platform::ReadStringFromBlock(block, 169), u"Firmware");
  EXPECT_EQ(platform::ReadStringFromBlock(block, 175), u"Übertrage");
  EXPECT_EQ(platform::ReadStringFromBlock(block, 170), u"") << "missing";
  EXPECT_EQ(platform::ReadStringFromBlock(blocks->at(19), 300), u"3D");
  EXPECT_FALSE(platform::ReadStringFromBlock(std::span(block).first(block.size() - 1), 175)) << "cut short";
  // Twenty bytes end right after id 169's length unit, the tenth, so its length is readable but
  // its text is not.
  EXPECT_FALSE(platform::ReadStringFromBlock(std::span(block).first(20), 169)) << "cut before its text";

  // A string of 0x10000 units is one more than a 16-bit length unit can count, so writing fails.
  EXPECT_FALSE(platform::WriteStringBlocks({{169, std::u16string(0x10000, u'x')}}));
  // A type given by name keeps its name in the symbol, a numeric type its number.
  EXPECT_EQ(platform::ResourceSymbol(platform::kMuiTypeName, 1), "qvres_MUI_1");
  EXPECT_EQ(platform::ResourceSymbol(platform::kResourceTypeString, 11), "qvres_6_11");
}

}  // namespace
