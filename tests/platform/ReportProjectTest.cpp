// The report project: the program's own project describes the ride page (objects, table lines,
// columns), malformed projects are refused with their line, and conditions read the job's data.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/Report.h"
#include "platform/ReportEvaluation.h"
#include "platform/ReportProject.h"
#include "platform/Resources.h"

namespace {

using platform::ReportCell;
using platform::ReportObject;
using platform::ReportProject;
using platform::ReportValue;

// Prefixes the little-endian byte-order mark FF FE and writes each code unit low byte first, the
// form the program's own project resource starts with.
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes{0xFF, 0xFE};
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// Turns UTF-8 test source into those UTF-16LE bytes.
std::vector<std::uint8_t> Project(std::string_view utf8) { return Utf16Bytes(qv::Utf8ToUtf16(utf8)); }

constexpr std::string_view kHeader =
    "project \"Probe\"\n"
    "page 210 297 portrait\n"
    "font \"Calibri\"\n"
    "layer \"Basis\" all\n";

ReportProject ProgramProject() {
  // Resource 322 of type REPORT is the program's project; when it is missing or does not parse,
  // the failure is recorded and an empty project comes back, so the callers fail on their size
  // checks.
  const auto bytes = platform::Resources::LoadData(322, "REPORT");
  EXPECT_TRUE(bytes.has_value());
  platform::ReportProjectParse parse = platform::ParseReportProject(bytes.value_or(std::vector<std::uint8_t>{}));
  EXPECT_EQ(parse.error, "");
  return parse.project.value_or(ReportProject{});
}

std::string Quoted(std::u16string_view text) {
  std::string quoted = "\"";
  quoted += qv::Utf16ToUtf8(text);
  quoted += '"';
  return quoted;
}

std::string Describe(const ReportValue& value) {
  // Text values print quoted, variable and field values by their bare name, a choice as
  // if(true|false); any kind the switch does not name prints "?".
  switch (value.kind) {
    case ReportValue::Kind::Text: return Quoted(value.text);
    case ReportValue::Kind::Variable:
    case ReportValue::Kind::Field: return qv::Utf16ToUtf8(value.text);
    case ReportValue::Kind::Choice: return "if(" + Describe(*value.whenTrue) + "|" + Describe(*value.whenFalse) + ")";
    default: return "?";
  }
}

// "91 12b #E0E0E0 Bezeichner.Aufzugsanlage": width, size and style, fill, what it shows.
std::string Describe(const ReportCell& cell) {
  // Width comes first, with up to six significant digits; an empty cell is its width alone, as the
  // "5" spacers show.
  std::string text = qv::FormatGeneral(cell.width, 6);
  if (cell.kind == ReportCell::Kind::Empty) return text;
  if (cell.kind == ReportCell::Kind::Text) {
    text += ' ';
    text += qv::FormatGeneral(cell.style.sizePoints, 6);
    if (cell.style.bold) text += 'b';
  } else {
    // Any cell that is neither empty nor text is described as a picture.
    text += " picture";
  }
  // Left alignment adds nothing; any fill reads " grey", whatever its colour.
  if (cell.style.align == platform::ReportAlign::Right) text += " right";
  if (cell.style.align == platform::ReportAlign::Center) text += " centre";
  if (cell.fill) text += " grey";
  for (const ReportValue& value : cell.content) {
    text += ' ';
    text += Describe(value);
  }
  return text;
}

std::vector<std::string> Describe(const platform::ReportTableLine& line) {
  std::vector<std::string> cells;
  for (const ReportCell& cell : line.cells) cells.push_back(Describe(cell));
  return cells;
}

// One row of what the program's project must hold for an object; sizePoints and align are checked
// against the object's style.
struct ExpectedObject {
  const char16_t* name;
  ReportObject::Kind kind;
  platform::ReportRect rect;
  double sizePoints;
  platform::ReportAlign align;
};

TEST(ReportProject, TheProgramsProjectLaysOutOneA4PageWithItsObjects) {
  const ReportProject project = ProgramProject();
  EXPECT_EQ(project.description, u"Quorvantrix Report");
  EXPECT_EQ(project.pageWidth, 210.0);
  // EXPECT_EQ compares doubles exactly, so the parser must yield the very double the literal 296.9
  // gives.
  EXPECT_EQ(project.pageHeight, 296.9);
  EXPECT_FALSE(project.landscape);
  EXPECT_EQ(project.fontFamily, u"Calibri");
  ASSERT_EQ(project.layers.size(), 3u);
  EXPECT_EQ(project.layers[0].pages, platform::ReportLayerPages::All);
  EXPECT_EQ(project.layers[1].pages, platform::ReportLayerPages::First);
  EXPECT_EQ(project.layers[2].pages, platform::ReportLayerPages::Following);

  using enum platform::ReportAlign;
  const ExpectedObject expected[] = {
      {u"Seitenzahl", ReportObject::Kind::Text, {149.4, 286.5, 44.9, 5.4}, 10, Right},
      {u"Webadresse", ReportObject::Kind::Text, {90.7, 286.5, 43.8, 3.7}, 8, Center},
      {u"Druckdatum", ReportObject::Kind::Text, {25.3, 286.5, 63.3, 4.8}, 8, Left},
      {u"Standardlogo", ReportObject::Kind::Picture, {136.6, 7.3, 58.5, 25.7}, 10, Right},
      {u"Kundenlogo", ReportObject::Kind::PictureFile, {136.6, 7.1, 58.5, 25.7}, 10, Right},
      {u"Ergebnistabelle", ReportObject::Kind::Table, {25.0, 34.1, 178.4, 249.7}, 10, Left},
  };
  // The objects must come in this order, all on layer 0, the layer of all pages.
  ASSERT_EQ(project.objects.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ReportObject& object = project.objects[i];
    SCOPED_TRACE(qv::Utf16ToUtf8(expected[i].name));
    EXPECT_EQ(object.name, expected[i].name);
    EXPECT_EQ(object.kind, expected[i].kind);
    EXPECT_EQ(object.layer, 0u);
    EXPECT_EQ(object.rect.left, expected[i].rect.left);
    EXPECT_EQ(object.rect.top, expected[i].rect.top);
    EXPECT_EQ(object.rect.width, expected[i].rect.width);
    EXPECT_EQ(object.rect.height, expected[i].rect.height);
    EXPECT_EQ(object.style.sizePoints, expected[i].sizePoints);
    EXPECT_EQ(object.style.align, expected[i].align);
  }
  std::vector<std::string> contents;
  // Index 5 is the table, which the next test checks line by line.
  for (std::size_t i = 0; i < 5; ++i) {
    std::string text;
    for (const ReportValue& value : project.objects[i].content) text += Describe(value);
    contents.push_back(text);
  }
  EXPECT_EQ(contents, (std::vector<std::string>{"Bezeichner.Seite\" \"?\"/\"?", "\"www.quorvantrix.de\"",
                                                "Bezeichner.GedrucktAm\" \"DruckDatum", "Bilder.Logo", "Bilder.LogoPfad"}));

  // The standard logo when no logo path is given, the customer's logo when one is.
  for (const std::u16string path : {u"", u"/daten/logo.png"}) {
    const platform::ReportEntries variables{{u"Bilder.LogoPfad", {platform::kLlTypeText, path, nullptr}}};
    // The logo objects' conditions read Bilder.LogoPfad: an empty path shows object 3, the
    // standard logo, and a given path shows object 4, the customer's.
    const platform::ReportContext context{variables, nullptr, 1, 1};
    EXPECT_EQ(platform::IsShown(project.objects[3].shownWhen, context), path.empty());
    EXPECT_EQ(platform::IsShown(project.objects[4].shownWhen, context), !path.empty());
  }
}

TEST(ReportProject, TheResultsTableHasItsLinesColumnsAndPictures) {
  const ReportProject project = ProgramProject();
  const ReportObject* table = project.Table();
  ASSERT_NE(table, nullptr);
  // Each line's widths add up to at most 174, e.g. 91 + 5 + 74 = 170 and 105 + 3 + 66 = 174,
  // inside the table's 178.4; an empty vector is a line without cells.
  std::vector<std::vector<std::string>> expected = {
      {"91 12b grey Bezeichner.Aufzugsanlage", "5", "74 12b grey Bezeichner.Messung"},
      {"30 10 Bezeichner.Fabriknummer", "61 10 Aufzugsanlage.Fabriknummer", "5", "30 10 Bezeichner.Bezeichnung", "44 10 Messung.ID"},
      {"91 11 Bezeichner.Standort", "5", "30 10 Bezeichner.ErzeugtAm", "44 10 Messung.ErzeugtAm"},
      {"30 10 Bezeichner.Strasse", "61 10 Aufzugsanlage.Strasse", "5", "30 10 Bezeichner.QuorvantrixSN", "44 10 Messung.Serial"},
      {"30 10 Bezeichner.PLZOrt", "15 10 Aufzugsanlage.PLZ", "46 10 Aufzugsanlage.Ort", "5", "30 10 Bezeichner.KalibriertAm",
       "44 10 Messung.KalibriertAm"},
      {"91", "5", "30 10 Bezeichner.Firmware", "44 10 Messung.Firmware"},
      {"91", "5", "30 10 Bezeichner.Software", "44 10 Messung.Software"},
      {},
      {"105 12b grey Bezeichner.Ergebnisse", "3", "66 12b Bezeichner.Grenzwerte"},
      {"68 10 Bezeichner.Parameter", "23 10 right Bezeichner.Wert", "14", "14", "19 10 right Bezeichner.Mindestens",
       "20 10 right Bezeichner.Hoechstens"},
  };
  const std::pair<std::string, std::string> results[] = {
      {"Geschwindigkeit", "Geschwindigkeit"},   {"KonstDauer", "DauerKonst"},
      {"SchleichGeschwindigkeit", "SchleichGeschwindigkeit"}, {"SchleichDauer", "DauerSchleich"},
      {"RuckAnfahren", "RuckAnfahren"},         {"RuckAnhalten", "RuckAnhalten"},
      {"BeschleunigungAnfahren", "BeschleunigungAnfahren"}, {"BeschleunigungAnhalten", "BeschleunigungAnhalten"},
      {"GesamtDauer", "DauerGesamt"}};
  for (const auto& [result, caption] : results) {
    // The constant duration shares the unit of the total duration; every other result has a unit
    // named after itself.
    const std::string unit = "Ergebnis.Einheit" + (result == "KonstDauer" ? std::string("GesamtDauer") : result);
    expected.push_back({"68 11 Bezeichner." + caption, "23 11 right Ergebnis." + result, "14 11 " + unit,
                        "13 picture centre if(Bilder.ResultOK|Bilder.ResultNOK)", "20 11 right Grenzwert.Min" + result,
                        "20 11 right Grenzwert.Max" + result, "12 11 " + unit});
  }
  expected.push_back({"105 11b Bezeichner.VibAddOn", "69 10 right Grenzwert.Bezeichnung"});
  // Three axes times three kinds give nine vibration lines, each with name, value and the starting
  // acceleration's unit.
  for (const std::string axis : {"X", "Y", "Z"}) {
    for (const std::string kind : {"Pk2Pk", "A95", "02Pk"}) {
      expected.push_back({"68 11 Bezeichner.Vib" + axis + " \" \" Bezeichner." + kind, "23 11 right Ergebnis." + axis + kind,
                          "14 11 Ergebnis.EinheitBeschleunigungAnfahren"});
    }
  }
  expected.push_back({"105 11b Bezeichner.Kommentar"});
  expected.push_back({"174 10 Messung.Kommentar"});
  expected.push_back({});
  expected.push_back({"170 picture Bilder.Chart"});
  // 10 head lines, 9 results, the vibration heading and its 9 lines, 2 comment lines, an empty
  // line and the chart make 33.
  ASSERT_EQ(table->lines.size(), 33u);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Describe(table->lines[i]), expected[i]) << "line " << i;
}

