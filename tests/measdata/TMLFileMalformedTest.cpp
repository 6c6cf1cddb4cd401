// Malformed measurement files: each is refused or read within its bounds, nothing is written,
// and what the file's numbers index stays inside its tables.
#include <gtest/gtest.h>

#include <functional>

#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::ParameterRecordBuilder;
using qvtest::TmlBuilder;

// A valid two-sample record put in front of the malformed bytes, so a check can show what was read
// before the fault survives it.
TmlBuilder Jerk() { return TmlBuilder().Record("Jerk", qvtest::SampleBytes({1, 2})); }

// A record length as four little-endian bytes, for example 2 becomes 02 00 00 00, for headers
// built by hand.
Bytes LengthBytes(std::uint32_t length) {
  qv::ByteWriter writer;
  writer.U32LE(length);
  return writer.Take();
}

// A minimal file around a parameter block, holding a set name and one Z sample, so that names and
// scale pointers have something to resolve against.
TmlBuilder WithParameters(const ParameterRecordBuilder& block, const char* version = "1.34") {
  return TmlBuilder()
      .Record("Version", qvtest::VersionData(version))
      .Record("ID_Index", Bytes{146, 147})
      .Record("Parameters", block.Build())
      .Record("ActGWSName", qvtest::Utf16Bytes(u"Name"))
      .Record("ZAcceleration", qvtest::SampleBytes({5}));
}

// loads is the expected return of Load; check runs after the load and may be null.
struct Case {
  const char* name;
  TmlBuilder file;
  bool loads;
  std::function<void(const CTMLFile&)> check;
};

