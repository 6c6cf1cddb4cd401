// The recorder parameter copy: its construction and the limit-set file "swglear.dat".
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "recorder/QVInternStruct.h"
#include "tests/recorder/ScopedDataRoot.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Three unit bytes, then 16 slots of 44 bytes, 11 limits of 4 bytes each: 3 + 16 × 44 = 707, where
// the names begin.
constexpr std::size_t kUnitsSize = 3;
constexpr std::size_t kSetLimitsSize = 44;
constexpr std::size_t kNamesOffset = 707;
// Each name takes 200 bytes, 100 UTF-16 units; the 48707-byte file holds 48000 / 200 = 240 of them
// after the limits.
constexpr std::size_t kNameSize = 200;

// For example slot 0, limit 4 lies at 3 + 0 + 16 = 19.
std::size_t LimitOffset(std::size_t slot, std::size_t limit) { return kUnitsSize + slot * kSetLimitsSize + 4 * limit; }
// Names run by language, 16 slots each: language 3, slot 6 lies at 707 + 54 × 200 = 11507.
std::size_t NameOffset(std::size_t language, std::size_t slot) { return kNamesOffset + (language * 16 + slot) * kNameSize; }

std::u16string NameAt(const Bytes& file, std::size_t offset) {
  std::u16string name;
  qv::ByteReader reader(std::span<const std::uint8_t>(file).subspan(offset, kNameSize));
  reader.Utf16LE(kNameSize / 2, name);
  // Everything from the first NUL on is dropped, so shorter names compare without their padding.
  return name.substr(0, name.find(u'\0'));
}

class LimitSetFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The German texts are loaded, so the factory set names checked below are the German ones.
    qv::LoadGermanUITexts(g_UIText);
    std::filesystem::create_directories(Folder());
    intern = std::make_unique<CQVInternStruct>();
  }
  std::filesystem::path Folder() const { return qv::UserDefinitionFolder(); }
  // Only the lower-case name is read here; the case tests look for the upper-case file themselves.
  Bytes File() const { return qv::ReadWholeFile(Folder() / "swglear.dat", 1 << 20).value_or(Bytes{}); }

  qvtest::ScopedDataRoot root;
  std::unique_ptr<CQVInternStruct> intern;
};

TEST_F(LimitSetFileTest, TheCopyStartsWithFactoryDefaultsAndNoImages) {
  EXPECT_EQ(intern->m_length, 1102u);
  EXPECT_TRUE(intern->m_valid);
  EXPECT_EQ(intern->m_limitSetCount, 6);
  EXPECT_EQ(intern->m_limitSets[0].number, 149);
  EXPECT_EQ(intern->m_images.size(), 256u);
  EXPECT_EQ(intern->m_imagesInUse, 0);
  EXPECT_TRUE(intern->m_imageVersions.empty());
}

TEST_F(LimitSetFileTest, WritesUnitsLowHalvesOfTheLimitsAndEveryNameAtTheirPlaces) {
  intern->m_accelerationUnit = 3;
  intern->m_velocityUnit = 1;
  intern->m_jerkUnit = 1;
  intern->m_limitSets[6].names[3] = u"Mein Satz & Co";
  // Each limit field holds only 4 bytes, so the file gets the low half of the double's bit
  // pattern.
  intern->m_limitSets[0].limits[4] = 0.6;
  ASSERT_TRUE(intern->WriteLimitSetFile(false));

  const Bytes file = File();
  // The full 707 + 48000 bytes are written, whatever the copy holds.
  ASSERT_EQ(file.size(), 48707u);
  EXPECT_EQ((Bytes{file[0], file[1], file[2]}), (Bytes{3, 1, 1}));
  std::uint32_t low = 0;
  ASSERT_TRUE(qv::LoadU32LE(file, LimitOffset(0, 4), low));
  // The low 32 bits of 0.6's bit pattern, not a value converted from it.
  EXPECT_EQ(low, static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(0.6)));
  EXPECT_EQ(NameAt(file, NameOffset(3, 6)), u"Mein Satz & Co");
  // The name's last byte stays zero, as padding to its 200-byte field.
  EXPECT_EQ(file[NameOffset(3, 6) + kNameSize - 1], 0);
}

TEST_F(LimitSetFileTest, FactorySetsAreWrittenWithTheirStandardNamesInEveryLanguage) {
  // The writing below puts back the standard names of the six factory sets, in the file and in the
  // copy.
  for (auto& name : intern->m_limitSets[0].names) name = u"Umbenannt";
  ASSERT_TRUE(intern->WriteLimitSetFile(false));
  const Bytes file = File();
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    EXPECT_EQ(NameAt(file, NameOffset(language, 0)), u"Seilaufzug, eine Geschwindigkeit") << language;
    EXPECT_EQ(NameAt(file, NameOffset(language, 5)), u"Hydraulikaufzug, frequenzgeregelt") << language;
  }
  // The copy itself now holds the standard name again.
  EXPECT_EQ(intern->m_limitSets[0].names[7], u"Seilaufzug, eine Geschwindigkeit");
}