TEST(ReportProject, MalformedProjectsAreRefusedWithTheirLine) {
  const std::string header(kHeader);
  const std::string text = "text \"a\"\n layer \"Basis\"\n rect 10 10 50 5\n";
  const std::string table = "table \"t\"\n layer \"Basis\"\n rect 10 10 50 100\n";
  struct Case {
    std::string project;
    std::string error;
  };
  const Case cases[] = {
      {header + "frame 1\n", "line 5: unknown statement 'frame'"},
      {header + "end\n", "line 5: 'end' without a block to end"},
      {header + text + " content \"x\"\n", "line 9: 'a' opened on line 5 has no 'end'"},
      {header + text + "end\n", "line 8: 'a' has no content"},
      {header + "text \"a\"\n layer \"Oben\"\nend\n", "line 6: unknown layer 'Oben'"},
      {header + "text \"a\"\n rect 10 10 zehn 5\nend\n", "line 6: the width 'zehn' is not a number"},
      {header + "text \"a\"\n rect 10 10 -5 5\nend\n", "line 6: the width '-5' lies outside 0.1 to 210"},
      {header + "text \"a\"\n rect 200 10 20 5\nend\n", "line 6: the rect reaches past the page"},
      {header + text + " content \"x\n", "line 8: a text without its closing quote"},
      {header + text + " content \"x\\q\"\n", "line 8: an unknown escape \\q"},
      {header + text + " content field(Messung.ID)\n", "line 8: fields can only be shown in the table"},
      {header + text + " content var(Bilder-Logo)\n", "line 8: the name 'Bilder-Logo' may hold only letters, digits, '.' and '_'"},
      {header + text + " size 10 12\n", "line 8: unexpected '12' at the end of the statement"},
      {header + text + " when var(a)\n", "line 8: a comparison is missing its operator"},
      {header + text + " when " + std::string(20, '(') + "1 = 1" + std::string(20, ')') + "\n", "line 8: conditions nested more than 16 deep"},
      {header + text + " when not not not not not not not not not not not not not not not not not 1 = 1\n",
       "line 8: conditions nested more than 16 deep"},
      {header + "picture \"p\"\n image var(a)\n file var(b)\n", "line 7: a picture takes one 'image' or 'file' statement"},
      {header + table + " line\n  cell 30 text \"a\"\n  cell 30\n end\n", "line 11: the line's cells are wider than their table"},
      {header + table + " line\n  cell 30 fill #12345\n", "line 9: the colour '#12345' is not #RRGGBB"},
      {header + table + " line\n  cell 30 frame 1\n", "line 9: unknown cell attribute 'frame'"},
      {header + table + "end\n" + table + "end\n", "line 9: a second table"},
      {header + table + " when 1 = 1\nend\n", "line 9: the table cannot have a condition"},
      {header + "layer \"Erste\" first\ntable \"t\"\n layer \"Erste\"\n rect 10 10 50 100\nend\n",
       "line 9: the table must lie on a layer of all pages"},
      {"project \"p\"\nfont \"Calibri\"\n", "line 3: the 'page' statement is missing"},
      {"project \"p\"\ntext \"a\"\n", "line 2: an object before the 'page' statement"},
      {"project \"p\"\npage 297 210 portrait\n", "line 2: the page size does not match its orientation"},
      {header + "project \"zwei\"\n", "line 5: a second 'project' statement"},
      {header + text + " content \"a\tb\" \"\x01\"\n", "line 8: a control character"},
      {header + text + " content 1e300\n", "line 8: the number '1e300' is too large: below 1e15"},
      {header + text + " content \"x\" -1000000000000000\n", "line 8: the number '-1000000000000000' is too large: below 1e15"},
      {header + text + " content 1e15\n", "line 8: the number '1e15' is too large: below 1e15"},
      {header + text + " when var(a) = 9.3e18\n", "line 8: the number '9.3e18' is too large: below 1e15"},
      {header + text + " content if(1 = 1, 1e16, 0)\n", "line 8: the number '1e16' is too large: below 1e15"},
  };
  for (const Case& c : cases) {
    const platform::ReportProjectParse parse = platform::ParseReportProject(Project(c.project));
    EXPECT_FALSE(parse.project.has_value()) << c.project;
    EXPECT_EQ(parse.error, c.error) << c.project;
  }
}

