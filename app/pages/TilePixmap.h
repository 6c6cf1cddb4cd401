// A limit-value set's tile as the page and the editor show it: the display image decoded over a
// background, with its transparent colour see-through.
#pragma once

#include <QPixmap>

#include "recorder/ImageDef.h"

// The tile of `image` in `language`'s slot decoded over `background` (nullptr: none); a null
// pixmap when no slot holds it or it cannot be decoded.
QPixmap TilePixmap(IMAGEDEF& image, int language, const platform::Bitmap* background);