// As the parameter write leaves it: the file written from the copy without a recompute, then
// read back into the same copy.
TEST_F(LimitSetFileTest, AFileWrittenAndReadBackLeavesEveryLimitAndNameAsItWas) {
  intern->m_limitSets[7].names[2] = u"Frachtaufzug";
  ASSERT_TRUE(intern->WriteLimitSetFile(false));
  // Taken after the write, since the write may itself change names in the copy.
  const auto written = intern->m_limitSets;
  intern->m_limitSets[7].names[2] = u"anders";
  ASSERT_TRUE(intern->ReadLimitSetFile());
  for (std::size_t slot = 0; slot < 16; ++slot) {
    for (std::size_t k = 0; k < 11; ++k) {
      // Compared bit for bit, so a limit rebuilt from its low half alone would show a difference.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(intern->m_limitSets[slot].limits[k]),
                std::bit_cast<std::uint64_t>(written[slot].limits[k]))
          << "slot " << slot << ", limit " << k;
    }
    EXPECT_EQ(intern->m_limitSets[slot].names, written[slot].names);
  }
}

// One limit of the factory sets is written as `written` (its raw value stays the factory one)
// and read into a copy that holds `before` there. 0.6 m/s² is the raw value 792 and 5.0 s of
// creep the raw value 250 (at 50 samples a second).
struct ReadLimitCase {
  const char* what;
  std::size_t slot;
  std::size_t k;
  double written;
  double before;
  std::optional<double> expected;  // nothing: the limit its raw value gives
};

TEST_F(LimitSetFileTest, ReadingRebuildsALimitFromItsRawValueOnlyWhereTheTwoDisagree) {
  const ReadLimitCase cases[] = {
      {"in use, whole again", 0, 3, 0.6, 0.6, 0.6},
      {"in use, over another high half", 0, 3, 0.6, 123.0, std::nullopt},
      {"in use, rounding to another raw value", 0, 3, 0.7, 0.7, std::nullopt},
      {"not in use and not set", 0, 1, GWSDEF::kNotSet, GWSDEF::kNotSet, GWSDEF::kNotSet},
      {"not in use, with a value", 0, 1, 2.5, 2.5, 2.5},
      {"in use but not set", 1, 4, GWSDEF::kNotSet, GWSDEF::kNotSet, GWSDEF::kNotSet},
      {"creep duration, whole again", 1, 0, 5.0, 5.0, 5.0},
      {"creep duration, rounding to another raw value", 1, 0, 4.0, 4.0, 5.0},
  };
  for (const ReadLimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto writer = std::make_unique<CQVInternStruct>();
    writer->m_limitSets[c.slot].limits[c.k] = c.written;
    ASSERT_TRUE(writer->WriteLimitSetFile(false));
    auto reader = std::make_unique<CQVInternStruct>();
    reader->m_limitSets[c.slot].limits[c.k] = c.before;

    ASSERT_TRUE(reader->ReadLimitSetFile());
    // A case without an expected value expects the limit rebuilt from the raw value 792 and the
    // copy's acceleration scale.
    const double expected = c.expected ? *c.expected : 792 * *reader->GetAccelerationScaleOf(0);
    EXPECT_EQ(reader->m_limitSets[c.slot].limits[c.k], expected);
    // A fresh copy gives the factory raw values that every case was written with.
    const GWSDEF factory = CQVInternStruct().m_limitSets[c.slot];
    // The recompute has to leave the raw limits and the creep raw value at the factory ones,
    // whatever the read rebuilt.
    reader->ComputeThresholds(false);
    EXPECT_EQ(reader->m_limitSets[c.slot].rawLimits, factory.rawLimits) << "a recompute keeps what the recorder compares";
    EXPECT_EQ(reader->m_limitSets[c.slot].creepDurationRaw, factory.creepDurationRaw);
  }
}

TEST_F(LimitSetFileTest, TheCreepDurationKeepsItsFractionOfASecond) {
  intern->m_sampleRate = 50;
  intern->m_limitSets[0].creepDurationRaw = 249;
  // Passing true recomputes the limits from the raw values: 249 / 50 = 4.98 s, not rounded to
  // whole seconds.
  ASSERT_TRUE(intern->WriteLimitSetFile(true));
  EXPECT_DOUBLE_EQ(intern->m_limitSets[0].limits[0], 4.98);
}

TEST_F(LimitSetFileTest, UnitBytesGoToTheFileUnitsNotTheSelections) {
  Bytes file(CQVInternStruct::kLimitSetFileSize, 0);
  file[0] = 3;  // acceleration
  file[1] = 1;  // velocity
  file[2] = 0;  // jerk
  ASSERT_TRUE(qv::SaveFileAtomic(Folder() / "swglear.dat", file));
  ASSERT_TRUE(intern->ReadLimitSetFile());
  // The units are stored as jerk, acceleration and velocity: file bytes 3, 1, 0 give 0, 3, 1.
  EXPECT_EQ(intern->m_limitFileUnits, (std::array<std::uint8_t, 3>{0, 3, 1}));
  EXPECT_EQ(intern->m_accelerationUnit, 0);
  EXPECT_EQ(intern->m_velocityUnit, 0);
}

