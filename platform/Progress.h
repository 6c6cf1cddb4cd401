// What long recorder operations see of the progress window: a text that shows at once.
#pragma once

#include <string_view>

namespace platform {

class Progress {
 public:
  virtual ~Progress() = default;
  // Shows `text` and repaints before returning, so it is seen while the caller stays busy.
  virtual void SetText(std::u16string_view text) = 0;
};

}  // namespace platform
