// The measurement records: channels, version, lift ID, date, lift data and results.
#include <gtest/gtest.h>

#include <limits>

#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLItemChannels.h"
#include "measdata/TMLItemDateTime.h"
#include "measdata/TMLItemIDChars.h"
#include "measdata/TMLItemIndex.h"
#include "measdata/TMLItemLiftInfo.h"
#include "measdata/TMLItemResults.h"
#include "measdata/TMLItemVersion.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;

// Tests decoding of the measurement records: sample channels, version text, lift-ID codes,
// date-time text, lift-info text fields and big-endian results. The fixture loads German UI texts
// and the keyboard layouts before each test. Channel titles are compared as German strings, and
// lift-ID codes are turned into characters through the character set the record selects.
class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
  }
};

// The scale is set after Parse and is kept as a pointer, so the double it points to must outlive
// the returned channel. A null scale makes every value read as 0.
CTMLItemZAcceleration ParsedChannel(std::initializer_list<std::int16_t> samples, const double* scale) {
  CTMLItemZAcceleration channel;
  channel.SetData(qvtest::SampleBytes(samples));
  channel.Parse();
  channel.m_scale = scale;
  return channel;
}

// The distance channel is the only one whose display factor starts at 10. Every channel starts
// with an empty unit label.
TEST_F(Records, ChannelsCarryTitlesColoursAndFactors) {
  const struct {
    CTMLItemChart channel;
    const char* tag;
    std::u16string title;
    std::uint32_t colour;
    double factor;
  } cases[] = {
      {CTMLItemZAcceleration(), "ZAcceleration", u"Z-Beschleunigung", 0xFF0000, 1.0},
      {CTMLItemXAcceleration(), "XAcceleration", u"X-Beschleunigung", 0x0000FF, 1.0},
      {CTMLItemYAcceleration(), "YAcceleration", u"Y-Beschleunigung", 0x40931C, 1.0},
      {CTMLItemVelocity(), "Velocity", u"Geschwindigkeit", 0xFF00FF, 1.0},
      {CTMLItemJerk(), "Jerk", u"Ruck", 0x0DA2F2, 1.0},
      {CTMLItemDistance(), "Distance", u"Distanz", 0x004080, 10.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.channel.m_tag, c.tag);
    EXPECT_EQ(c.channel.GetTitle(), c.title) << c.tag;
    EXPECT_EQ(c.channel.m_colour, c.colour) << c.tag;
    EXPECT_EQ(c.channel.m_displayFactor, c.factor) << c.tag;
    EXPECT_TRUE(c.channel.GetUnitLabel().empty());
  }
}

TEST_F(Records, ChannelValuesAreNegatedAndScaled) {
  const double scale = 0.001;
  const auto channel = ParsedChannel({1000, -250, 0}, &scale);
  // A value is the sample times the scale, negated. 1000 × 0.001 = 1 reads as -1, and -250 × 0.001
  // reads as 0.25.
  EXPECT_DOUBLE_EQ(channel.GetValue(0), -1.0);
  EXPECT_DOUBLE_EQ(channel.GetValue(1), 0.25);
  EXPECT_EQ(channel.GetValue(3), 0.0);  // past the samples
  EXPECT_EQ(channel.GetValue(65535), 0.0);
  const auto unscaled = ParsedChannel({1000}, nullptr);
  EXPECT_EQ(unscaled.GetValue(0), 0.0);
}

TEST_F(Records, EmptyChannelIsValidAndGivesZero) {
  const double scale = 1.0;
  const auto channel = ParsedChannel({}, &scale);
  EXPECT_TRUE(channel.m_valid);
  EXPECT_EQ(channel.SampleCount(), 0u);
  EXPECT_EQ(channel.GetValue(0), 0.0);
}

TEST_F(Records, InvalidChannelGivesNothing) {
  const double scale = 1.0;
  CTMLItemZAcceleration channel;
  // SetData without Parse leaves the channel invalid, so values read as 0 and both range queries
  // fail.
  channel.SetData(qvtest::SampleBytes({5}));
  channel.m_scale = &scale;
  double minimum = 0, maximum = 0;
  EXPECT_EQ(channel.GetValue(0), 0.0);
  EXPECT_FALSE(channel.GetMinMax(0, 1, minimum, maximum));
  EXPECT_FALSE(channel.AutoScale(0, 1));
}

