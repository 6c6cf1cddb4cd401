// The display images' run-length code: exact bytes both ways, and data that must be refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "recorder/ImageCodec.h"

namespace {

// Colours exact in RGB565 decode back to the same value, so decoded images compare equal to the
// input. W is the transparent colour given to the encoder and used to pre-fill decode buffers.
constexpr std::uint32_t R = 0xF80000;  // each of these is exact in RGB565
constexpr std::uint32_t G = 0x00FC00;
constexpr std::uint32_t B = 0x0000F8;
constexpr std::uint32_t K = 0x000000;
constexpr std::uint32_t W = 0xFFFFFF;  // transparent

using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;

Pixels Repeat(std::uint32_t colour, std::size_t count) { return Pixels(count, colour); }

// Cycles R, G, B so that no two neighbours are equal, which forces literals instead of runs.
Pixels Alternating(std::size_t count) {
  Pixels pixels;
  for (std::size_t i = 0; i < count; ++i) pixels.push_back(i % 3 == 0 ? R : i % 3 == 1 ? G : B);
  return pixels;
}

Pixels Join(std::initializer_list<Pixels> parts) {
  Pixels all;
  for (const Pixels& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each pixel becomes its RGB565 value, low byte first; for example, R gives 0x00, 0xF8.
Bytes PixelBytes(const Pixels& pixels) {
  Bytes bytes;
  for (const std::uint32_t pixel : pixels) {
    const std::uint16_t value = RGBToImagePixel(pixel);
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct CodecCase {
  std::string name;
  Pixels pixels;
  int width;
  int height;
  Bytes code;
};

// As the cases show, a first byte from 1 to 254 is a run of that many copies of the next two-byte
// pixel. A first byte of 255 gives a run whose length is a 4-byte little-endian count (1000 is E8
// 03 00 00). A first byte of 0 is followed by 255 for a counted literal, 2 for a skip, or another
// count for a short literal. Because 0, 2 is the skip code, two different pixels are coded as two
// runs of one. In R G B B the literal stops before the pair of Bs, which leaves only R and G, so
// they become single runs as well.
std::vector<CodecCase> CodecCases() {
  return {
      {"SinglePixel", {R}, 1, 1, {1, 0x00, 0xF8}},
      {"TwoDifferentThenARunAreSingleRunsNeverALiteralOfTwo", {R, G, B, B, B}, 5, 1, {1, 0x00, 0xF8, 1, 0xE0, 0x07, 3, 0x1F, 0x00}},
      {"RunOf254IsOneShortCode", Repeat(R, 254), 254, 1, {254, 0x00, 0xF8}},
      {"RunOf255IsALongRun", Repeat(R, 255), 255, 1, {255, 255, 0, 0, 0, 0x00, 0xF8}},
      {"LongRunOverManyRows", Repeat(K, 1000), 100, 10, {255, 0xE8, 0x03, 0, 0, 0x00, 0x00}},
      {"LiteralOfThree", {R, G, B}, 3, 1, Cat({{0, 3}, PixelBytes({R, G, B})})},
      {"LiteralOf254", Alternating(254), 254, 1, Cat({{0, 254}, PixelBytes(Alternating(254))})},
      {"LongLiteralOf300", Alternating(300), 30, 10, Cat({{0, 255, 0x2C, 0x01, 0, 0}, PixelBytes(Alternating(300))})},
      {"LiteralStopsBeforeARun", {R, G, B, B}, 4, 1, {1, 0x00, 0xF8, 1, 0xE0, 0x07, 2, 0x1F, 0x00}},
      {"LiteralStopsBeforeATransparentPixel", {R, G, B, W}, 4, 1, Cat({{0, 3}, PixelBytes({R, G, B}), {0, 2, 1, 0, 1, 0}})},
      {"AllTransparentIsOneSkipOfWidthAndHeight", Repeat(W, 12), 4, 3, {0, 2, 4, 0, 3, 0}},
      {"SkipToTheEndOfARow", Join({{R}, Repeat(W, 3), Repeat(G, 4)}), 4, 2, {1, 0x00, 0xF8, 0, 2, 3, 0, 1, 0, 4, 0xE0, 0x07}},
      {"SkipIntoTheNextRow", Join({{R}, Repeat(W, 4), Repeat(G, 4)}), 3, 3, {1, 0x00, 0xF8, 0, 2, 1, 0, 1, 0, 4, 0xE0, 0x07}},
      {"SkipBackToAnEarlierColumn", Join({Repeat(G, 3), Repeat(W, 3), Repeat(B, 2)}), 4, 2, {3, 0xE0, 0x07, 0, 2, 3, 0, 1, 0, 2, 0x1F, 0x00}},
  };
}

class RunLengthCodec : public testing::TestWithParam<CodecCase> {};

// Each case must encode to exactly its bytes, decode back into a buffer filled with W, and pass
// the validator.
TEST_P(RunLengthCodec, EncodesToTheExactBytesAndDecodesBack) {
  const CodecCase& c = GetParam();
  const auto code = qv::EncodeRunLength(c.pixels, c.width, c.height, W);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, c.code);

  Pixels decoded(c.pixels.size(), W);
  ASSERT_TRUE(qv::DecodeRunLength(c.code, c.width, c.height, decoded));
  EXPECT_EQ(decoded, c.pixels);
  EXPECT_TRUE(qv::IsValidRunLength(c.code, c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(Rows, RunLengthCodec, testing::ValuesIn(CodecCases()),
                         [](const testing::TestParamInfo<CodecCase>& info) { return info.param.name; });

// The skipped pixel keeps its old value. 0x1234 splits into 5, 6 and 5 bits (2, 17, 20), which
// shift to 0x10, 0x44, 0xA0. The low bits are left at zero, so 0xFFFF gives 0xF8FCF8.
TEST(RunLengthCodec, SkipsKeepWhatIsUnderThemAndPixelsAreRGB565) {
  const Bytes code = {0, 2, 1, 0, 0, 0, 1, 0x34, 0x12};  // skip one, then the pixel 0x1234
  Pixels pixels = {0x123456, 0x654321};
  ASSERT_TRUE(qv::DecodeRunLength(code, 2, 1, pixels));
  EXPECT_EQ(pixels, (Pixels{0x123456, 0x1044A0}));
  EXPECT_EQ(RGBToImagePixel(0x8E4500), 0x8A20);
  EXPECT_EQ(qv::ImagePixelToRGB(0xFFFF), 0xF8FCF8u);
}

// A skip of zero leaves the cursor in place, and the following run fills the only pixel.
TEST(RunLengthCodec, ASkipThatMovesNowhereIsPassedOver) {
  const Bytes code = {0, 2, 0, 0, 0, 0, 1, 0x00, 0xF8};
  Pixels pixels(1, W);
  ASSERT_TRUE(qv::DecodeRunLength(code, 1, 1, pixels));
  EXPECT_EQ(pixels, Pixels{R});
}

// Refused when the pixel count differs from width × height (4 pixels for a 4 × 2 image), and when
// the image is 4097 pixels wide.
TEST(RunLengthCodec, RefusesImagesBeyondItsLimit) {
  EXPECT_FALSE(qv::EncodeRunLength(Pixels(4), 4, 2, W).has_value());
  EXPECT_FALSE(qv::EncodeRunLength(Pixels(4097 * 2048), 4097, 2048, W).has_value());
}

struct HostileCase {
  std::string name;
  Bytes code;
  int width;
  int height;
};

class HostileRunLength : public testing::TestWithParam<HostileCase> {};

// Each hostile code must fail both the validator and the decoder. The buffer holds exactly the
// image, so a stray write goes outside it.
TEST_P(HostileRunLength, IsRefusedWithoutWritingOutsideTheImage) {
  const HostileCase& c = GetParam();
  EXPECT_FALSE(qv::IsValidRunLength(c.code, c.width, c.height));
  Pixels pixels(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), W);
  EXPECT_FALSE(qv::DecodeRunLength(c.code, c.width, c.height, pixels));
}

// In the last case the run count, 0x00400800 = 4196352, equals 2049 × 2048 exactly. The code is
// refused for the image's size, not because the run misses the end.
INSTANTIATE_TEST_SUITE_P(
    Codes, HostileRunLength,
    testing::Values(HostileCase{"RunCutShort", {1, 0x00}, 1, 1}, HostileCase{"LongRunCountCutShort", {255, 1, 0}, 1, 1},
                    HostileCase{"RunPastTheEnd", {2, 0x00, 0xF8}, 1, 1},
                    HostileCase{"LongRunPastTheEnd", {255, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xF8}, 2, 2},
                    HostileCase{"LiteralCutShort", {0, 3, 0x00, 0xF8}, 3, 1},
                    HostileCase{"LiteralPastTheEnd", {0, 3, 0, 0, 0, 0, 0, 0}, 2, 1},
                    HostileCase{"LongLiteralClaimingMoreThanFollows", {0, 255, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0xF8}, 4, 4},
                    HostileCase{"UnusedCodeZero", {0, 0}, 1, 1}, HostileCase{"UnusedCodeOne", {0, 1, 1, 0x00, 0xF8}, 1, 1},
                    HostileCase{"LoneZero", {0}, 1, 1}, HostileCase{"SkipCutShort", {0, 2, 1, 0}, 2, 2},
                    HostileCase{"SkipPastTheEnd", {0, 2, 5, 0, 5, 0}, 2, 2},
                    HostileCase{"FewerPixelsThanTheImage", {1, 0x00, 0xF8}, 2, 1},
                    HostileCase{"NoDataForAnImage", {}, 4, 3}, HostileCase{"AnyCodeForAnEmptyImage", {0, 2, 1, 0, 1, 0}, 0, 5},
                    HostileCase{"HugeImageCoveredByOneRun", {255, 0x00, 0x08, 0x40, 0x00, 0x00, 0xF8}, 2049, 2048}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The fixed seed makes the damage repeatable. Each round changes three bytes and every third round
// also cuts the code short. The decoder's result must agree with the validator's, and at least one
// round must be refused.
TEST(HostileRunLength, RandomlyDamagedCodesStayInsideTheImage) {
  // A small image with every kind of code: runs, a long run, literals and skips.
  const Pixels pixels = Join({Alternating(7), Repeat(W, 9), Repeat(G, 300), Alternating(260), Repeat(W, 17), {R}});
  const auto good = qv::EncodeRunLength(pixels, 33, 18, W);
  ASSERT_TRUE(good.has_value());
  std::mt19937 random(7);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes code = *good;
    for (int change = 0; change < 3; ++change) code[random() % code.size()] = static_cast<std::uint8_t>(random());
    if (round % 3 == 0) code.resize(random() % code.size());
    Pixels decoded(pixels.size(), W);  // exactly the image: anything beyond is caught by the sanitizer
    const bool valid = qv::IsValidRunLength(code, 33, 18);
    EXPECT_EQ(qv::DecodeRunLength(code, 33, 18, decoded), valid);
    if (!valid) ++refused;
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
