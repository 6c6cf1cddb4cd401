// The number texts must not follow the process locale: under a German locale printf and
// streams would write "1,50". These run with setlocale(LC_ALL, "de_DE.UTF-8") in force.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "base/Numbers.h"

namespace {

class GermanLocale : public ::testing::Test {
 protected:
  // Switches the whole process to German and proves it: snprintf must write "1,5". Machines
  // without the locale skip the test.
  void SetUp() override {
    // setlocale with a null name only queries the locale. Its result is copied into a string
    // because a later setlocale call may overwrite the buffer it points at.
    m_previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the German locale must really be in force for these tests to mean anything";
  }
  // Restores the locale so that later tests in the process do not run under German rules.
  void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

 private:
  std::string m_previous;
};

TEST_F(GermanLocale, FixedDecimalsMatchTheCLocale) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1.34, 2, "1.34"}, {0.125, 2, "0.12"}, {0.375, 2, "0.38"}, {-2.5, 1, "-2.5"}, {1e6, 0, "1000000"},
      {3.14159, 6, "3.141590"}, {-0.004, 2, "-0.00"}, {123.456, 3, "123.456"},
  };
  for (const Case& c : cases) {
    // 0.125 and 0.375 are exact in binary and lie halfway. They must round like the C library
    // does: to 0.12 and 0.38, the even last digit.
    EXPECT_EQ(qv::FormatFixed(c.value, c.decimals), c.expected) << c.value;
    char reference[64];
    // For the reference only, LC_NUMERIC goes to C. It is switched back to German right away, so
    // the next FormatFixed again runs under the comma locale.
    std::setlocale(LC_NUMERIC, "C");
    std::snprintf(reference, sizeof reference, "%.*f", c.decimals, c.value);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(qv::FormatFixed(c.value, c.decimals), reference);
  }
}

TEST_F(GermanLocale, GeneralFormWritesThreeDigitExponents) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  } cases[] = {
      {0.00001234, 4, "1.234e-005"}, {12345.6, 4, "1.235e+004"}, {0.5, 3, "0.5"},     {1.5e-5, 3, "1.5e-005"},
      {100.0, 3, "100"},             {1000.0, 3, "1e+003"},      {-0.0001, 3, "-0.0001"}, {2.0, 4, "2"},
      {1e-100, 2, "1e-100"},
  };
  // Exponents are padded to three digits. With 3 digits, 100.0 still fits as "100", but 1000 needs
  // a fourth digit and becomes "1e+003". Trailing zeros are dropped, as in "2".
  for (const Case& c : cases) EXPECT_EQ(qv::FormatGeneral(c.value, c.digits), c.expected) << c.value;
}

// The shortest form must read back bit for bit; a float is written as the float it is, not as
// the longer double it widens to.
TEST_F(GermanLocale, ShortestFormReadsBackExactly) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {{0.1, "0.1"}, {2.0, "2"}, {-1.5e-5, "-1.5e-05"}, {1.0 / 3.0, "0.3333333333333333"},
               {1e300, "1e+300"}, {5e-324, "5e-324"}, {123456789.125, "123456789.125"}};
  for (const Case& c : cases) {
    // 1.0 / 3.0 needs 16 significant digits to read back. Here the exponent has two digits
    // ("1.5e-05"), unlike FormatGeneral.
    EXPECT_EQ(qv::FormatShortest(c.value), c.expected);
    EXPECT_EQ(qv::ParseDouble(qv::FormatShortest(c.value)), c.value);
  }
  // 0.1f widened to double would print as 0.10000000149011612. The float overload must give "0.1".
  EXPECT_EQ(qv::FormatShortest(0.1f), "0.1");
  EXPECT_EQ(qv::FormatShortest(1.0000001f), "1.0000001");
  EXPECT_EQ(qv::ParseLeadingFloat(qv::FormatShortest(1.0000001f)), 1.0000001f);
}

TEST_F(GermanLocale, IntegersAndPadding) {
  EXPECT_EQ(qv::FormatInt(-42), "-42");
  EXPECT_EQ(qv::FormatPadded(7, 3), "007");
  EXPECT_EQ(qv::FormatPadded(1234, 3), "1234");
  EXPECT_EQ(qv::FormatPadded(-7, 4), "-007");
}

TEST_F(GermanLocale, DecimalCommaIsTheRecorderLanguagesChoice) {
  EXPECT_EQ(qv::ApplyDecimalComma(qv::FormatFixed(1.6, 2), true), "1,60");
  EXPECT_EQ(qv::ApplyDecimalComma(qv::FormatFixed(1.6, 2), false), "1.60");
}

TEST_F(GermanLocale, ParsingAcceptsPointOrCommaAndNothingElse) {
  EXPECT_EQ(qv::ParseDouble("1.25"), 1.25);
  // A comma is read as the decimal separator, and spaces around the number are trimmed.
  EXPECT_EQ(qv::ParseDouble(" 1,25 "), 1.25);
  EXPECT_EQ(qv::ParseDouble("-3"), -3.0);
  EXPECT_EQ(qv::ParseDouble("+0.5"), 0.5);
  EXPECT_FALSE(qv::ParseDouble(""));
  // Text after the number makes the whole parse fail rather than stop early.
  EXPECT_FALSE(qv::ParseDouble("1.2x"));
  EXPECT_FALSE(qv::ParseDouble("abc"));
  // A leading zero still means decimal, not octal.
  EXPECT_EQ(qv::ParseInt("042"), 42);
  EXPECT_FALSE(qv::ParseInt("4.2"));
  // A value too large for the integer type is refused rather than clipped.
  EXPECT_FALSE(qv::ParseInt("99999999999999999999"));
}

TEST_F(GermanLocale, VersionsParseAsFloatPrefix) {
  // Only the leading number counts, so the "\r\n" after it is ignored. Leading spaces are skipped,
  // but a letter in front ("V1.42") fails.
  EXPECT_EQ(qv::ParseLeadingFloat("1.42\r\n"), 1.42f);
  EXPECT_EQ(qv::ParseLeadingFloat(" 1.06"), 1.06f);
  EXPECT_FALSE(qv::ParseLeadingFloat("V1.42"));
  EXPECT_FALSE(qv::ParseLeadingFloat(""));
  // Versions compare as 32-bit floats: 1.27 parsed as float is not the double 1.27.
  EXPECT_LT(static_cast<double>(*qv::ParseLeadingFloat("1.27")), 1.27);
}

}  // namespace
