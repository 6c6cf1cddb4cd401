// The report project's parser: UTF-16 text, one statement per line, blocks closed by "end".
// Every size, count and nesting depth is bounded, and the first fault refuses the whole project
// with its line number.
#include <cmath>
#include <string_view>

#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/ReportProject.h"

namespace platform {
namespace {

// The size is checked before anything is decoded, so the decoded text holds at most (1048576 - 2)
// / 2 = 524287 UTF-16 code units.
constexpr std::size_t kMaxProjectBytes = 1 << 20;
// Counted in UTF-16 code units after a trailing carriage return is trimmed; a longer line refuses
// the whole project rather than being cut.
constexpr std::size_t kMaxLineLength = 4096;
constexpr std::size_t kMaxObjects = 500;
constexpr std::size_t kMaxLayers = 16;
constexpr std::size_t kMaxTableLines = 200;
constexpr std::size_t kMaxCells = 32;
constexpr std::size_t kMaxContentValues = 64;
// One depth counter is shared by values and conditions: each if(...), 'not' and parenthesised
// group adds one level, and Value, Condition and Unary refuse anything deeper.
constexpr int kMaxNesting = 16;
// Only the page size has this fixed bound; rects, line heights, cell widths and picture heights
// are bounded by the page or table size instead.
constexpr double kMaxPageSize = 2000.0;  // millimetres
constexpr double kMinFontSize = 1.0;     // points
constexpr double kMaxFontSize = 200.0;
// A number that a project shows or compares stays below this magnitude: the report prints numbers
// with 15 digits, which hold no larger one exactly.
constexpr double kValueMagnitudeLimit = 1e15;

// ---- Text ----------------------------------------------------------------------------------

struct DecodedText {
  std::u16string text;
  std::string error;
};

// Checks size, byte-order mark and even length in that order; the mark itself is not copied into
// the text. Surrogate pairs are left for CheckCharacters to check line by line.
DecodedText DecodeUtf16(std::span<const std::uint8_t> bytes) {
  DecodedText decoded;
  if (bytes.size() > kMaxProjectBytes) {
    decoded.error = "the project is larger than 1 MiB";
    return decoded;
  }
  if (bytes.size() < 2 || !((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    decoded.error = "the project does not start with a UTF-16 byte-order mark";
    return decoded;
  }
  if (bytes.size() % 2 != 0) {
    decoded.error = "the project ends in the middle of a UTF-16 code unit";
    return decoded;
  }
  // The earlier check guarantees the mark is one of the two orders, so the first byte alone tells
  // them apart.
  const bool littleEndian = bytes[0] == 0xFF;
  decoded.text.reserve(bytes.size() / 2);
  // Starts at 2 to skip the mark; the even-length check guarantees bytes[i + 1] exists on every
  // step.
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    const unsigned first = littleEndian ? bytes[i] : bytes[i + 1];
    const unsigned second = littleEndian ? bytes[i + 1] : bytes[i];
    // `first` is always the low byte. For big-endian bytes 12 34, first = 0x34 and second = 0x12,
    // giving 0x1234.
    decoded.text.push_back(static_cast<char16_t>(first | (second << 8)));
  }
  return decoded;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Empty when the line is sound UTF-16 without control characters other than tabs.
std::string CheckCharacters(std::u16string_view line) {
  // A high surrogate directly followed by a low one is a pair and both are skipped; a low
  // surrogate first, or a high one at the line's end, is refused.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (IsHighSurrogate(c) && i + 1 < line.size() && IsLowSurrogate(line[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return "an unpaired UTF-16 surrogate";
    } else if ((c < 0x20 && c != u'\t') || c == 0x7F) {
      return "a control character";
    }
  }
  return {};
}

std::string Quote(std::u16string_view text) { return "'" + qv::Utf16ToUtf8(text) + "'"; }

// ---- Tokens ----------------------------------------------------------------------------------

struct Token {
  // Word is any run up to a blank, quote or symbol character, so keywords, numbers, colours such
  // as #RRGGBB and names are all words; String holds the text with escapes already resolved.
  enum class Kind { Word, String, Symbol };
  Kind kind = Kind::Word;
  std::u16string text;
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
// These characters end a word, so "var(a)" splits into var, (, a and ).
bool IsSymbolStart(char16_t c) { return c == u'(' || c == u')' || c == u',' || c == u'=' || c == u'!' || c == u'<' || c == u'>'; }

// Splits one line into tokens; an error text when it cannot.
std::string Tokenize(std::u16string_view line, std::vector<Token>& tokens) {
  // Appends to `tokens`; Parse clears the vector before each line, and a line that fails here
  // refuses the project.
  std::size_t i = 0;
  while (i < line.size()) {
    const char16_t c = line[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == u'"') {
      Token token{Token::Kind::String, {}};
      ++i;
      bool closed = false;
      while (i < line.size() && !closed) {
        char16_t d = line[i++];
        if (d == u'"') {
          closed = true;
        } else if (d == u'\\') {
          if (i >= line.size()) return "a text ends in an escape";
          d = line[i++];
          if (d == u'n') token.text.push_back(u'\n');
          else if (d == u'"' || d == u'\\') token.text.push_back(d);
          else return "an unknown escape \\" + qv::Utf16ToUtf8(std::u16string(1, d));
        } else {
          token.text.push_back(d);
        }
      }
      // Parse splits lines before tokenizing, so a quoted text can never span lines.
      if (!closed) return "a text without its closing quote";
      tokens.push_back(std::move(token));
    } else if (IsSymbolStart(c)) {
      Token token{Token::Kind::Symbol, std::u16string(1, c)};
      ++i;
      // Only '!', '<' and '>' combine with a following '='; "==" becomes two '=' tokens, and
      // Comparison then refuses the second one as a value.
      if ((c == u'!' || c == u'<' || c == u'>') && i < line.size() && line[i] == u'=') token.text.push_back(line[i++]);
      // Refusing a lone '!' here means Comparison only ever sees "!=".
      if (token.text == u"!") return "'!' without '='";
      tokens.push_back(std::move(token));
    } else {
      Token token{Token::Kind::Word, {}};
      while (i < line.size() && !IsBlank(line[i]) && line[i] != u'"' && !IsSymbolStart(line[i])) token.text.push_back(line[i++]);
      tokens.push_back(std::move(token));
    }
  }
  return {};
}

// ---- Parser ----------------------------------------------------------------------------------

class Parser {
 public:
  ReportProjectParse Parse(std::u16string_view text);