std::vector<Case> Cases() {
  // The tag lengths sit on both sides of two bounds: the cases show that unknown tags of up to 259
  // characters are skipped, while one of 260 stops the load.
  const std::string tag79(79, 'T');
  const std::string tag80(80, 'T');
  const std::string tag259(259, 'T');
  const std::string tag260(260, 'T');
  return {
      {"ends inside the length", Jerk().Raw("<\x01\x02"), false,
       [](const CTMLFile& f) { EXPECT_TRUE(f.m_jerk.m_valid); }},
      {"lone '<' at the end", Jerk().Raw("<"), false, nullptr},
      {"ends inside the tag", Jerk().Raw("<").Raw(LengthBytes(2)).Raw("Veloc"), false,
       [](const CTMLFile& f) { EXPECT_TRUE(f.m_jerk.m_valid); }},
      {"tag of 260 characters", TmlBuilder().Header(tag260, 0).Raw(Jerk().Data()), false,
       [](const CTMLFile& f) { EXPECT_FALSE(f.m_jerk.m_valid); }},
      {"unknown tags of 79, 80 and 259 characters are skipped",
       TmlBuilder().Record(tag79, "abc").Record(tag80, "de").Record(tag259, "f").Raw(Jerk().Data()), true,
       [](const CTMLFile& f) { EXPECT_TRUE(f.m_jerk.m_valid); }},
      {"known record longer than its buffer", TmlBuilder().Record("Jerk", Bytes(CTMLItem::kBufferSize + 2, 1)), false,
       [](const CTMLFile& f) { EXPECT_FALSE(f.m_jerk.m_valid); }},
      {"record of the whole buffer", TmlBuilder().Record("Jerk", Bytes(CTMLItem::kBufferSize, 1)), true,
       [](const CTMLFile& f) { EXPECT_EQ(f.m_jerk.SampleCount(), CTMLItem::kBufferSize / 2); }},
      {"length of 4 GiB", TmlBuilder().Header("Jerk", 0xFFFFFFFF).Raw("xy"), false, nullptr},
      {"record cut short", Jerk().Header("Velocity", 10).Raw(qvtest::SampleBytes({1, 2})), false,
       [](const CTMLFile& f) {
         // The record read before the one that is cut short stays valid; the record that is cut
         // short does not.
         EXPECT_TRUE(f.m_jerk.m_valid);
         EXPECT_FALSE(f.m_velocity.m_valid);
       }},
      {"unknown record longer than a buffer is skipped",
       TmlBuilder().Record("Unknown", Bytes(CTMLItem::kBufferSize + 100, 7)).Raw(Jerk().Data()), true,
       [](const CTMLFile& f) { EXPECT_TRUE(f.m_jerk.m_valid); }},
      {"unknown record cut short", Jerk().Header("Unknown", 1000).Raw("abc"), false, nullptr},
      {"results announcing more than the file holds", Jerk().Header("Results", 1000).Raw("abc"), false, nullptr},
      {"sibling longer than a buffer", TmlBuilder().Record("ExtendedID", Bytes(CTMLItem::kBufferSize + 2, 'a')), false,
       nullptr},
      {"sibling cut short", TmlBuilder().Header("ActGWSName", 100).Raw("ab"), false, nullptr},
      {"huge extended ID is cut to its field", TmlBuilder().Record("ExtendedID", Bytes(CTMLItem::kBufferSize, 'a')),
       true, [](const CTMLFile& f) { EXPECT_EQ(f.m_index.GetID().size(), CTMLItemIndex::kMaxExtendedID); }},
      {"odd sibling length drops the last byte", TmlBuilder().Record("ExtendedID", Bytes{'a', 0, 'b', 0, 'c'}), true,
       [](const CTMLFile& f) { EXPECT_EQ(f.m_index.GetID(), u"ab"); }},
      {"huge set name is cut to its field",
       WithParameters(ParameterRecordBuilder().Typical()).Record("ActGWSName", Bytes(CTMLItem::kBufferSize, 'n')), true,
       [](const CTMLFile& f) {
         // Both the active set name and the name read from the file are capped at the field's
         // length.
         EXPECT_EQ(f.m_parameters.GetActiveLimitSetName().size(), GWSDEF::kMaxNameLength);
         EXPECT_EQ(f.m_parameters.m_actGWSNameRead.size(), GWSDEF::kMaxNameLength);
       }},
      {"set count beyond the slots", WithParameters(ParameterRecordBuilder().Typical().U8(789, 200)), true,
       [](const CTMLFile& f) {
         EXPECT_TRUE(f.m_parameters.m_valid);
         EXPECT_EQ(f.m_parameters.m_limitSetCount, 200);
         // The count of 200 is kept as read, yet the Z scale still points inside m_scales at the
         // selected unit.
         EXPECT_EQ(f.m_zAcceleration.m_scale, &f.m_parameters.m_scales[f.m_parameters.m_accelerationUnit]);
       }},
      {"language count beyond the list", WithParameters(ParameterRecordBuilder().Typical().U8(966, 45)), true,
       [](const CTMLFile& f) {
         EXPECT_TRUE(f.m_parameters.m_valid);
         EXPECT_EQ(f.m_parameters.m_languageCount, 45);
       }},
      {"recorder language beyond the tables", WithParameters(ParameterRecordBuilder().Typical().U8(1008, 200)), true,
       [](const CTMLFile& f) {
         EXPECT_TRUE(f.m_parameters.m_valid);
         // A language beyond the tables leaves the ID and the active name empty, but the separate
         // set name record is still read.
         EXPECT_TRUE(f.m_index.GetID().empty());
         EXPECT_TRUE(f.m_parameters.GetActiveLimitSetName().empty());
         EXPECT_EQ(f.m_parameters.m_actGWSNameRead, u"Name");
       }},
      {"active set beyond the slots", WithParameters(ParameterRecordBuilder().Typical().U8(1003, 99)), true,
       [](const CTMLFile& f) { EXPECT_TRUE(f.m_parameters.GetActiveLimitSetName().empty()); }},
      {"unit selections out of range",
       WithParameters(ParameterRecordBuilder().Typical().U8(1004, 9).U8(1005, 77).U8(1006, 5)), true,
       [](const CTMLFile& f) {
         // Out-of-range unit selections fall back to these fixed scale slots, and Z then shows the
         // m/s² label.
         EXPECT_EQ(f.m_zAcceleration.m_scale, &f.m_parameters.m_scales[0]);
         EXPECT_EQ(f.m_velocity.m_scale, &f.m_parameters.m_scales[15]);
         EXPECT_EQ(f.m_distance.m_scale, &f.m_parameters.m_scales[19]);
         EXPECT_EQ(f.m_jerk.m_scale, &f.m_parameters.m_scales[17]);
         EXPECT_EQ(f.m_zAcceleration.GetUnitLabel(), u"m/s²");
       }},
      {"old layout with more sets than it carries", WithParameters(ParameterRecordBuilder(1041).U8(869, 33), "1.05"), true,
       [](const CTMLFile& f) {
         EXPECT_TRUE(f.m_parameters.m_valid);
         // With the old layout the set count is clamped to the slots the file holds.
         EXPECT_EQ(f.m_parameters.m_limitSetCount, CTMLItemParameters::kLimitSetSlots);
       }},
      {"version without a number", TmlBuilder().Record("Version", "QVR-3 Rev.A V\r\n"), true,
       [](const CTMLFile& f) { EXPECT_FALSE(f.m_version.m_valid); }},
      {"date digits beyond the record", TmlBuilder().Record("DateTime", "1203").Record("Jerk", "15143005"), true,
       [](const CTMLFile& f) { EXPECT_FALSE(f.m_dateTime.m_valid); }},
      {"trailing bytes after the last record", Jerk().Raw("garbage<<<"), true,
       [](const CTMLFile& f) { EXPECT_TRUE(f.m_jerk.m_valid); }},
  };
}

TEST(TMLFileMalformed, EachIsRefusedOrReadWithinItsBounds) {
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  // Each case gets its own folder, so the count of directory entries below covers only that case's
  // file.
  for (Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    qvtest::TempFolder folder;
    const auto path = folder.Path() / "bad.tml";
    ASSERT_TRUE(c.file.WriteTo(path));
    CTMLFile file;
    EXPECT_EQ(file.Load(path, kLoadAll), c.loads);
    // The path is stored even when the load is refused.
    EXPECT_EQ(file.m_path, path);
    if (c.check) c.check(file);
    // GetTitle runs on every file, loaded or not, with its result unused, so it must cope with
    // whatever partial state the load left.
    file.GetTitle();
    // The file on disk must be unchanged after the load.
    EXPECT_EQ(qv::ReadWholeFile(path, 1u << 24), c.file.Data());
    // Exactly one entry may remain in the folder, so the load created no extra file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
              1);
  }
}

}  // namespace
