// What the rest of the runtime asks of a parsed report project.
#include "platform/ReportProject.h"

#include <algorithm>

namespace platform {
namespace {

// Linear search keeps each name once, in the order it was first met.
void AddName(std::vector<std::u16string>& names, const std::u16string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Declared ahead because values and conditions contain each other through choices.
void CollectCondition(const ReportCondition& condition, ReportProjectNames& names);

// A choice contributes its condition and both branches, so names in a branch not taken are still
// collected.
void CollectValue(const ReportValue& value, ReportProjectNames& names) {
  switch (value.kind) {
    case ReportValue::Kind::Variable: AddName(names.variables, value.text); break;
    case ReportValue::Kind::Field: AddName(names.fields, value.text); break;
    case ReportValue::Kind::Choice:
      CollectCondition(*value.choice, names);
      CollectValue(*value.whenTrue, names);
      CollectValue(*value.whenFalse, names);
      break;
    default: break;
  }
}

// Visits both sides and all operands, whatever the condition's kind.
void CollectCondition(const ReportCondition& condition, ReportProjectNames& names) {
  CollectValue(condition.left, names);
  CollectValue(condition.right, names);
  for (const ReportCondition& operand : condition.operands) CollectCondition(operand, names);
}

void CollectShown(const std::optional<ReportCondition>& shownWhen, ReportProjectNames& names) {
  if (shownWhen) CollectCondition(*shownWhen, names);
}

}  // namespace

// Only ASCII letters, digits, '.' and '_' are allowed: "Kunde.Name" passes, while "Kunde Name" and
// the empty name fail.
bool IsReportName(std::u16string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_';
  });
}

// Returns the first table object, or null when the project has none.
const ReportObject* ReportProject::Table() const {
  for (const ReportObject& object : objects) {
    if (object.kind == ReportObject::Kind::Table) return &object;
  }
  return nullptr;
}

// Walks every object's condition and content, then each table line and cell, collecting variable
// and field names without duplicates.
ReportProjectNames NamesUsedBy(const ReportProject& project) {
  ReportProjectNames names;
  for (const ReportObject& object : project.objects) {
    CollectShown(object.shownWhen, names);
    for (const ReportValue& value : object.content) CollectValue(value, names);
    for (const ReportTableLine& line : object.lines) {
      CollectShown(line.shownWhen, names);
      for (const ReportCell& cell : line.cells) {
        CollectShown(cell.shownWhen, names);
        for (const ReportValue& value : cell.content) CollectValue(value, names);
      }
    }
  }
  return names;
}

}  // namespace platform
