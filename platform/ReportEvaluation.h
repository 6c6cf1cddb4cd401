// A job's variables and fields, and how a project's values and conditions read them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ReportProject.h"

namespace platform {

struct ReportEntry {
  int type = 0;                                // kLlTypeText, kLlTypeNumeric or kLlTypePicture
  std::u16string text;                         // text and numeric entries
  std::shared_ptr<const Bitmap> picture;       // picture entries; null: no picture
};

using ReportEntries = std::map<std::u16string, ReportEntry, std::less<>>;

// What a value is read against: the variables, the current record's fields (none outside the
// table) and the page being made. A name that is not defined reads as empty.
struct ReportContext {
  const ReportEntries& variables;
  const ReportEntries* fields = nullptr;
  int pageNumber = 0;
  int pageCount = 0;
};

// The values' texts joined; a picture reads as the empty text.
std::u16string EvaluateText(const std::vector<ReportValue>& values, const ReportContext& context);
// The picture a value names; null when it names none.
std::shared_ptr<const Bitmap> EvaluatePicture(const ReportValue& value, const ReportContext& context);
// True without a condition. A number compares numerically with a text that reads as one and is
// unequal to any other; two texts compare exactly.
bool IsShown(const std::optional<ReportCondition>& condition, const ReportContext& context);

}  // namespace platform
