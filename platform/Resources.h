// The program's own resources, found by id.
#pragma once

#include <optional>

#include "platform/Bitmap.h"

namespace platform {

class Resources {
 public:
  // Bitmap resource `id`; nothing when the program has none by that id or it cannot be read.
  static std::optional<Bitmap> LoadBitmap(int id);
};

}  // namespace platform