// The minimum starts at 100 and the maximum at -100 before any sample is looked at. So 150, 200
// and 170 give a minimum of 100 (no sample lies below it) and a maximum of 200.
TEST_F(Records, MinMaxStartsAtPlusAndMinusHundred) {
  const double scale = -1.0;  // values equal the raw samples
  const auto channel = ParsedChannel({150, 200, 170}, &scale);
  double minimum = 0, maximum = 0;
  ASSERT_TRUE(channel.GetMinMax(0, 3, minimum, maximum));
  EXPECT_EQ(minimum, 100.0);
  EXPECT_EQ(maximum, 200.0);
  // The range is from the start index up to, but not including, the end index. Indices 0–1 still
  // include 200.
  ASSERT_TRUE(channel.GetMinMax(0, 2, minimum, maximum));  // the count bounds the range
  EXPECT_EQ(maximum, 200.0);
  ASSERT_TRUE(channel.GetMinMax(1, 1, minimum, maximum));  // empty range
  EXPECT_EQ(minimum, 100.0);
  EXPECT_EQ(maximum, -100.0);
  // An end index past the samples is clipped to the sample count.
  ASSERT_TRUE(channel.GetMinMax(0, 1000, minimum, maximum));  // past the samples
  EXPECT_EQ(maximum, 200.0);
}

TEST_F(Records, AutoScaleChoosesAPowerOfTen) {
  const struct {
    std::initializer_list<std::int16_t> samples;
    double scale;
    double factor;
  } cases[] = {
      {{-150, 300}, -1.0, 1.0},  // |300 × 10| reaches 2000 at once
      {{0, 0, 0}, 1.0, 1.0},     // all zero: a usable factor, never 0 or infinity
      {{3, -5}, -0.001, 1e-5},   // 0.003 and -0.005: the minimum stops at f = 10^5
      {{120}, -1.0, 0.1},        // the minimum stays 100 and stops after one step
  };
  for (const auto& c : cases) {
    CTMLItemZAcceleration scaled = ParsedChannel(c.samples, &c.scale);
    ASSERT_TRUE(scaled.AutoScale(0, 100));
    EXPECT_DOUBLE_EQ(scaled.m_displayFactor, c.factor);
  }
  const double scale = 1.0;
  // With no samples, the starting bounds of 100 and -100 alone decide the factor.
  auto empty = ParsedChannel({}, &scale);  // 100 and -100: one step of ten
  ASSERT_TRUE(empty.AutoScale(0, 0));
  EXPECT_DOUBLE_EQ(empty.m_displayFactor, 0.1);
}

TEST_F(Records, SamplesAreReadAndWrittenWithinTheChannel) {
  CTMLItemJerk jerk;
  jerk.SetData(qvtest::SampleBytes({0, 0, 0}));
  // Writing index 3 of a three-sample channel is refused and changes nothing. Reading there gives
  // 0.
  EXPECT_TRUE(jerk.SetSample(2, -7));
  EXPECT_FALSE(jerk.SetSample(3, 1));
  EXPECT_EQ(jerk.GetSample(2), -7);
  EXPECT_EQ(jerk.GetSample(3), 0);
  // Samples are stored as two little-endian bytes each, in the same form as SampleBytes.
  EXPECT_EQ(Bytes(jerk.Data().begin(), jerk.Data().end()), qvtest::SampleBytes({0, 0, -7}));
}

