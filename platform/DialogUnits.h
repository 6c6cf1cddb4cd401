// Dialog units to pixels, for windows laid out from dialog templates: x = du × average
// character width / 4 and y = du × character height / 8 of the dialog font, each rounded to the
// nearest pixel (halves away from zero).
#pragma once

namespace platform {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

class DialogUnits {
 public:
  DialogUnits(int averageCharWidth, int charHeight) : m_averageCharWidth(averageCharWidth), m_charHeight(charHeight) {}

  // The units of the program's dialog font: the application's font for dialogs, whatever the
  // desktop sets (under no desktop, Qt's default sans-serif font).
  static DialogUnits OfDialogFont();

  // The average character width from the width of the 52 letters "A".."Z", "a".."z":
  // half of width / 26, rounded up on a half.
  static int AverageCharWidth(int alphabetWidth) { return (alphabetWidth / 26 + 1) / 2; }

  int ToPixelsX(int du) const;
  int ToPixelsY(int du) const;

  // A template rectangle (x, y, width, height in dialog units). Its right and bottom edges are
  // converted like its left and top, so controls that touch in the template touch on screen.
  PixelRect ToPixels(int x, int y, int width, int height) const;

 private:
  int m_averageCharWidth;
  int m_charHeight;
};

}  // namespace platform