// 100 bytes: the unit bytes and the first 24 limit fields (slots 0 and 1, and limits 0 and 1
// of slot 2), all zero; the 25th field is cut short.
TEST_F(LimitSetFileTest, AShortFileChangesOnlyTheUnitsAndTheLimitFieldsItHolds) {
  // The copy's limits are saved to tell which fields the short file changed.
  const auto before = intern->m_limitSets;
  // After the 3 unit bytes, 97 bytes are left: 24 whole 4-byte fields and one byte of the 25th.
  Bytes file(100, 0);
  file[0] = 2;
  ASSERT_TRUE(qv::SaveFileAtomic(Folder() / "swglear.dat", file));
  ASSERT_TRUE(intern->ReadLimitSetFile());
  EXPECT_EQ(intern->m_limitFileUnits[1], 2);
  for (std::size_t slot = 0; slot < 16; ++slot) {
    for (std::size_t k = 0; k < 11; ++k) {
      const std::uint64_t bits = std::bit_cast<std::uint64_t>(before[slot].limits[k]);
      const bool inFile = slot * 11 + k < 24;
      // Fields the file holds get its zero low halves under their old high halves; the rest keep
      // every bit.
      const std::uint64_t expected = inFile ? bits & 0xFFFFFFFF00000000u : bits;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(intern->m_limitSets[slot].limits[k]), expected)
          << "slot " << slot << ", limit " << k;
    }
    EXPECT_EQ(intern->m_limitSets[slot].names, before[slot].names);
  }
  // Reading a short file neither lengthens nor rewrites it.
  EXPECT_EQ(File().size(), 100u);
}

TEST_F(LimitSetFileTest, AMissingFileIsCreatedFromTheCopy) {
  // With no file in the folder, the read writes one from the copy and succeeds.
  ASSERT_TRUE(intern->ReadLimitSetFile());
  EXPECT_EQ(File().size(), 48707u);
  std::filesystem::remove_all(Folder());
  // With the folder gone, no file can be made, and the read fails.
  EXPECT_FALSE(intern->ReadLimitSetFile());
}

TEST_F(LimitSetFileTest, OfTwoNamesDifferingInCaseTheNewerIsReadAndTheOlderGoesWithTheNextWrite) {
  Bytes ours(CQVInternStruct::kLimitSetFileSize, 0);
  Bytes recorders = ours;
  recorders[1] = 1;
  ASSERT_TRUE(qv::SaveFileAtomic(Folder() / "swglear.dat", ours));
  ASSERT_TRUE(qv::SaveFileAtomic(Folder() / "SWGLEAR.DAT", recorders));
  const auto now = std::filesystem::file_time_type::clock::now();
  // The lower-case file is an hour older, so the upper-case one, with its unit byte 1, is the one
  // read.
  std::filesystem::last_write_time(Folder() / "swglear.dat", now - std::chrono::hours(1));
  std::filesystem::last_write_time(Folder() / "SWGLEAR.DAT", now);

  ASSERT_TRUE(intern->ReadLimitSetFile());
  EXPECT_EQ(intern->m_limitFileUnits[2], 1);
  ASSERT_TRUE(intern->WriteLimitSetFile(false));
  EXPECT_TRUE(std::filesystem::exists(Folder() / "SWGLEAR.DAT"));
  // After the write, only the upper-case file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), std::filesystem::directory_iterator()), 1)
      << "every file of the folder goes to the recorder, where the names are one";
}

TEST_F(LimitSetFileTest, AFileThatIsThereButCannotBeOpenedIsNotReplaced) {
  // A link to itself stands for any file that exists and cannot be read.
  std::filesystem::create_symlink("swglear.dat", Folder() / "swglear.dat");
  EXPECT_FALSE(intern->ReadLimitSetFile());
  // The read must fail and leave the link where it was, not write a new file over it.
  EXPECT_TRUE(std::filesystem::is_symlink(Folder() / "swglear.dat"));
}

TEST_F(LimitSetFileTest, TheRecordersUpperCaseFileIsFoundAndRewrittenInPlace) {
  Bytes file(CQVInternStruct::kLimitSetFileSize, 0);
  file[1] = 1;
  ASSERT_TRUE(qv::SaveFileAtomic(Folder() / "SWGLEAR.DAT", file));
  ASSERT_TRUE(intern->ReadLimitSetFile());
  EXPECT_EQ(intern->m_limitFileUnits[2], 1);
  ASSERT_TRUE(intern->WriteLimitSetFile(false));
  // The write goes to the upper-case file it read, and no lower-case file is made beside it.
  EXPECT_FALSE(std::filesystem::exists(Folder() / "swglear.dat"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