// The number starts after a 'V' at byte 12, and blanks after the 'V' are skipped. Another letter
// at byte 12, no digits, or a record that ends before byte 12 fails.
TEST_F(Records, VersionIsReadFromByteTwelveWithinTheRecord) {
  const struct {
    Bytes data;
    bool valid;
    float number;
  } cases[] = {
      {qvtest::VersionData("1.34"), true, 1.34f},
      {qvtest::VersionData("1.05"), true, 1.05f},
      {qvtest::AsciiBytes("QVR-3 Rev.A V 1.27"), true, 1.27f},  // blanks before the number
      {qvtest::AsciiBytes("QVR-3 Rev.A X1.27\r\n"), false, 0},
      {qvtest::AsciiBytes("QVR-3 Rev.A V"), false, 0},  // nothing after the V
      {qvtest::AsciiBytes("QVR-3 Rev.A "), false, 0},   // ends before byte 12
      {qvtest::AsciiBytes("QVR-3 Rev.A Vx"), false, 0},
      {Bytes{}, false, 0},
  };
  for (const auto& c : cases) {
    CTMLItemVersion version;
    version.SetData(c.data);
    EXPECT_EQ(version.Parse(), c.valid);
    EXPECT_EQ(version.m_valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(version.m_versionNumber, c.number);
    }
  }
}

TEST_F(Records, VersionNumberStopsAtTheRecordsEnd) {
  CTMLItemVersion version;
  Bytes data = qvtest::VersionData("1.34");
  version.SetData(data);
  // With the length cut to 16, only "V1.3" lies inside the record, so the last digit is not read.
  version.m_length = 16;  // "...V1.3" of a longer buffer
  ASSERT_TRUE(version.Parse());
  EXPECT_EQ(version.m_versionNumber, 1.3f);
}

// Each code is turned into a character through the language's character set until a code has no
// character. Language 14 maps 146 to 'A'. Language 15 and 0xFFFFFFFF are outside the table, so
// nothing is decoded, but Parse still succeeds. Empty data fails Parse.
TEST_F(Records, LiftIDIsDecodedUntilTheFirstCodeWithoutCharacter) {
  const struct {
    Bytes codes;
    std::uint32_t charSet;
    std::u16string id;
  } cases[] = {
      {{146, 147, 148}, 1, u"Qß "}, {{146, 147, 0, 146}, 1, u"Qß"},  // third code has no character
      {{146, 146}, 14, u"AA"},      {{146}, 15, u""},                // a language outside the table decodes nothing
      {{146}, 0xFFFFFFFF, u""},
  };
  for (const auto& c : cases) {
    CTMLItemIndex index;
    index.m_charSet = c.charSet;
    index.SetData(c.codes);
    EXPECT_TRUE(index.Parse());
    EXPECT_EQ(index.GetID(), c.id);
  }
  CTMLItemIndex empty;
  empty.SetData(Bytes{});
  EXPECT_FALSE(empty.Parse());
}

TEST_F(Records, ExtendedIDTakesPrecedenceAndIsBounded) {
  CTMLItemIndex index;
  index.m_charSet = 1;
  index.SetData(Bytes{146});
  index.Parse();
  index.ApplyExtendedID(u"PC-ID");
  EXPECT_EQ(index.GetID(), u"PC-ID");
  // A 5000-character extended ID is cut to kMaxExtendedID. Reset then drops it, and GetID falls
  // back to the decoded codes.
  index.SetExtendedID(std::u16string(5000, u'x'));
  EXPECT_EQ(index.m_extendedID.size(), CTMLItemIndex::kMaxExtendedID);
  index.Reset();
  EXPECT_EQ(index.GetID(), u"Q");
}

// The text holds six two-digit numbers: year, month, day, hour, minute and second. A month of 99,
// day 31 in month 2, hour 24, ten digits, letters or an empty text all fail. A blank in place of a
// leading digit is accepted in the last pair. A fresh record that fails keeps a default
// TMLDateTime.
TEST_F(Records, DateTimeNeedsSixNumbersOfAValidDate) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"120315143005", true},
      {"129915143005", false},
      {"120231000000", false},
      {"1203151430", false},
      {"1203151430 5", true},
      {"120315243005", false},
      {"", false},
      {"1203151430xx", false},
  };
  for (const auto& c : cases) {
    CTMLItemDateTime date;
    date.SetData(qvtest::AsciiBytes(c.text));
    EXPECT_EQ(date.Parse(), c.valid) << c.text;
    EXPECT_EQ(date.m_valid, c.valid);
    if (c.valid) {
      EXPECT_EQ(date.m_dateTime, (TMLDateTime{2012, 3, 15, 14, 30, 5}));
    } else {
      EXPECT_EQ(date.m_dateTime, TMLDateTime{}) << c.text;
    }
  }
}

