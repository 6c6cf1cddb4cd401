// Inside the platform layer only (never included by recorder/): the offscreen Qt GUI session
// for processes without windows, and the pixel bridge between Bitmap and QImage.
#pragma once

#include "platform/Bitmap.h"

class QImage;

namespace platform::detail {

// Makes sure a Qt GUI application exists before fonts are used.
void EnsureGuiApplication();

// A 96-dpi RGB32 copy of `bitmap`, and the 0x00RRGGBB pixels of any image.
QImage ToImage(const Bitmap& bitmap);
Bitmap FromImage(const QImage& image);

}  // namespace platform::detail
