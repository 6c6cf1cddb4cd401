// The firmware image check: a well-formed image handed out line by line without its LFs, and
// every kind of damage found, with its line, before a byte goes to the recorder.
#include <gtest/gtest.h>

#include "recorder/IntelHexImage.h"
#include "tests/support/recorder/IntelHexBuilder.h"

namespace {

using qvtest::IntelHexBuilder;
using Fault = CIntelHexImage::Fault;
using Bytes = std::vector<std::uint8_t>;

// B turns text into the bytes the parser takes; S turns a sent line back into text for comparison.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string S(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// An end record: type 0x01, address 0, no data.
const std::string kEnd = IntelHexBuilder::Record(0x01, 0, {});

TEST(IntelHexImage, HandsOutEachLineWithItsCarriageReturnAndWithoutItsLineFeed) {
  IntelHexBuilder builder;
  builder.ExtendedAddress(0x0800).Data(3, 16).Data(1, 7).EndOfFile();
  // The error starts out set, so the comparison below shows that a successful parse resets it.
  CIntelHexImage::Error error{Fault::NotHex, 9};
  const std::optional<CIntelHexImage> image = CIntelHexImage::Parse(builder.Bytes(), error);
  ASSERT_TRUE(image);
  EXPECT_EQ(error, CIntelHexImage::Error{});
  EXPECT_EQ(image->Size(), builder.Text().size());
  // Six lines: the address record, three 16-byte data records, one of 7 bytes, and the end record.
  ASSERT_EQ(image->LineCount(), 6u);
  for (std::size_t i = 0; i < image->LineCount(); ++i) {
    EXPECT_EQ(S(image->LineToSend(i)), builder.Lines()[i] + "\r");
    // LineLength counts the CR and the LF, two more than the builder's line, while the line sent
    // drops the LF.
    EXPECT_EQ(image->LineLength(i), builder.Lines()[i].size() + 2);
  }
  // ':' + 2 count digits + 4 address + 2 type + 32 data + 2 checksum = 43 characters, plus CR LF
  // makes 45.
  EXPECT_EQ(image->LineLength(1), 45u) << "a record of 16 bytes with CR LF";
}

// Only a final LF may be missing: the last line goes out with its CR either way.
TEST(IntelHexImage, TheLastLineMayEndTheFileWithoutItsLineFeed) {
  const std::string data = IntelHexBuilder::Record(0x00, 0x0010, {1, 2, 3});
  // The same two records, the second ending in CR LF or in CR alone.
  for (const std::string& text : {data + "\r\n" + kEnd + "\r\n", data + "\r\n" + kEnd + "\r"}) {
    CIntelHexImage::Error error;
    const std::optional<CIntelHexImage> image = CIntelHexImage::Parse(B(text), error);
    ASSERT_TRUE(image) << text;
    ASSERT_EQ(image->LineCount(), 2u);
    EXPECT_EQ(S(image->LineToSend(1)), kEnd + "\r");
    // The lengths add up to the whole text, so the last line counts one byte fewer when its LF is
    // missing.
    EXPECT_EQ(image->LineLength(0) + image->LineLength(1), text.size());
  }
}

TEST(IntelHexImage, LowerCaseDigitsAreHexadecimalToo) {
  std::string data = IntelHexBuilder::Record(0x00, 0xABCD, {0xEF, 0xBE});
  // The ':' is not changed by lowering, only the digits are.
  for (char& c : data) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  CIntelHexImage::Error error;
  EXPECT_TRUE(CIntelHexImage::Parse(B(data + "\r\n" + kEnd + "\r\n"), error));
}

TEST(IntelHexImage, RefusesEveryDamageWithItsLine) {
  const std::string good = IntelHexBuilder::Record(0x00, 0x0100, {0x11, 0x22, 0x33, 0x44});
  std::string badSum = good;
  // Changing the last digit of the checksum breaks it, whatever that digit was.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  std::string badCount = good;
  // The second count digit becomes 5, a count of 05 for four data bytes.
  badCount[2] = '5';  // count 05 for four data bytes
  const std::string crlf = "\r\n";
  struct Case {
    const char* what;
    std::string text;
    CIntelHexImage::Error error;
  };
  const Case cases[] = {
      {"a line one byte over the bootloader's buffer",
       good + crlf + ":" + std::string(1542, '0') + crlf + kEnd + crlf,
       {Fault::LineTooLong, 2}},
      {"a line that just fits the buffer is judged as a record",
       ":" + std::string(1541, '0') + crlf + kEnd + crlf,
       {Fault::NotHex, 1}},
      {"no start code", good.substr(1) + crlf + kEnd + crlf, {Fault::NoStartCode, 1}},
      {"an empty line", good + crlf + crlf + kEnd + crlf, {Fault::NoStartCode, 2}},
      {"a character that is not a digit", ":0400G000" + good.substr(9) + crlf + kEnd + crlf, {Fault::NotHex, 1}},
      {"an odd number of digits", good + "0" + crlf + kEnd + crlf, {Fault::NotHex, 1}},
      {"a blank before the line end", good + " " + crlf + kEnd + crlf, {Fault::NotHex, 1}},
      {"fewer than five bytes", good + crlf + ":00000001" + crlf, {Fault::TooShort, 2}},
      {"a count that disagrees with the data", badCount + crlf + kEnd + crlf, {Fault::LengthMismatch, 1}},
      {"a wrong checksum", good + crlf + badSum + crlf + kEnd + crlf, {Fault::BadChecksum, 2}},
      {"an unknown record type", IntelHexBuilder::Record(0x06, 0, {}) + crlf + kEnd + crlf, {Fault::UnknownType, 1}},
      {"an address record of three bytes",
       IntelHexBuilder::Record(0x04, 0, {1, 2, 3}) + crlf + kEnd + crlf,
       {Fault::BadTypeLength, 1}},
      {"an end record with data",
       good + crlf + IntelHexBuilder::Record(0x01, 0, {0}) + crlf,
       {Fault::BadTypeLength, 2}},
      {"a line end without CR", good + "\n" + kEnd + crlf, {Fault::NoCarriageReturn, 1}},
      {"an end record that ends the file without CR", good + crlf + kEnd, {Fault::NoCarriageReturn, 2}},
      {"a record after the end record", good + crlf + kEnd + crlf + good + crlf, {Fault::AfterEndRecord, 3}},
      {"an empty line after the end record", kEnd + crlf + crlf, {Fault::AfterEndRecord, 2}},
      {"no end record", good + crlf + good + crlf, {Fault::NoEndRecord, 0}},
      {"no text at all", "", {Fault::NoEndRecord, 0}},
  };
  for (const Case& c : cases) {
    CIntelHexImage::Error error;
    EXPECT_FALSE(CIntelHexImage::Parse(B(c.text), error)) << c.what;
    // The fault goes out as its number, so a failing case names fault and line.
    EXPECT_EQ(error, c.error) << c.what << ": fault " << static_cast<int>(error.fault) << " in line " << error.line;
  }
}

}  // namespace