TEST_F(Records, DateTimeKeepsThePreviousDateWhenTheNextIsBad) {
  CTMLItemDateTime date;
  date.SetData(qvtest::AsciiBytes("120315143005"));
  ASSERT_TRUE(date.Parse());
  date.SetData(qvtest::AsciiBytes("129915143005"));
  EXPECT_FALSE(date.Parse());
  // A failed parse leaves the previously decoded value in place.
  EXPECT_EQ(date.m_dateTime, (TMLDateTime{2012, 3, 15, 14, 30, 5}));
}

TEST_F(Records, DateTimeDigitsAreReadWithinTheRecordOnly) {
  CTMLItemDateTime date;
  date.SetData(qvtest::AsciiBytes("120315143005"));
  // Ten bytes hold only five pairs, so the seconds are missing.
  date.m_length = 10;
  EXPECT_FALSE(date.Parse());
}

TEST_F(Records, LiftInfoFieldsRoundTrip) {
  CTMLItemLiftInfo info;
  // The five fields are stored as fixed-width UTF-16 slots. Prepare writes the changed comment
  // back, and the other four fields stay byte-identical.
  info.SetData(qvtest::LiftInfoData(u"F-1", u"Hauptstraße 1", u"12345", u"Köln", u"ok"));
  ASSERT_TRUE(info.Parse());
  EXPECT_EQ(info.GetFactoryNumber(), u"F-1");
  EXPECT_EQ(info.GetStreet(), u"Hauptstraße 1");
  EXPECT_EQ(info.GetPostCode(), u"12345");
  EXPECT_EQ(info.GetTown(), u"Köln");
  EXPECT_EQ(info.GetComment(), u"ok");
  info.SetComment(u"neu");
  ASSERT_TRUE(info.Prepare());
  EXPECT_EQ(Bytes(info.Data().begin(), info.Data().end()),
            qvtest::LiftInfoData(u"F-1", u"Hauptstraße 1", u"12345", u"Köln", u"neu"));
}

TEST_F(Records, LiftInfoShortRecordIsRefusedAndResetMakesItValid) {
  CTMLItemLiftInfo info;
  // The record needs 3124 bytes, so 3123 is refused. Reset makes the record valid and empty, and
  // it clears the text fields.
  info.SetData(Bytes(3123, 0));
  EXPECT_FALSE(info.Parse());
  info.SetTown(u"Ulm");
  info.Reset();
  EXPECT_TRUE(info.m_valid);
  EXPECT_EQ(info.m_length, 0u);
  EXPECT_TRUE(info.GetTown().empty());
}

TEST_F(Records, LiftInfoTextsAreCutToTheirFields) {
  CTMLItemLiftInfo info;
  info.SetFactoryNumber(std::u16string(40, u'1'));
  info.SetPostCode(u"1234567890");
  // The factory-number field holds at most 15 characters and the post-code field at most 9.
  EXPECT_EQ(info.GetFactoryNumber().size(), 15u);
  EXPECT_EQ(info.GetPostCode(), u"123456789");
  // A field without terminator is taken up to its last character but one.
  Bytes data(3124, 0);
  // Puts 16 little-endian UTF-16 'A' characters into the first 32 bytes, leaving no terminator.
  // Only 15 are read, and the next field starts with a zero.
  for (std::size_t i = 0; i < 16; ++i) data[2 * i] = 'A';
  info.SetData(data);
  ASSERT_TRUE(info.Parse());
  EXPECT_EQ(info.GetFactoryNumber(), std::u16string(15, u'A'));
  EXPECT_TRUE(info.GetStreet().empty());
}

// Each byte holds its own offset plus 1, so an expected value such as 0x0708090A shows directly
// which bytes a field occupies.
Bytes ResultsData() {
  Bytes data(61, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 1);
  return data;
}

