// Reading a project's values and conditions against a job's variables and fields.
#include "platform/ReportEvaluation.h"

#include <cmath>

#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/Report.h"

namespace platform {
namespace {

// Looks a name up among the variables for a Variable value and among the current record's fields
// for any other kind. Outside the table `fields` is null, so every field name reads as not found
// there, just like an undefined name.
const ReportEntry* Find(const ReportValue& value, const ReportContext& context) {
  const ReportEntries* entries = value.kind == ReportValue::Kind::Variable ? &context.variables : context.fields;
  if (entries == nullptr) return nullptr;
  const auto found = entries->find(value.text);
  return found == entries->end() ? nullptr : &found->second;
}

// Resolve and Holds call each other: resolving a choice needs its condition, and a condition reads
// its operands through Resolve.
const ReportValue& Resolve(const ReportValue& value, const ReportContext& context);

bool Holds(const ReportCondition& condition, const ReportContext& context);

// A choice stands for the branch its condition selects.
const ReportValue& Resolve(const ReportValue& value, const ReportContext& context) {
  // Resolves recursively, so a choice whose branch is itself a choice is followed until a value
  // that is not a choice remains.
  if (value.kind != ReportValue::Kind::Choice) return value;
  return Resolve(Holds(*value.choice, context) ? *value.whenTrue : *value.whenFalse, context);
}

// A set `number` makes a comparison numeric; otherwise `text` is compared.
struct Operand {
  std::optional<double> number;  // set for numbers and page counters
  std::u16string text;
};

// Only literal numbers and the page counters become numbers. Variables and fields always become
// text, even numeric entries, so they compare numerically only when Compare parses them. Picture
// entries and undefined names read as empty text, and any other kind gives its literal `text`.
Operand Read(const ReportValue& value, const ReportContext& context) {
  const ReportValue& resolved = Resolve(value, context);
  switch (resolved.kind) {
    case ReportValue::Kind::Number: return Operand{resolved.number, {}};
    case ReportValue::Kind::PageNumber: return Operand{context.pageNumber, {}};
    case ReportValue::Kind::PageCount: return Operand{context.pageCount, {}};
    case ReportValue::Kind::Variable:
    case ReportValue::Kind::Field: {
      const ReportEntry* entry = Find(resolved, context);
      return Operand{std::nullopt, entry != nullptr && entry->type != kLlTypePicture ? entry->text : std::u16string()};
    }
    default: return Operand{std::nullopt, resolved.text};
  }
}

// An unlisted comparison value compares false.
template <typename T>
bool Compare(const T& left, const T& right, ReportComparison comparison) {
  switch (comparison) {
    case ReportComparison::Equal: return left == right;
    case ReportComparison::NotEqual: return left != right;
    case ReportComparison::Less: return left < right;
    case ReportComparison::LessOrEqual: return left <= right;
    case ReportComparison::Greater: return left > right;
    case ReportComparison::GreaterOrEqual: return left >= right;
  }
  return false;
}

// Two texts compare exactly, so "10" < "9" holds. If either side is a number, the other side's
// text is parsed: page number 3 against the field text "3" is Equal. A text that does not parse
// makes every comparison false except NotEqual, which is true.
bool Compare(const Operand& left, const Operand& right, ReportComparison comparison) {
  if (!left.number && !right.number) return Compare(left.text, right.text, comparison);
  const std::optional<double> a = left.number ? left.number : qv::ParseDouble(qv::Utf16ToUtf8(left.text));
  const std::optional<double> b = right.number ? right.number : qv::ParseDouble(qv::Utf16ToUtf8(right.text));
  if (!a || !b) return comparison == ReportComparison::NotEqual;
  return Compare(*a, *b, comparison);
}

// And stops at the first false operand and Or stops at the first true one, so an empty And holds
// and an empty Or does not. Not negates only its first operand.
bool Holds(const ReportCondition& condition, const ReportContext& context) {
  switch (condition.kind) {
    case ReportCondition::Kind::Compare:
      return Compare(Read(condition.left, context), Read(condition.right, context), condition.comparison);
    case ReportCondition::Kind::And:
      for (const ReportCondition& operand : condition.operands) {
        if (!Holds(operand, context)) return false;
      }
      return true;
    case ReportCondition::Kind::Or:
      for (const ReportCondition& operand : condition.operands) {
        if (Holds(operand, context)) return true;
      }
      return false;
    case ReportCondition::Kind::Not: return !Holds(condition.operands.front(), context);
  }
  return false;
}

std::u16string TextOf(const ReportValue& value, const ReportContext& context) {
  const Operand operand = Read(value, context);
  if (!operand.number) return operand.text;
  const double number = *operand.number;
  // Only a whole number that a long long holds is converted to one; any other prints as a
  // double, whatever put it into the value.
  constexpr double kLongLongLimit = 9223372036854775808.0;  // 2^63
  // The range check comes before the cast, because converting a double outside long long's range
  // is undefined. Infinities and NaN fail the check and print through FormatGeneral.
  if (number >= -kLongLongLimit && number < kLongLongLimit && number == std::trunc(number))
    return qv::AsciiToUtf16(qv::FormatInt(static_cast<long long>(number)));
  return qv::AsciiToUtf16(qv::FormatGeneral(number, 15));
}

}  // namespace

// Joins the values' texts in order; an empty list gives the empty text.
std::u16string EvaluateText(const std::vector<ReportValue>& values, const ReportContext& context) {
  std::u16string text;
  for (const ReportValue& value : values) text += TextOf(value, context);
  return text;
}

// Only a variable or field, after any choice is resolved, can name a picture. A literal, or a text
// or numeric entry, gives null.
std::shared_ptr<const Bitmap> EvaluatePicture(const ReportValue& value, const ReportContext& context) {
  const ReportValue& resolved = Resolve(value, context);
  if (resolved.kind != ReportValue::Kind::Variable && resolved.kind != ReportValue::Kind::Field) return nullptr;
  const ReportEntry* entry = Find(resolved, context);
  return entry != nullptr && entry->type == kLlTypePicture ? entry->picture : nullptr;
}

// The condition is evaluated afresh on each call, against whatever record and page the context
// holds.
bool IsShown(const std::optional<ReportCondition>& condition, const ReportContext& context) {
  return !condition || Holds(*condition, context);
}

}  // namespace platform