 private:
  // Selects which statements are accepted: the top level, inside a text, picture or table, or
  // inside a table's line. OpenObject and OpenLine enter a block; CloseObject and CloseLine leave
  // it.
  enum class Block { None, Object, Line };

  // Statement level.
  bool Statement();
  bool TopStatement(std::u16string_view keyword);
  bool ObjectStatement(std::u16string_view keyword);
  bool LineStatement(std::u16string_view keyword);
  bool OpenObject(ReportObject::Kind kind);
  bool OpenLine();
  bool CloseObject();
  bool CloseLine();
  bool Cell();
  bool Finish();

  // Arguments.
  bool Fail(std::string message);
  bool AtEnd() const { return m_next >= m_tokens.size(); }
  bool PeekWord(std::u16string_view word) const;
  bool PeekSymbol(std::u16string_view symbol) const;
  bool ExpectEnd();
  bool ExpectSymbol(std::u16string_view symbol);
  bool String(std::u16string& out, const char* what);
  bool Word(std::u16string& out, const char* what);
  bool Number(double& out, const char* what, double min, double max);
  bool Colour(std::uint32_t& out);
  bool Align(ReportAlign& out);
  bool Rect(ReportRect& out);
  bool Content(std::vector<ReportValue>& out);
  bool ShownWhen(std::optional<ReportCondition>& out);

  // Values and conditions.
  bool Value(ReportValue& out, int depth);
  bool Name(std::u16string& out);
  // "a or b and c": or binds weaker than and, not binds closest.
  bool Condition(ReportCondition& out, int depth);
  bool Conjunction(ReportCondition& out, int depth);
  // Operands joined by `keyword` into one condition of `kind` (a single operand stands alone).
  using Operand = bool (Parser::*)(ReportCondition&, int);
  // `depth` is passed unchanged to each operand, so a long chain of 'and' or 'or' does not count
  // as nesting.
  bool Chain(ReportCondition& out, int depth, std::u16string_view keyword, ReportCondition::Kind kind, Operand operand);
  bool Unary(ReportCondition& out, int depth);
  bool Comparison(ReportCondition& out, int depth);

