// The report project: our own text description of a report's pages (page size, layers, text and
// picture objects and one table of records, all in millimetres, with conditions), and its parser.
// The project file is written to disk before every job, so it is parsed as untrusted input.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ReportCondition;

// One operand of a content or a comparison.
struct ReportValue {
  enum class Kind { Text, Number, Variable, Field, PageNumber, PageCount, Choice };
  Kind kind = Kind::Text;
  std::u16string text;  // Text: the literal; Variable, Field: the name
  double number = 0.0;  // Number
  // Choice: `whenTrue` where `choice` holds, else `whenFalse`.
  std::shared_ptr<const ReportCondition> choice;
  std::shared_ptr<const ReportValue> whenTrue;
  std::shared_ptr<const ReportValue> whenFalse;
};

enum class ReportComparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct ReportCondition {
  enum class Kind { Compare, And, Or, Not };
  Kind kind = Kind::Compare;
  ReportComparison comparison = ReportComparison::Equal;  // Compare: left comparison right
  ReportValue left;
  ReportValue right;
  std::vector<ReportCondition> operands;  // And, Or: two or more; Not: one
};

enum class ReportAlign { Left, Center, Right };

struct ReportRect {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

struct ReportTextStyle {
  double sizePoints = 10.0;
  bool bold = false;
  ReportAlign align = ReportAlign::Left;
};

// A column of a table line: empty, a text (its values joined) or a picture.
struct ReportCell {
  enum class Kind { Empty, Text, Picture };
  Kind kind = Kind::Empty;
  double width = 0.0;
  ReportTextStyle style;
  std::optional<std::uint32_t> fill;  // 0xRRGGBB behind the cell
  double pictureHeight = 0.0;         // 0: as the picture's aspect gives for the width
  std::vector<ReportValue> content;   // Picture: exactly one value
  std::optional<ReportCondition> shownWhen;
};

struct ReportTableLine {
  double minHeight = 0.0;
  double spaceAbove = 0.0;
  std::optional<std::uint32_t> ruleBelow;  // 0xRRGGBB of a hairline under the line's cells
  std::optional<ReportCondition> shownWhen;
  std::vector<ReportCell> cells;
};

enum class ReportLayerPages { All, First, Following };

struct ReportLayer {
  std::u16string name;
  ReportLayerPages pages = ReportLayerPages::All;
};

struct ReportObject {
  enum class Kind { Text, Picture, PictureFile, Table };
  Kind kind = Kind::Text;
  std::u16string name;
  std::size_t layer = 0;  // index into the project's layers
  ReportRect rect;
  ReportTextStyle style;              // Text
  std::vector<ReportValue> content;   // Text: joined; Picture: the picture; PictureFile: the file's path
  std::optional<ReportCondition> shownWhen;
  std::vector<ReportTableLine> lines;  // Table
};

struct ReportProject {
  std::u16string description;
  double pageWidth = 0.0;  // millimetres
  double pageHeight = 0.0;
  bool landscape = false;
  std::u16string fontFamily;
  std::vector<ReportLayer> layers;
  std::vector<ReportObject> objects;  // in drawing order; at most one table

  const ReportObject* Table() const;
};

struct ReportProjectParse {
  std::optional<ReportProject> project;
  std::string error;  // "line 12: ..." when the project was refused
};

// Whether `name` can name a variable or field: letters, digits, '.' and '_', not empty.
bool IsReportName(std::u16string_view name);

// Parses a project from its file bytes: UTF-16 with a byte-order mark.
ReportProjectParse ParseReportProject(std::span<const std::uint8_t> bytes);

// Every variable and field name that the project refers to.
struct ReportProjectNames {
  std::vector<std::u16string> variables;
  std::vector<std::u16string> fields;
};
ReportProjectNames NamesUsedBy(const ReportProject& project);

}  // namespace platform
