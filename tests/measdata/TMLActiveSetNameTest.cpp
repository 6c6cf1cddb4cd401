// The set name put into a ride as the recorder wrote it: every other byte stays, records the
// program does not know or cannot read included; a file it cannot be put into is left alone.
#include <gtest/gtest.h>

#include <string>

#include "measdata/TMLActiveSetName.h"
#include "measdata/TMLFile.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::TmlBuilder;

const Bytes kParameters = qvtest::ParameterRecordBuilder().Typical().Build();

Bytes SetName(std::u16string_view name) { return TmlBuilder().Record("ActGWSName", qvtest::Utf16Bytes(name)).Data(); }

// The records before and after the parameter block as a recorder writes them, with a record of
// newer firmware and one of the records' data the reader refuses.
TmlBuilder Before() {
  return TmlBuilder().Record("Version", qvtest::VersionData("1.42")).Record("ID_Index", Bytes{146, 147});
}
TmlBuilder After() {
  return TmlBuilder().Record("Results", Bytes(61, 0)).Record("Gyroscope", Bytes{1, 2, 3, 4, 5}).Record("DateTime", "120315143001");
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(WithActiveSetName, PutsTheNameBehindTheParameterBlockAndKeepsEveryOtherByte) {
  Bytes badCheckWord = kParameters;
  badCheckWord[1039] ^= 0x55;
  const struct {
    const char* name;
    Bytes parameters;
    Bytes tail;  // what follows the last record
  } cases[] = {
      {"whole block", kParameters, {}},
      {"block whose check word is wrong", badCheckWord, {}},
      {"bytes after the last record", kParameters, {'x', 0, '<'}},
  };
  for (const auto& c : cases) {
    const Bytes parameters = TmlBuilder().Record("Parameters", c.parameters).Data();
    const Bytes file = Joined({Before().Data(), parameters, After().Data(), c.tail});
    const auto named = WithActiveSetName(file, u"Aufzug Nord");
    ASSERT_TRUE(named) << c.name;
    EXPECT_EQ(*named, Joined({Before().Data(), parameters, SetName(u"Aufzug Nord"), After().Data(), c.tail})) << c.name;
  }
}

// The name travels as the program itself writes it: a load finds it.
TEST(WithActiveSetName, TheNameLoadsWithTheRide) {
  const Bytes file = Joined({Before().Data(), TmlBuilder().Record("Parameters", kParameters).Data(), After().Data()});
  const auto named = WithActiveSetName(file, u"Aufzug Nord");
  ASSERT_TRUE(named);
  CTMLFile ride;
  ASSERT_TRUE(ride.ParseRecords(*named, kLoadAll));
  EXPECT_EQ(ride.m_parameters.m_actGWSNameRead, u"Aufzug Nord");
}

// A name put in before is replaced wherever it stood; the new one stands behind the last block.
TEST(WithActiveSetName, ReplacesEveryEarlierName) {
  const Bytes parameters = TmlBuilder().Record("Parameters", kParameters).Data();
  const Bytes file = Joined({Before().Data(), parameters, SetName(u"alt"), After().Data(), SetName(u"älter")});
  const auto named = WithActiveSetName(file, u"neu");
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, Joined({Before().Data(), parameters, SetName(u"neu"), After().Data()}));
}

TEST(WithActiveSetName, ANameIsCutAsTheParameterBlockKeepsIt) {
  const Bytes parameters = TmlBuilder().Record("Parameters", kParameters).Data();
  const auto named = WithActiveSetName(parameters, std::u16string(120, u'N'));
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, Joined({parameters, SetName(std::u16string(99, u'N'))}));
}

TEST(WithActiveSetName, AFileItCannotGoIntoIsRefused) {
  const Bytes parameters = TmlBuilder().Record("Parameters", kParameters).Data();
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"no parameter block", Joined({Before().Data(), After().Data()})},
      {"empty file", {}},
      {"record cut short", Joined({parameters, TmlBuilder().Header("Results", 61).Raw(Bytes(60, 0)).Data()})},
      {"length cut short", Joined({parameters, Bytes{'<', 1, 0}})},
      {"tag without its end", Joined({parameters, Bytes{'<', 0, 0, 0, 0, 'R', 'e', 's'}})},
      {"tag too long", Joined({parameters, TmlBuilder().Record(std::string(260, 'T'), Bytes{}).Data()})},
  };
  for (const auto& c : cases) EXPECT_FALSE(WithActiveSetName(c.file, u"Aufzug Nord")) << c.name;
}

}  // namespace
