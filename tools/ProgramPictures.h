// The program's own pictures: every bitmap and icon id its windows name, with the size and the
// transparent colour those windows expect, and the painter that draws it.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <span>

using PicturePainter = void (*)(QPainter& painter, const QRectF& box);

struct ProgramPicture {
  int id = 0;
  int width = 0;
  int height = 0;
  std::optional<QRgb> transparent;  // the colour the windows mask out; nothing for a picture shown whole
  PicturePainter paint = nullptr;
};

struct ProgramIcon {
  int id = 0;
  std::span<const int> sizes;  // square sizes in pixels, each drawn on its own
  PicturePainter paint = nullptr;
};

std::span<const ProgramPicture> ProgramPictures();
std::span<const ProgramIcon> ProgramIcons();

// The picture as its windows load it: opaque, with the transparent colour wherever the drawing
// leaves the canvas mostly uncovered, and nowhere else.
QImage RenderPicture(const ProgramPicture& picture);
QImage RenderIcon(const ProgramIcon& icon, int size);