TEST(ReportProject, ProjectsThatAreNotUtf16TextAreRefused) {
  const std::vector<std::uint8_t> utf8(kHeader.begin(), kHeader.end());
  std::vector<std::uint8_t> odd = Project(kHeader);
  odd.push_back(0x20);
  std::u16string unpaired = qv::Utf8ToUtf16(kHeader);
  unpaired += u"project \"";
  unpaired.push_back(static_cast<char16_t>(0xD800));
  unpaired += u"\"\n";
  std::vector<std::uint8_t> huge = Project(kHeader);
  huge.resize((1u << 20) + 2, 0x20);
  const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
      {utf8, "the project does not start with a UTF-16 byte-order mark"},
      {{}, "the project does not start with a UTF-16 byte-order mark"},
      {odd, "the project ends in the middle of a UTF-16 code unit"},
      {Utf16Bytes(unpaired), "line 5: an unpaired UTF-16 surrogate"},
      {huge, "the project is larger than 1 MiB"},
  };
  for (const auto& [bytes, error] : cases) {
    const platform::ReportProjectParse parse = platform::ParseReportProject(bytes);
    EXPECT_FALSE(parse.project.has_value());
    EXPECT_EQ(parse.error, error);
  }
  // Big-endian with its mark reads as well.
  std::vector<std::uint8_t> bigEndian = Project(kHeader);
  // Swapping every byte pair, the mark included, turns FF FE into FE FF and the text into
  // big-endian.
  for (std::size_t i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
  EXPECT_TRUE(platform::ParseReportProject(bigEndian).project.has_value());
}

