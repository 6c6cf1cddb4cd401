// Picture files of a report (a customer's logo): read as they look on white paper, with the
// size limit the runtime keeps to.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/Bitmap.h"

namespace platform {

// The picture; null when the file cannot be read as a picture or is too large.
std::shared_ptr<const Bitmap> LoadReportPictureFile(const std::filesystem::path& path);

// Whether a report would show the picture file rather than leave its place empty.
bool CanReadReportPictureFile(const std::filesystem::path& path);

}  // namespace platform
