// The program's own resources, found by id: bitmaps, and data resources of a named type
// ("FLASHFILE": the recorder firmware, "REPORT": the report project).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

class Resources {
 public:
  // Bitmap resource `id`; nothing when the program has none by that id or it cannot be read.
  static std::optional<Bitmap> LoadBitmap(int id);
  // The bytes of data resource `id` of `type`; nothing when the program carries none.
  static std::optional<std::vector<std::uint8_t>> LoadData(int id, std::string_view type);
};

// Stands in for the program's data resources, so that tests choose what the program carries.
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  virtual std::optional<std::vector<std::uint8_t>> Data(int id, std::string_view type) = 0;
};

// Installs `source` in place of the program's data resources (nullptr: back to them); returns
// the previous one.
ResourceSource* InstallResourceSource(ResourceSource* source);

// Writes data resource `id` of `type` to `path`, replacing a file there only once every byte
// is written. The resource's size in bytes, or 0 when there is no such resource or the file
// cannot be written.
int SaveResourceToFile(int id, std::string_view type, const std::filesystem::path& path);

}  // namespace platform