TEST(ReportProject, ConditionsReadNumbersTextsAndChoices) {
  // Each value is held as text with its type; "Minus" has the text type, yet its content still
  // reads as the number -1 in comparisons.
  const platform::ReportEntries variables{
      {u"Eins", {platform::kLlTypeNumeric, u"1", nullptr}},
      {u"Null", {platform::kLlTypeNumeric, u"0", nullptr}},
      {u"Leer", {platform::kLlTypeText, u"", nullptr}},
      {u"Name", {platform::kLlTypeText, u"Ost", nullptr}},
      {u"Minus", {platform::kLlTypeText, u"-1", nullptr}},
  };
  // "and" binds tighter than "or", so the second compound case is Null = 1 or (Eins = 1 and Leer =
  // ""), which is true; "not" binds tighter than "and"; text comparison is case-sensitive.
  const std::pair<std::string, bool> cases[] = {
      {"var(Eins) = 1", true},
      {"var(Eins) != 1", false},
      {"var(Minus) != -1", false},
      {"var(Minus) < 0", true},
      {"var(Name) = 1", false},   // a text that is no number equals no number
      {"var(Name) != 1", true},
      {"var(Leer) = \"\"", true},
      {"var(Name) = \"Ost\"", true},
      {"var(Name) = \"ost\"", false},
      {"var(Fehlt) = \"\"", true},  // an undefined name reads as empty
      {"var(Eins) = 1 and var(Null) = 1", false},
      {"var(Null) = 1 or var(Eins) = 1 and var(Leer) = \"\"", true},
      {"(var(Null) = 1 or var(Eins) = 1) and var(Name) = \"West\"", false},
      {"not var(Null) = 1 and var(Eins) = 1", true},
      {"pagenumber < pagecount", true},
      {"if(var(Eins) = 1, var(Name), \"x\") = \"Ost\"", true},
  };
  for (const auto& [condition, shown] : cases) {
    const std::string source = std::string(kHeader) + "text \"a\"\n layer \"Basis\"\n rect 1 1 10 10\n content \"x\"\n when " + condition + "\nend\n";
    const platform::ReportProjectParse parse = platform::ParseReportProject(Project(source));
    ASSERT_TRUE(parse.project.has_value()) << condition << ": " << parse.error;
    // With page 1 of 2, "pagenumber < pagecount" holds.
    const platform::ReportContext context{variables, nullptr, 1, 2};
    EXPECT_EQ(platform::IsShown(parse.project->objects[0].shownWhen, context), shown) << condition;
  }
}

