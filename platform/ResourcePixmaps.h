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

// Bitmap resource `id` with its background see-through: the pixels of the colour `transparent`
// that reach its border through pixels of that colour. The colour inside the picture stays (a
// white tick on a round icon within a white square). A null pixmap when there is no such bitmap.
QPixmap BackgroundMaskedBitmap(int id, QColor transparent);

// Bitmap resource `id` cut from the left into images `imageWidth` pixels wide, each masked as
// MaskedBitmap does; a narrower rest at the right is no image. Empty when there is no bitmap.
QList<QPixmap> MaskedImageList(int id, int imageWidth, QColor transparent);

// The bitmap's pixels with every pixel of the colour `transparent` see-through, the others
// opaque; a null image for a null bitmap.
QImage MaskedBitmapImage(const Bitmap& bitmap, QColor transparent);
// The image's colours as a bitmap, without their alpha; an empty bitmap for a null image.
Bitmap ImageBitmap(const QImage& image);

// Icon resource `id` in every size the program has of it; a null icon when it has none.
QIcon ProgramIcon(int id);

}  // namespace platform
