// The program's bitmap and icon resources as Qt pictures for its windows: masked by their
// transparent colour, cut into image lists, and the program icon; and any platform::Bitmap (a
// display image's screen bitmap) as a Qt image with its transparent colour masked. Only GUI code includes this header; recorder
// code reads bitmaps through platform/Resources.h.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

#include "platform/Bitmap.h"

namespace platform {

// Bitmap resource `id` with every pixel of the colour `transparent` see-through; a null
// pixmap when the program has no such bitmap.
QPixmap MaskedBitmap(int id, QColor transparent);

// Bitmap resource `id` cut from the left into images `imageWidth` pixels wide, each masked as
// MaskedBitmap does; a narrower rest at the right is no image. Empty when there is no bitmap.
QList<QPixmap> MaskedImageList(int id, int imageWidth, QColor transparent);

// The bitmap's pixels with every pixel of the colour `transparent` see-through, the others
// opaque; a null image for a null bitmap.
QImage MaskedBitmapImage(const Bitmap& bitmap, QColor transparent);

// Icon resource `id` in every size the program has of it; a null icon when it has none.
QIcon ProgramIcon(int id);

}  // namespace platform
