// Pictures between Qt's images and the plain bitmaps of platform/Bitmap.h (0x00RRGGBB pixels),
// which the reporting runtime takes.
#pragma once

#include <QImage>

#include "platform/Bitmap.h"

// The image's colours, made opaque.
platform::Bitmap BitmapFromImage(const QImage& image);
QImage ImageFromBitmap(const platform::Bitmap& bitmap);