  // Built up statement by statement; it is returned only when no statement failed.
  ReportProject m_project;
  bool m_hasProject = false;
  bool m_hasPage = false;
  bool m_hasFont = false;
  Block m_block = Block::None;
  // The object being built; it is moved into m_project.objects only on its 'end', so unclosed
  // objects never reach the project.
  ReportObject m_object;
  bool m_objectHasLayer = false;
  bool m_objectHasRect = false;
  // Line numbers where the open object and table line started, used by Finish to name an unclosed
  // block.
  std::size_t m_objectLine = 0;
  ReportTableLine m_line;
  std::size_t m_lineLine = 0;
  std::vector<Token> m_tokens;
  std::size_t m_next = 0;
  std::size_t m_lineNumber = 0;
  // Holds only the first failure; Fail ignores later messages.
  std::string m_error;
};

ReportProjectParse Parser::Parse(std::u16string_view text) {
  std::size_t start = 0;
  // `<=` lets the text after the last '\n' be visited too. For "a\nb" (size 3) the lines are "a"
  // and "b", after which start becomes 4 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    // Trimming a trailing carriage return lets CRLF and LF files parse alike.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    ++m_lineNumber;
    start = end + 1;
    if (line.size() > kMaxLineLength) {
      Fail("the line is longer than 4096 characters");
      break;
    }
    if (const std::string fault = CheckCharacters(line); !fault.empty()) {
      Fail(fault);
      break;
    }
    const std::size_t first = line.find_first_not_of(u" \t");
    // Only a line whose first non-blank character is '#' is a comment; a '#' later in the line is
    // tokenized, as colours need.
    if (first == std::u16string_view::npos || line[first] == u'#') continue;
    m_tokens.clear();
    m_next = 0;
    if (const std::string fault = Tokenize(line, m_tokens); !fault.empty()) {
      Fail(fault);
      break;
    }
    // Statement returns false only after calling Fail, so m_error is set whenever the loop stops
    // here.
    if (!Statement()) break;
  }
  // Runs only when every line parsed; its failures carry the last counted line number.
  if (m_error.empty()) Finish();
  ReportProjectParse result;
  if (m_error.empty()) result.project = std::move(m_project);
  result.error = m_error;
  return result;
}

bool Parser::Fail(std::string message) {
  // The line number is the one current at the call, so failures found while reading a statement
  // report that statement's line.
  if (m_error.empty()) m_error = "line " + qv::FormatInt(static_cast<long long>(m_lineNumber)) + ": " + message;
  return false;
}

bool Parser::Statement() {
  std::u16string keyword;
  // m_tokens is never empty here: blank lines are skipped, and a line with a non-blank character
  // yields at least one token or a tokenize error.
  if (m_tokens.front().kind != Token::Kind::Word) return Fail("a statement must start with a keyword");
  keyword = m_tokens.front().text;
  // Argument readers start after the keyword; the 'when' statement in an object moves back to 0.
  m_next = 1;
  switch (m_block) {
    case Block::None: return TopStatement(keyword);
    case Block::Object: return ObjectStatement(keyword);
    case Block::Line: return LineStatement(keyword);
  }
  return false;
}

bool Parser::TopStatement(std::u16string_view keyword) {
  if (keyword == u"project") {
    if (m_hasProject) return Fail("a second 'project' statement");
    m_hasProject = true;
    // Every top-level statement reads its arguments and then ExpectEnd refuses any token left
    // over.
    return String(m_project.description, "the project's description") && ExpectEnd();
  }
  if (keyword == u"page") {
    if (m_hasPage) return Fail("a second 'page' statement");
    m_hasPage = true;
    std::u16string orientation;
    if (!Number(m_project.pageWidth, "the page width", 1.0, kMaxPageSize) ||
        !Number(m_project.pageHeight, "the page height", 1.0, kMaxPageSize) || !Word(orientation, "the orientation")) {
      return false;
    }
    if (orientation != u"portrait" && orientation != u"landscape") return Fail("the orientation must be portrait or landscape");
    m_project.landscape = orientation == u"landscape";
    // Landscape needs width > height and portrait the opposite, so a square page passes only as
    // portrait. Example: 297 210 landscape passes, 210 297 landscape fails.
    if (m_project.landscape != (m_project.pageWidth > m_project.pageHeight)) {
      return Fail("the page size does not match its orientation");
    }
    return ExpectEnd();
  }
  if (keyword == u"font") {
    if (m_hasFont) return Fail("a second 'font' statement");
    m_hasFont = true;
    if (!String(m_project.fontFamily, "the font family")) return false;
    if (m_project.fontFamily.empty()) return Fail("the font family is empty");
    return ExpectEnd();
  }
  if (keyword == u"layer") {
    ReportLayer layer;
    std::u16string pages;
    if (!String(layer.name, "the layer's name") || !Word(pages, "the layer's pages")) return false;
    if (pages == u"all") layer.pages = ReportLayerPages::All;
    else if (pages == u"first") layer.pages = ReportLayerPages::First;
    else if (pages == u"following") layer.pages = ReportLayerPages::Following;
    else return Fail("a layer's pages must be all, first or following");
    // The duplicate check runs before the count check, so a seventeenth layer with a repeated name
    // reports the repeat.
    for (const ReportLayer& other : m_project.layers) {
      if (other.name == layer.name) return Fail("a second layer " + Quote(layer.name));
    }
    // ObjectStatement searches only the layers declared so far, so an object can name only a layer
    // declared above it.
    if (m_project.layers.size() >= kMaxLayers) return Fail("more than 16 layers");
    m_project.layers.push_back(std::move(layer));
    return ExpectEnd();
  }
  // Only text, picture and table open an object; PictureFile is chosen later by a 'file' statement
  // inside a picture.
  if (keyword == u"text") return OpenObject(ReportObject::Kind::Text);
  if (keyword == u"picture") return OpenObject(ReportObject::Kind::Picture);
  if (keyword == u"table") return OpenObject(ReportObject::Kind::Table);
  if (keyword == u"end") return Fail("'end' without a block to end");
  return Fail("unknown statement " + Quote(keyword));
}

bool Parser::OpenObject(ReportObject::Kind kind) {
  if (!m_hasPage) return Fail("an object before the 'page' statement");
  if (m_project.objects.size() >= kMaxObjects) return Fail("more than 500 objects");
  if (kind == ReportObject::Kind::Table && m_project.Table() != nullptr) return Fail("a second table");
  // A fresh object and fresh flags keep nothing of the previous object.
  m_object = ReportObject{};
  m_object.kind = kind;
  m_objectHasLayer = false;
  m_objectHasRect = false;
  m_objectLine = m_lineNumber;
  m_block = Block::Object;
  return String(m_object.name, "the object's name") && ExpectEnd();
}

bool Parser::ObjectStatement(std::u16string_view keyword) {
  const bool isText = m_object.kind == ReportObject::Kind::Text;
  // PictureFile counts as a picture so that a second 'image' or 'file' reaches the duplicate check
  // rather than the unknown-statement message.
  const bool isPicture = m_object.kind == ReportObject::Kind::Picture || m_object.kind == ReportObject::Kind::PictureFile;
  const bool isTable = m_object.kind == ReportObject::Kind::Table;
  if (keyword == u"end") return ExpectEnd() && CloseObject();
  if (keyword == u"layer") {
    std::u16string name;
    if (!String(name, "the layer's name")) return false;
    // The first layer with the name is taken; a later 'layer' statement replaces the choice.
    for (std::size_t i = 0; i < m_project.layers.size(); ++i) {
      if (m_project.layers[i].name == name) {
        m_object.layer = i;
        m_objectHasLayer = true;
        return ExpectEnd();
      }
    }
    return Fail("unknown layer " + Quote(name));
  }
  if (keyword == u"rect") {
    if (!Rect(m_object.rect)) return false;
    m_objectHasRect = true;
    return ExpectEnd();
  }
  if (keyword == u"when") {
    // ShownWhen expects to see the 'when' word itself, so the cursor goes back onto the keyword.
    m_next = 0;  // the condition starts with its keyword
    return ShownWhen(m_object.shownWhen) && ExpectEnd();
  }
  // Statements that do not suit the object's kind fall through to the unknown-statement message,
  // e.g. 'bold' in a table.
  if (keyword == u"align" && !isTable) return Align(m_object.style.align) && ExpectEnd();
  if (keyword == u"size" && isText) {
    return Number(m_object.style.sizePoints, "the font size", kMinFontSize, kMaxFontSize) && ExpectEnd();
  }
  if (keyword == u"bold" && isText) {
    m_object.style.bold = true;
    return ExpectEnd();
  }
  if (keyword == u"content" && isText) {
    if (!m_object.content.empty()) return Fail("a second 'content' statement");
    // Content stops at a 'when' word, which ExpectEnd then refuses, so a text's condition needs
    // its own 'when' statement.
    if (!Content(m_object.content)) return false;
    if (m_object.content.empty()) return Fail("'content' without values");
    return ExpectEnd();
  }
  if ((keyword == u"image" || keyword == u"file") && isPicture) {
    if (!m_object.content.empty()) return Fail("a picture takes one 'image' or 'file' statement");
    // The statement decides the kind; the single value may be any value, such as a variable or an
    // if(...).
    m_object.kind = keyword == u"image" ? ReportObject::Kind::Picture : ReportObject::Kind::PictureFile;
    ReportValue value;
    if (!Value(value, 0)) return false;
    m_object.content.push_back(std::move(value));
    return ExpectEnd();
  }
  if (keyword == u"line" && isTable) return OpenLine();
  return Fail("unknown statement " + Quote(keyword) + " in " + Quote(m_object.name));
}

bool Parser::CloseObject() {
  // The checks run in this order, so the message names the first missing part: layer, table rules,
  // rect, then content.
  if (!m_objectHasLayer) return Fail(Quote(m_object.name) + " has no layer");
  if (m_object.kind == ReportObject::Kind::Table) {
    // Records go on every page the table needs, so the table is always shown.
    if (m_project.layers[m_object.layer].pages != ReportLayerPages::All) return Fail("the table must lie on a layer of all pages");
    if (m_object.shownWhen) return Fail("the table cannot have a condition");
  }
  if (!m_objectHasRect) return Fail(Quote(m_object.name) + " has no rect");
  // A table may close with no lines at all.
  if (m_object.kind != ReportObject::Kind::Table && m_object.content.empty()) {
    return Fail(Quote(m_object.name) + (m_object.kind == ReportObject::Kind::Text ? " has no content" : " has no image or file"));
  }
  m_project.objects.push_back(std::move(m_object));
  m_block = Block::None;
  return true;
}

bool Parser::OpenLine() {
  if (m_object.lines.size() >= kMaxTableLines) return Fail("a table of more than 200 lines");
  m_line = ReportTableLine{};
  m_lineLine = m_lineNumber;
  // Attributes are read up to an optional 'when'; each may repeat and the last one wins.
  while (!AtEnd() && !PeekWord(u"when")) {
    std::u16string attribute;
    if (!Word(attribute, "a line attribute")) return false;
    if (attribute == u"height") {
      if (!Number(m_line.minHeight, "the line height", 0.0, m_project.pageHeight)) return false;
    } else if (attribute == u"above") {
      if (!Number(m_line.spaceAbove, "the space above the line", 0.0, m_project.pageHeight)) return false;
    } else if (attribute == u"rule") {
      std::uint32_t colour = 0;
      if (!Colour(colour)) return false;
      m_line.ruleBelow = colour;
    } else {
      return Fail("unknown line attribute " + Quote(attribute));
    }
  }
  // m_block changes only after the whole statement parsed, so a failing line statement never opens
  // a block.
  if (!ShownWhen(m_line.shownWhen) || !ExpectEnd()) return false;
  m_block = Block::Line;
  return true;
}

bool Parser::LineStatement(std::u16string_view keyword) {
  if (keyword == u"cell") return Cell();
  if (keyword == u"end") return ExpectEnd() && CloseLine();
  return Fail("unknown statement " + Quote(keyword) + " in a table line");
}

bool Parser::CloseLine() {
  double width = 0.0;
  for (const ReportCell& cell : m_line.cells) width += cell.width;
  // The tolerance absorbs decimal rounding: cells 33.3, 33.3 and 33.4 in a table 100 wide may sum
  // to slightly above 100 and still pass.
  if (width > m_object.rect.width + 1e-9) return Fail("the line's cells are wider than their table");
  m_object.lines.push_back(std::move(m_line));
  m_block = Block::Object;
  return true;
}

bool Parser::Cell() {
  // Cell widths are bounded by the table's width, so the table's rect must come before any cell.
  if (!m_objectHasRect) return Fail("a table line before the table's rect");
  if (m_line.cells.size() >= kMaxCells) return Fail("a line of more than 32 cells");
  ReportCell cell;
  // Each cell is 0.1 mm up to the table width; only their sum is checked, at CloseLine.
  if (!Number(cell.width, "the cell width", 0.1, m_object.rect.width)) return false;
  // Style attributes come first; 'text' and 'image' end the attribute list, so only a 'when'
  // condition may follow them.
  while (!AtEnd() && !PeekWord(u"when")) {
    std::u16string attribute;
    if (!Word(attribute, "a cell attribute")) return false;
    if (attribute == u"size") {
      if (!Number(cell.style.sizePoints, "the font size", kMinFontSize, kMaxFontSize)) return false;
    } else if (attribute == u"bold") {
      cell.style.bold = true;
    } else if (attribute == u"align") {
      if (!Align(cell.style.align)) return false;
    } else if (attribute == u"fill") {
      std::uint32_t colour = 0;
      if (!Colour(colour)) return false;
      cell.fill = colour;
    } else if (attribute == u"height") {
      if (!Number(cell.pictureHeight, "the picture height", 0.1, m_project.pageHeight)) return false;
    } else if (attribute == u"text") {
      cell.kind = ReportCell::Kind::Text;
      if (!Content(cell.content)) return false;
      if (cell.content.empty()) return Fail("'text' without values");
      // Content has already stopped at 'when' or at the line's end.
      break;
    } else if (attribute == u"image") {
      cell.kind = ReportCell::Kind::Picture;
      ReportValue value;
      if (!Value(value, 0)) return false;
      cell.content.push_back(std::move(value));
      // One value is read for a picture; any further value then fails in ShownWhen as a token that
      // is not 'when'.
      break;
    } else {
      return Fail("unknown cell attribute " + Quote(attribute));
    }
  }
  // A cell with neither 'text' nor 'image' stays Empty and still takes its width.
  if (!ShownWhen(cell.shownWhen) || !ExpectEnd()) return false;
  m_line.cells.push_back(std::move(cell));
  return true;
}

bool Parser::Finish() {
  // An unclosed line is reported before its unclosed table, since the line is the innermost block.
  if (m_block == Block::Line) return Fail("the table line opened on line " + qv::FormatInt(static_cast<long long>(m_lineLine)) + " has no 'end'");
  if (m_block == Block::Object) return Fail(Quote(m_object.name) + " opened on line " + qv::FormatInt(static_cast<long long>(m_objectLine)) + " has no 'end'");
  if (!m_hasProject) return Fail("the 'project' statement is missing");
  if (!m_hasPage) return Fail("the 'page' statement is missing");
  if (!m_hasFont) return Fail("the 'font' statement is missing");
  return true;
}

// ---- Arguments -------------------------------------------------------------------------------

bool Parser::PeekWord(std::u16string_view word) const {
  // Only Word tokens match, so a quoted "when" is a text value, not the keyword.
  return !AtEnd() && m_tokens[m_next].kind == Token::Kind::Word && m_tokens[m_next].text == word;
}

bool Parser::PeekSymbol(std::u16string_view symbol) const {
  return !AtEnd() && m_tokens[m_next].kind == Token::Kind::Symbol && m_tokens[m_next].text == symbol;
}

bool Parser::ExpectEnd() {
  if (AtEnd()) return true;
  return Fail("unexpected " + Quote(m_tokens[m_next].text) + " at the end of the statement");
}

bool Parser::ExpectSymbol(std::u16string_view symbol) {
  if (PeekSymbol(symbol)) {
    ++m_next;
    return true;
  }
  return Fail("expected " + Quote(symbol) + (AtEnd() ? " at the end of the line" : " before " + Quote(m_tokens[m_next].text)));
}

bool Parser::String(std::u16string& out, const char* what) {
  // Takes exactly one quoted text; an empty one is accepted here, and only the font statement
  // refuses it.
  if (AtEnd() || m_tokens[m_next].kind != Token::Kind::String) return Fail(std::string(what) + " must be a quoted text");
  out = m_tokens[m_next++].text;
  return true;
}

bool Parser::Word(std::u16string& out, const char* what) {
  if (AtEnd() || m_tokens[m_next].kind != Token::Kind::Word) return Fail(std::string(what) + " is missing");
  out = m_tokens[m_next++].text;
  return true;
}

bool Parser::Number(double& out, const char* what, double min, double max) {
  std::u16string word;
  if (!Word(word, what)) return false;
  // Both bounds are inclusive. Example: a rect width of 0.05 is refused against the minimum 0.1,
  // while 0.1 passes.
  const std::optional<double> value = qv::ParseDouble(qv::Utf16ToUtf8(word));
  if (!value || !std::isfinite(*value)) return Fail(std::string(what) + " " + Quote(word) + " is not a number");
  if (*value < min || *value > max) {
    return Fail(std::string(what) + " " + Quote(word) + " lies outside " + qv::FormatGeneral(min, 6) + " to " + qv::FormatGeneral(max, 6));
  }
  out = *value;
  return true;
}

bool Parser::Colour(std::uint32_t& out) {
  std::u16string word;
  if (!Word(word, "the colour")) return false;
  // Exactly '#' and six hex digits of either case; the loop stops at the first other character
  // because `valid` is part of its condition.
  bool valid = word.size() == 7 && word[0] == u'#';
  std::uint32_t colour = 0;
  for (std::size_t i = 1; valid && i < word.size(); ++i) {
    const char16_t c = word[i];
    std::uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else valid = false;
    // Each digit shifts in four bits, so six digits fill 24 bits: "#1A2b3C" gives 0x1A2B3C.
    colour = colour << 4 | digit;
  }
  if (!valid) return Fail("the colour " + Quote(word) + " is not #RRGGBB");
  out = colour;
  return true;
}

bool Parser::Align(ReportAlign& out) {
  std::u16string word;
  if (!Word(word, "the alignment")) return false;
  if (word == u"left") out = ReportAlign::Left;
  else if (word == u"center") out = ReportAlign::Center;
  else if (word == u"right") out = ReportAlign::Right;
  else return Fail("the alignment must be left, center or right");
  return true;
}

bool Parser::Rect(ReportRect& out) {
  // The page size is known here because OpenObject refuses objects before the 'page' statement.
  if (!Number(out.left, "the left edge", 0.0, m_project.pageWidth) || !Number(out.top, "the top edge", 0.0, m_project.pageHeight) ||
      !Number(out.width, "the width", 0.1, m_project.pageWidth) || !Number(out.height, "the height", 0.1, m_project.pageHeight)) {
    return false;
  }
  // Each number alone may be in range while their sum is not: on a page 210 wide, left 150 and
  // width 70 reach 220 and are refused.
  if (out.Right() > m_project.pageWidth + 1e-9 || out.Bottom() > m_project.pageHeight + 1e-9) return Fail("the rect reaches past the page");
  return true;
}

bool Parser::Content(std::vector<ReportValue>& out) {
  // Values follow one another without separators, e.g. "Page " pagenumber " of " pagecount gives
  // four values; reading stops at the line's end or at 'when'.
  while (!AtEnd() && !PeekWord(u"when")) {
    if (out.size() >= kMaxContentValues) return Fail("more than 64 values in one text");
    ReportValue value;
    if (!Value(value, 0)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

bool Parser::ShownWhen(std::optional<ReportCondition>& out) {
  // Nothing left means no condition; otherwise the next token must be 'when'.
  if (AtEnd()) return true;
  if (!PeekWord(u"when")) return Fail("expected 'when' before " + Quote(m_tokens[m_next].text));
  // Reached when an object's 'when' statement is given twice.
  if (out) return Fail("a second condition");
  ++m_next;
  ReportCondition condition;
  if (!Condition(condition, 0)) return false;
  out = std::move(condition);
  return true;
}

// ---- Values and conditions -------------------------------------------------------------------

bool Parser::Name(std::u16string& out) {
  // A name is written "(" word ")", as in var(customer.name).
  if (!ExpectSymbol(u"(") || !Word(out, "the name")) return false;
  if (!IsReportName(out)) return Fail("the name " + Quote(out) + " may hold only letters, digits, '.' and '_'");
  return ExpectSymbol(u")");
}

bool Parser::Value(ReportValue& out, int depth) {
  if (depth > kMaxNesting) return Fail("values nested more than 16 deep");
  if (AtEnd()) return Fail("a value is missing");
  const Token& token = m_tokens[m_next];
  if (token.kind == Token::Kind::String) {
    out.kind = ReportValue::Kind::Text;
    out.text = token.text;
    ++m_next;
    return true;
  }
  if (token.kind != Token::Kind::Word) return Fail("expected a value before " + Quote(token.text));
  // The word is copied before the cursor advances and later calls use it.
  const std::u16string word = token.text;
  ++m_next;
  if (word == u"var" || word == u"field") {
    out.kind = word == u"var" ? ReportValue::Kind::Variable : ReportValue::Kind::Field;
    // Values are parsed only inside objects, so m_object is the object being built; text and
    // picture objects cannot show fields.
    if (out.kind == ReportValue::Kind::Field && m_object.kind != ReportObject::Kind::Table) {
      return Fail("fields can only be shown in the table");
    }
    return Name(out.text);
  }
  if (word == u"pagenumber") {
    out.kind = ReportValue::Kind::PageNumber;
    return true;
  }
  if (word == u"pagecount") {
    out.kind = ReportValue::Kind::PageCount;
    return true;
  }
  // Written if(condition, value, value), e.g. if(var(n) = 1, "item", "items"); each part is parsed
  // one level deeper.
  if (word == u"if") {
    out.kind = ReportValue::Kind::Choice;
    ReportCondition choice;
    ReportValue whenTrue;
    ReportValue whenFalse;
    if (!ExpectSymbol(u"(") || !Condition(choice, depth + 1) || !ExpectSymbol(u",") || !Value(whenTrue, depth + 1) ||
        !ExpectSymbol(u",") || !Value(whenFalse, depth + 1) || !ExpectSymbol(u")")) {
      return false;
    }
    out.choice = std::make_shared<const ReportCondition>(std::move(choice));
    out.whenTrue = std::make_shared<const ReportValue>(std::move(whenTrue));
    out.whenFalse = std::make_shared<const ReportValue>(std::move(whenFalse));
    return true;
  }
  // Any other word must be a number, so an unknown keyword is reported as an unknown value.
  const std::optional<double> number = qv::ParseDouble(qv::Utf16ToUtf8(word));
  if (!number || !std::isfinite(*number)) return Fail("unknown value " + Quote(word));
  // 999999999999999 passes; 1e15 and above, of either sign, are refused.
  if (std::fabs(*number) >= kValueMagnitudeLimit) return Fail("the number " + Quote(word) + " is too large: below 1e15");
  out.kind = ReportValue::Kind::Number;
  out.number = *number;
  return true;
}

bool Parser::Condition(ReportCondition& out, int depth) {
  if (depth > kMaxNesting) return Fail("conditions nested more than 16 deep");
  return Chain(out, depth, u"or", ReportCondition::Kind::Or, &Parser::Conjunction);
}

bool Parser::Conjunction(ReportCondition& out, int depth) {
  return Chain(out, depth, u"and", ReportCondition::Kind::And, &Parser::Unary);
}

bool Parser::Chain(ReportCondition& out, int depth, std::u16string_view keyword, ReportCondition::Kind kind, Operand operand) {
  ReportCondition first;
  if (!(this->*operand)(first, depth)) return false;
  // A single operand is returned as it is, so "a = 1" stays a Compare rather than a one-operand
  // Or.
  if (!PeekWord(keyword)) {
    out = std::move(first);
    return true;
  }
  out.kind = kind;
  out.operands.push_back(std::move(first));
  // Operands collect flat: "x = 1 or y = 2 or z = 3" gives one Or of three. Since 'or' chains
  // conjunctions, "x = 1 or y = 2 and z = 3" gives Or(x = 1, And(y = 2, z = 3)).
  while (PeekWord(keyword)) {
    ++m_next;
    ReportCondition next;
    if (!(this->*operand)(next, depth)) return false;
    out.operands.push_back(std::move(next));
  }
  return true;
}

bool Parser::Unary(ReportCondition& out, int depth) {
  if (depth > kMaxNesting) return Fail("conditions nested more than 16 deep");
  // 'not' takes the next unary only: "not a = 1 and b = 2" gives And(Not(a = 1), b = 2). Each
  // 'not' adds a level, so sixteen in a row pass and seventeen are refused.
  if (PeekWord(u"not")) {
    ++m_next;
    out.kind = ReportCondition::Kind::Not;
    out.operands.emplace_back();
    return Unary(out.operands.back(), depth + 1);
  }
  // A parenthesised group may hold 'or' and 'and' in full; no value starts with '(', so this
  // cannot be mistaken for an operand.
  if (PeekSymbol(u"(")) {
    ++m_next;
    return Condition(out, depth + 1) && ExpectSymbol(u")");
  }
  return Comparison(out, depth);
}

bool Parser::Comparison(ReportCondition& out, int depth) {
  out.kind = ReportCondition::Kind::Compare;
  // Exactly one operator is read, so comparisons do not chain: in "a < b < c" the second '<' is
  // left over and the statement's end check refuses it.
  if (!Value(out.left, depth + 1)) return false;
  static constexpr std::pair<std::u16string_view, ReportComparison> kOperators[] = {
      {u"=", ReportComparison::Equal},          {u"!=", ReportComparison::NotEqual}, {u"<", ReportComparison::Less},
      {u"<=", ReportComparison::LessOrEqual},   {u">", ReportComparison::Greater},   {u">=", ReportComparison::GreaterOrEqual}};
  for (const auto& [symbol, comparison] : kOperators) {
    if (PeekSymbol(symbol)) {
      ++m_next;
      out.comparison = comparison;
      return Value(out.right, depth + 1);
    }
  }
  return Fail(AtEnd() ? std::string("a comparison is missing its operator") : "expected a comparison before " + Quote(m_tokens[m_next].text));
}

}  // namespace

ReportProjectParse ParseReportProject(std::span<const std::uint8_t> bytes) {
  const DecodedText decoded = DecodeUtf16(bytes);
  // Decoding failures carry no line number, since no lines exist yet.
  if (!decoded.error.empty()) return ReportProjectParse{std::nullopt, decoded.error};
  // A fresh Parser per call keeps no state between projects.
  return Parser().Parse(decoded.text);
}

}  // namespace platform
