// Inside the platform layer only: the pictures that the build draws are compiled into this
// static library as the Qt resource "qv_pictures"; registering it before the first look-up
// keeps the linker from leaving it out.
#pragma once

namespace platform::detail {

void RegisterBuiltPictures();

}  // namespace platform::detail
