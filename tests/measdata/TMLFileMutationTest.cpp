// Drives the reader with many deterministic random mutations of a valid file: every load
// stays within its bounds, a file on disk reads as the same bytes in memory do, and whatever
// was read saves, unchanged, as the bytes it was read from, which read back the same.
#include <gtest/gtest.h>

#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/Random.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::Random;

void Mutate(Bytes& bytes, Random& random) {
  static constexpr std::uint32_t kLengths[] = {0,    1,     2,      61,     1040,       1041,      1102,
                                               3124, 65535, 131070, 131071, 0x7FFFFFFF, 0xFFFFFFFF};
  const std::size_t at = random.Below(bytes.size());
  switch (random.Below(6)) {
    case 0:
      if (!bytes.empty()) bytes[at] ^= static_cast<std::uint8_t>(1u << random.Below(8));
      break;
    case 1:
      if (!bytes.empty()) bytes[at] = static_cast<std::uint8_t>(random.Next());
      break;
    case 2:
      qv::StoreU32LE(bytes, at, kLengths[random.Below(std::size(kLengths))]);
      break;
    case 3:
      bytes.resize(at);
      break;
    case 4:
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), random.Below(2) ? '<' : '>');
      break;
    default: {
      const std::size_t length = random.Below(64);
      if (at + length <= bytes.size())
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
  }
}

// Reads everything a page or the chart would read after a load.
void Use(CTMLFile& file) {
  file.GetTitle();
  for (CTMLItemChart* channel :
       std::initializer_list<CTMLItemChart*>{&file.m_distance, &file.m_jerk, &file.m_velocity, &file.m_xAcceleration,
                                             &file.m_yAcceleration, &file.m_zAcceleration}) {
    double minimum = 0, maximum = 0;
    channel->GetMinMax(0, 70000, minimum, maximum);
    channel->AutoScale(0, 70000);
  }
  file.m_parameters.GetActiveLimitSetName();
  file.m_parameters.GetSerialNumber();
  file.m_parameters.GetCalibrationDate();
  file.m_parameters.UsesDecimalComma();
}

TEST(TMLFileMutation, RandomMutationsOfAValidFile) {
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  qvtest::TempFolder folder;
  const Bytes valid = qvtest::TypicalMeasurement().Data();
  const unsigned masks[] = {kLoadAll, kLoadSavedList, kLoadRecorderList, 0x2FFF};
  Random random(20261214);
  CTMLFile file;  // reused, as the pages reuse theirs
  for (int round = 0; round < 1200; ++round) {
    Bytes bytes = valid;
    const std::size_t mutations = 1 + random.Below(4);
    for (std::size_t i = 0; i < mutations; ++i) Mutate(bytes, random);
    const unsigned mask = masks[round % 4];
    const bool parsed = file.ParseRecords(bytes, mask);
    Use(file);
    if (round % 5 != 0) continue;
    const auto mutated = folder.Path() / "mutated.tml";
    ASSERT_TRUE(qvtest::TmlBuilder().Raw(bytes).WriteTo(mutated));
    CTMLFile loaded;
    ASSERT_EQ(loaded.Load(mutated, mask), parsed) << round;
    const auto first = folder.Path() / "first.tml";
    const auto second = folder.Path() / "second.tml";
    const auto fromDisk = folder.Path() / "from-disk.tml";
    const bool saved = file.Save(first);
    ASSERT_EQ(loaded.Save(fromDisk), saved) << round;
    if (!saved) continue;
    ASSERT_EQ(qv::ReadWholeFile(first, 1u << 24), qv::ReadWholeFile(fromDisk, 1u << 24)) << round;
    ASSERT_EQ(qv::ReadWholeFile(first, 1u << 24), bytes) << round;  // nothing was changed
    if (round % 20 != 0) continue;
    CTMLFile reread;
    ASSERT_EQ(reread.Load(first, kLoadAll), parsed) << round;  // a broken end is kept as it was
    ASSERT_TRUE(reread.Save(second)) << round;
    ASSERT_EQ(qv::ReadWholeFile(first, 1u << 24), qv::ReadWholeFile(second, 1u << 24)) << round;
  }
}

}  // namespace
