// Tiles as Qt pictures.
#include "app/pages/TilePixmap.h"

#include <QColor>

#include "platform/ResourcePixmaps.h"

// The record's transparentColour, taken as a QRgb, goes to MaskedBitmapImage as the colour to make
// see-through.
QPixmap TilePixmap(IMAGEDEF& image, int language, const platform::Bitmap* background) {
  const platform::Bitmap* tile = GetImageBitmap(image, language, background);
  if (tile == nullptr) return {};
  return QPixmap::fromImage(platform::MaskedBitmapImage(*tile, QColor(QRgb(image.transparentColour))));
}