// The largest numbers a project may hold print digit for digit.
TEST(ReportProject, NumbersUpToTheirLimitAreShownExactly) {
  // Fifteen nines is the largest whole number below the 1e15 limit and must print without an
  // exponent or rounding.
  const std::pair<std::string, std::u16string> cases[] = {
      {"999999999999999", u"999999999999999"}, {"-999999999999999", u"-999999999999999"}, {"0.25", u"0.25"}, {"-3", u"-3"}};
  for (const auto& [number, shown] : cases) {
    const std::string source = std::string(kHeader) + "text \"a\"\n layer \"Basis\"\n rect 1 1 10 10\n content " + number + "\nend\n";
    const platform::ReportProjectParse parse = platform::ParseReportProject(Project(source));
    ASSERT_TRUE(parse.project.has_value()) << number << ": " << parse.error;
    const platform::ReportEntries variables;
    EXPECT_EQ(platform::EvaluateText(parse.project->objects[0].content, platform::ReportContext{variables}), shown) << number;
  }
}

// Whatever puts a number into a value, its text is defined: a whole number prints as one only
// where a long long holds it.
TEST(ReportProject, NumbersBeyondEveryIntegerPrintAsDoubles) {
  // 9223372036854775808.0 is 2^63, one past what a long long holds, so it prints as a double with
  // 15 significant digits; -2^63 is the least long long and 9223372036854774784 the largest double
  // below 2^63, so both print whole.
  const std::pair<double, std::u16string> cases[] = {
      {1e300, u"1e+300"},
      {-1e300, u"-1e+300"},
      {9223372036854775808.0, u"9.22337203685478e+018"},
      {-9223372036854775808.0, u"-9223372036854775808"},
      {9223372036854774784.0, u"9223372036854774784"},
      {2.5, u"2.5"},
  };
  const platform::ReportEntries variables;
  for (const auto& [number, shown] : cases) {
    // The value is built by hand rather than parsed, so numbers past the project's limit reach
    // EvaluateText.
    platform::ReportValue value;
    value.kind = platform::ReportValue::Kind::Number;
    value.number = number;
    EXPECT_EQ(platform::EvaluateText({value}, platform::ReportContext{variables}), shown) << number;
  }
}

