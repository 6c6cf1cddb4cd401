// A progress window for tests: keeps every text a recorder operation shows, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/Progress.h"

namespace qvtest {

struct ProgressLog final : platform::Progress {
  void SetText(std::u16string_view text) override { texts.emplace_back(text); }
  std::vector<std::u16string> texts;
};

}  // namespace qvtest