TEST_F(Records, ResultsAreReadBigEndianInRecordOrder) {
  CTMLItemResults results;
  results.SetData(ResultsData());
  ASSERT_TRUE(results.Parse());
  EXPECT_EQ(results.m_constantSpeedDuration, 0x0102);
  EXPECT_EQ(results.m_creepDuration, 0x0304);
  EXPECT_EQ(results.m_rideDuration, 0x0506);
  EXPECT_EQ(results.m_accelerationPeak, 0x0708090A);
  EXPECT_EQ(results.m_decelerationPeak, 0x0B0C0D0E);
  EXPECT_EQ(results.m_startJerk, 0x0F101112);
  EXPECT_EQ(results.m_stopJerk, 0x13141516);
  EXPECT_EQ(results.m_maxVelocity, 0x1718191A);
  EXPECT_EQ(results.m_creepVelocity, 0x1B1C1D1E);
  EXPECT_EQ(results.m_samplesEvaluated, 0x1F20);
  // The direction is the only single-byte field, at offset 32. The two-byte fields continue right
  // after it.
  EXPECT_EQ(results.m_direction, 0x21);
  EXPECT_EQ(results.m_rideStart, 0x2223);
  EXPECT_EQ(results.m_firstJerkPeak, 0x2425);
  EXPECT_EQ(results.m_accelerationEnd, 0x2627);
  EXPECT_EQ(results.m_constantSpeedStart, 0x2829);
  EXPECT_EQ(results.m_constantSpeedEnd, 0x2A2B);
  EXPECT_EQ(results.m_decelerationStart, 0x2C2D);
  EXPECT_EQ(results.m_decelerationEnd, 0x2E2F);
  EXPECT_EQ(results.m_creepStart, 0x3031);
  EXPECT_EQ(results.m_stopJerkPeak, 0x3233);
  EXPECT_EQ(results.m_creepEnd, 0x3435);
  EXPECT_EQ(results.m_stop, 0x3637);
  EXPECT_EQ(results.m_stopMark, 0x3839);
  EXPECT_EQ(results.m_velocityDivisor, 0x3A3B);
  EXPECT_EQ(results.m_distanceDivisor, 0x3C3D);
}

TEST_F(Records, ResultsEncodeGivesTheSameBytesAndNegativesSurvive) {
  CTMLItemResults results;
  results.SetData(ResultsData());
  ASSERT_TRUE(results.Parse());
  results.m_accelerationPeak = -2;
  results.Encode();
  Bytes expected = ResultsData();
  // Bytes 6–9 hold the acceleration peak, and -2 encodes big-endian as FF FF FF FE.
  for (std::size_t i = 6; i < 10; ++i) expected[i] = i == 9 ? 0xFE : 0xFF;
  EXPECT_EQ(Bytes(results.Data().begin(), results.Data().end()), expected);
  CTMLItemResults again;
  again.SetData(expected);
  again.Parse();
  EXPECT_EQ(again.m_accelerationPeak, -2);
}

TEST_F(Records, ShortResultsSetOnlyTheFieldsTheyHold) {
  CTMLItemResults results;
  results.m_decelerationPeak = 77;
  results.m_distanceDivisor = 9;
  const Bytes full = ResultsData();
  results.SetData(Bytes(61, 0xEE));  // what an earlier, longer record left in the buffer
  // A 10-byte record sets only the first four fields. Fields lying past byte 10 keep the values
  // they held before.
  results.SetData(Bytes(full.begin(), full.begin() + 10));
  ASSERT_TRUE(results.Parse());
  EXPECT_EQ(results.m_rideDuration, 0x0506);
  EXPECT_EQ(results.m_accelerationPeak, 0x0708090A);
  EXPECT_EQ(results.m_decelerationPeak, 77);
  EXPECT_EQ(results.m_distanceDivisor, 9);
  results.m_decelerationPeak = 5;
  results.Encode();  // nothing beyond the record's ten bytes
  EXPECT_EQ(results.m_length, 10u);
  // Encode writes only the record's 10 bytes, so byte 10 still holds the 0xEE left by the earlier
  // SetData.
  EXPECT_EQ(results.m_data[10], 0xEE);
}

TEST_F(Records, IDCharsNeverParse) {
  CTMLItemIDChars chars;
  chars.SetData(Bytes{1, 2, 3});
  // Parse fails even for non-empty data and leaves the record invalid.
  EXPECT_FALSE(chars.Parse());
  EXPECT_FALSE(chars.m_valid);
}

}  // namespace
