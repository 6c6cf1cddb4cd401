// The picture table and the flattening of each drawing onto its transparent colour.
#include "tools/ProgramPictures.h"

#include <array>

#include "tools/ProgramPicturePainters.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kSplashBlue = 0xFFE5F1FCu;  // RGB(229, 241, 252)
// Edges that the drawing only partly covers are blended with the dialog's face colour, the
// colour the masked pictures mostly stand on.
constexpr QRgb kFace = 0xFFF0F0F0u;
// A pixel with alpha below 128 (for example 100) becomes the transparent colour. A pixel with
// alpha of 128 or more is blended onto kFace.
constexpr int kHalfCovered = 128;

// Each entry holds the id, the width, the height, the transparent colour and the painter. Id 213
// is 4 * 21 = 84 pixels wide. Entries with std::nullopt have no masked colour and are flattened
// onto white.
constexpr std::array kPictures = {
    ProgramPicture{174, 283, 170, kRed, PaintProgressWindow},
    ProgramPicture{213, 4 * 21, 21, kGreen, PaintTabImages},
    ProgramPicture{214, 425, 283, kSplashBlue, PaintStartSplash},
    ProgramPicture{234, 32, 32, kGreen, PaintMarkForDeletion},
    ProgramPicture{235, 32, 32, kRed, PaintReadMeasurements},
    ProgramPicture{236, 32, 32, kRed, PaintTransfer},
    ProgramPicture{237, 42, 42, kRed, PaintReadSettings},
    ProgramPicture{238, 42, 42, kGreen, PaintExit},
    ProgramPicture{239, 42, 42, kRed, PaintWriteSettings},
    ProgramPicture{240, 42, 42, kRed, PaintFirmwareUpdate},
    ProgramPicture{247, 42, 42, kGreen, PaintTracking},
    ProgramPicture{249, 42, 42, kRed, PaintPrint},
    ProgramPicture{250, 42, 42, kRed, PaintLegend},
    ProgramPicture{251, 42, 42, kRed, PaintUndo},
    ProgramPicture{252, 42, 42, kRed, PaintFullView},
    ProgramPicture{263, 40, 42, kWhite, PaintSave},
    ProgramPicture{264, 25, 25, kWhite, PaintNewSet},
    ProgramPicture{266, 41, 41, kRed, PaintReport},
    ProgramPicture{267, 709, 311, std::nullopt, PaintLogo},
    ProgramPicture{268, 19, 19, std::nullopt, PaintOk},
    ProgramPicture{269, 19, 19, std::nullopt, PaintNotOk},
    ProgramPicture{273, 32, 32, kGreen, PaintDeleteSaved},
};

// RenderIcon draws each of these sizes separately, and kIcons holds a span over this array.
constexpr std::array kIconSizes = {16, 24, 32, 48, 64, 256};
const std::array kIcons = {ProgramIcon{128, kIconSizes, PaintProgramIcon}};

// Paints on a fully transparent premultiplied canvas with antialiasing on. It then converts the
// canvas to straight ARGB32, so the alpha and colour values read by RenderPicture and Blend are
// not premultiplied.
QImage Draw(PicturePainter paint, int width, int height) {
  QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  paint(painter, QRectF(0, 0, width, height));
  // Ends the painter so that all drawing is finished before the canvas is converted.
  painter.end();
  return canvas.convertToFormat(QImage::Format_ARGB32);
}

QRgb Blend(QRgb over, QRgb under) {
  const int a = qAlpha(over);
  // Rounds to the nearest value. With top 255, bottom 240 and a 128: (32640 + 30480 + 127) / 255 =
  // 248.
  const auto channel = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
  // qRgb sets alpha to 255, so every blended pixel is opaque.
  return qRgb(channel(qRed(over), qRed(under)), channel(qGreen(over), qGreen(under)), channel(qBlue(over), qBlue(under)));
}

}  // namespace

// Both spans view namespace-scope arrays, so they stay valid for the whole run.
std::span<const ProgramPicture> ProgramPictures() { return kPictures; }
std::span<const ProgramIcon> ProgramIcons() { return kIcons; }

QImage RenderPicture(const ProgramPicture& picture) {
  const QImage drawn = Draw(picture.paint, picture.width, picture.height);
  QImage flat(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      // With no transparent colour, the whole picture is blended onto white.
      if (!picture.transparent) {
        out[x] = Blend(in[x], kWhite);
        continue;
      }
      const QRgb key = *picture.transparent;
      if (qAlpha(in[x]) < kHalfCovered) {
        out[x] = key;
        continue;
      }
      // Pixels at or above the threshold are blended onto kFace, so edges partly covered by the
      // drawing take on the face colour.
      out[x] = Blend(in[x], kFace);
      // A drawn pixel that happens to match the transparent colour would vanish: move it off by one step.
      if ((out[x] | 0xFF000000u) == key) out[x] ^= 0x00000001u;
    }
  }
  // The result is RGB32 and carries no alpha.
  return flat;
}

// Icons skip the flattening and keep the antialiased alpha from Draw.
QImage RenderIcon(const ProgramIcon& icon, int size) { return Draw(icon.paint, size, size); }
