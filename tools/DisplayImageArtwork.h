// What our own artwork for each loaded display image is: its shape, size and place on the
// recorder's 320 × 240 display, and its caption.
#pragma once

#include <string_view>

#include "tools/DisplayImageCaptions.h"

enum class Shape { Screen, KeyboardScreen, Button, Key, Field, Dropdown, Label, Symbol, MarkOk, MarkNotOk, CheckOff, CheckOn, Tile, Hourglass, Battery, LanguageButton };

struct Artwork {
  int image = 0;
  Shape shape = Shape::Label;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  Caption caption = Caption::None;
  std::string_view text;  // a caption that is the same in every language (UTF-8)
  int factorySet = 0;     // or the caption is the name of this factory limit-value set
};

// The artwork of a loaded image; nullptr for images the program makes itself.
const Artwork* FindArtwork(int image);