TEST(ReportResources, TheReportsPicturesAndProjectAreResources) {
  // Each tuple is a bitmap's resource id, width and height in pixels.
  const std::tuple<int, int, int> sizes[] = {{267, 709, 311}, {268, 19, 19}, {269, 19, 19}, {191, 271, 23}};
  for (const auto& [id, width, height] : sizes) {
    const auto bitmap = platform::Resources::LoadBitmap(id);
    ASSERT_TRUE(bitmap.has_value()) << id;
    EXPECT_EQ(bitmap->width, width) << id;
    EXPECT_EQ(bitmap->height, height) << id;
  }
  // The marks: green and red at their centres, white in their corners.
  const auto ok = platform::Resources::LoadBitmap(268);
  const auto nok = platform::Resources::LoadBitmap(269);
  // At(x, y) compares as a 24-bit RGB value, white being 0xFFFFFF.
  EXPECT_EQ(ok->At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(nok->At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(ok->At(9, 2), 0x239B56u);
  EXPECT_EQ(nok->At(9, 2), 0xC0392Bu);
  const auto project = platform::Resources::LoadData(322, "REPORT");
  ASSERT_TRUE(project.has_value());
  ASSERT_GE(project->size(), 2u);
  // The project resource starts with the little-endian mark FF FE, like the bytes Utf16Bytes
  // builds.
  EXPECT_EQ((*project)[0], 0xFF);
  EXPECT_EQ((*project)[1], 0xFE);
  // Resource 323 does not exist, and LoadData returns an empty optional for it.
  EXPECT_FALSE(platform::Resources::LoadData(323, "REPORT").has_value());
}

}  // namespace
