// Draws our own artwork of one loaded display image in one language: flat colours, pure white
// only where the recorder shall see through.
#pragma once

#include <QImage>

#include "tools/DisplayImageArtwork.h"

QImage PaintArtwork(const Artwork& artwork, int language);
