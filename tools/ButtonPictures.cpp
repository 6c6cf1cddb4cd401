// The pictures of the buttons and tabs: one recognisable idea each, in the motifs' palette.
// Coordinates are pixels of the picture's own size; half pixels keep thin lines sharp.
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "tools/PictureMotifs.h"
#include "tools/ProgramPicturePainters.h"

using namespace motif;

namespace {

// The chart's own curve colours (X, Y, Z).
const QColor kCurveX{0xD0, 0x3A, 0x2F};
const QColor kCurveY{0x23, 0x9B, 0x56};
const QColor kCurveZ{0x28, 0x74, 0xA6};

// Draws a chart's paper card: a one-pixel paper-edge outline around a paper fill. Callers draw
// their curves or axes afterwards, so the card has to be painted first or it would cover them.
void ChartCard(QPainter& painter, const QRectF& card) {
  painter.setPen(QPen(kPaperEdge, 1));
  painter.setBrush(kPaper);
  painter.drawRect(card);
}

// Draws `count` horizontal strokes `gap` apart from `top`, each odd-numbered one ending 3 pixels
// short of `right`, so the block reads as ragged text. Flat caps keep the ends exactly at the
// given x. With left 9, right 27, top 13, gap 3.5 and count 3, the strokes lie at y 13, 16.5 and
// 20, and the middle one ends at 24.
void TextLines(QPainter& painter, qreal left, qreal right, qreal top, qreal gap, int count, const QColor& colour) {
  painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::FlatCap));
  for (int line = 0; line < count; ++line) painter.drawLine(QPointF(left, top + line * gap), QPointF(right - (line % 2) * 3, top + line * gap));
}

}  // namespace

// The recorder stands on the right and the gear on the left. The arrow under both points from the
// recorder's side towards the gear.
void PaintReadSettings(QPainter& painter, const QRectF&) {
  Recorder(painter, QRectF(23.5, 2.5, 15, 29));
  Gear(painter, QPointF(11.5, 12.5), 9.5, kGrey.darker(115));
  Arrow(painter, QPointF(31, 33.5), QPointF(2, 33.5), 6, kGreen);
}

// Same picture as PaintReadSettings, but the arrow is reversed: it points from the gear's side to
// the recorder.
void PaintWriteSettings(QPainter& painter, const QRectF&) {
  Recorder(painter, QRectF(23.5, 2.5, 15, 29));
  Gear(painter, QPointF(11.5, 12.5), 9.5, kGrey.darker(115));
  Arrow(painter, QPointF(2, 33.5), QPointF(33, 33.5), 6, kOrange);
}

// The circle is drawn after the recorder and filled with paper, so it covers the recorder's lower
// right corner (the recorder reaches x 25.5, the circle starts at x 20.5). The arc arrow then sits
// inside the circle, sharing its centre.
void PaintFirmwareUpdate(QPainter& painter, const QRectF&) {
  Recorder(painter, QRectF(6.5, 2.5, 19, 35), true);
  painter.setPen(QPen(kGreen, 1.5));
  painter.setBrush(kPaper);
  painter.drawEllipse(QPointF(30.5, 29.5), 10, 10);
  ArcArrow(painter, QPointF(30.5, 29.5), 6, 100, 280, 2.6, kGreen);
}

void PaintExit(QPainter& painter, const QRectF&) {
  Door(painter, QRectF(4.5, 4.5, 19, 33));
  Arrow(painter, QPointF(16, 21.5), QPointF(40, 21.5), 7, kRed);
}

// Each arrow starts halfway from the middle (21, 21) to its corner and ends at the corner. For (2,
// 2) it runs outward from (11.5, 11.5), which is the card's own corner.
void PaintFullView(QPainter& painter, const QRectF&) {
  ChartCard(painter, QRectF(11.5, 11.5, 19, 19));
  RideCurve(painter, QRectF(13.5, 16.5, 15, 11), 1.8, kCurveZ);
  const QPointF middle(21, 21);
  for (const QPointF corner : {QPointF(2, 2), QPointF(40, 2), QPointF(2, 40), QPointF(40, 40)}) {
    const QPointF from = middle + (corner - middle) * 0.5;
    Arrow(painter, from, corner, 3.5, kBlue);
  }
}

// The three rows lie at y 14.5, 21.5 and 28.5. `row` has already been incremented when the grey
// stroke reads it, so row % 2 is 1, 0, 1 and those strokes end at 29.5, 32.5 and 29.5.
void PaintLegend(QPainter& painter, const QRectF&) {
  painter.setPen(QPen(kInk, 1.2));
  painter.setBrush(kPaper);
  painter.drawRoundedRect(QRectF(4.5, 6.5, 33, 29), 2.5, 2.5);
  int row = 0;
  for (const QColor& curve : {kCurveX, kCurveY, kCurveZ}) {
    const qreal y = 14.5 + 7 * row++;
    painter.setPen(QPen(curve, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.5, y), QPointF(17.5, y));
    painter.setPen(QPen(kGrey.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(21.5, y), QPointF(32.5 - 3 * (row % 2), y));
  }
}

void PaintUndo(QPainter& painter, const QRectF&) {
  ArcArrow(painter, QPointF(22, 23), 12.5, -50, 230, 5.5, kBlue);
}

void PaintTracking(QPainter& painter, const QRectF&) {
  ChartCard(painter, QRectF(3.5, 3.5, 35, 35));
  Axes(painter, QRectF(7.5, 6.5, 28, 28), 1.2);
  RideCurve(painter, QRectF(8.5, 13.5, 26, 20), 2.2, kCurveZ);
  // The tracking line and the tracked point on the curve's level run.
  painter.setPen(QPen(kRed, 1.6, Qt::DashLine, Qt::FlatCap));
  painter.drawLine(QPointF(21.5, 5), QPointF(21.5, 34));
  painter.setPen(QPen(kRed, 2));
  painter.setBrush(kPaper);
  painter.drawEllipse(QPointF(21.5, 13.5), 3.5, 3.5);
}

void PaintPrint(QPainter& painter, const QRectF&) {
  Printer(painter, QRectF(3.5, 4.5, 35, 33));
}

// Four panels 21 pixels wide sit side by side. Each translate adds to the previous one, so the
// blocks start at x 0, 21, 42 and 63, and every block's coordinates are local to its own panel.
void PaintTabImages(QPainter& painter, const QRectF&) {
  // Measurements: two curves on axes.
  Axes(painter, QRectF(2.5, 2.5, 16, 16), 1.2);
  painter.setPen(QPen(kCurveX, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(7, 4.5), QPointF(10, 10), QPointF(13, 5.5), QPointF(17.5, 8)}));
  RideCurve(painter, QRectF(4, 9.5, 13, 7), 1.6, kCurveZ);

  // Limit values: a ride curve between its upper and lower limits.
  painter.translate(21, 0);
  // The dashed limit lines at y 3.5 and 17.5 frame the curve, whose rectangle spans y 7 to 15, so
  // the curve stays between them.
  painter.setPen(QPen(kRed, 1.5, Qt::DashLine, Qt::FlatCap));
  painter.drawLine(QPointF(1, 3.5), QPointF(20, 3.5));
  painter.drawLine(QPointF(1, 17.5), QPointF(20, 17.5));
  RideCurve(painter, QRectF(2.5, 7, 16, 8), 1.8, kCurveZ);

  // Settings: a gear.
  painter.translate(21, 0);
  Gear(painter, QPointF(10.5, 10.5), 8.8, kGrey.darker(115));

  // Report: a printed page with a heading and a curve.
  painter.translate(21, 0);
  Paper(painter, QRectF(3.5, 1.5, 14, 18));
  painter.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(5.5, 5), QPointF(11, 5));
  RideCurve(painter, QRectF(5.5, 10, 10, 6), 1.2, kCurveX);
}

// The recorder is on the right and the card on the left. The arrow under the recorder points
// leftward, towards the card.
void PaintReadMeasurements(QPainter& painter, const QRectF&) {
  Recorder(painter, QRectF(18.5, 1.5, 12, 23));
  ChartCard(painter, QRectF(1.5, 3.5, 13, 12));
  RideCurve(painter, QRectF(3, 6.5, 10, 7), 1.4, kCurveZ);
  Arrow(painter, QPointF(25, 26.5), QPointF(1.5, 26.5), 5, kGreen);
}

void PaintMarkForDeletion(QPainter& painter, const QRectF&) {
  Recorder(painter, QRectF(5.5, 1.5, 15, 28));
  CrossBadge(painter, QPointF(23, 22), 7.5);
}

// The arrow leads from the page's right edge at (15, 5) down to the store box's top edge at y
// 17.5.
void PaintTransfer(QPainter& painter, const QRectF&) {
  Paper(painter, QRectF(1.5, 1.5, 13, 16));
  RideCurve(painter, QRectF(3.5, 8.5, 9, 6), 1.3, kCurveZ);
  StoreBox(painter, QRectF(11.5, 17.5, 19, 13));
  Arrow(painter, QPointF(15, 5), QPointF(24.5, 17), 4.5, kGreen);
}

void PaintDeleteSaved(QPainter& painter, const QRectF&) {
  Bin(painter, QRectF(7.5, 2.5, 17, 27));
}

void PaintSave(QPainter& painter, const QRectF&) {
  Floppy(painter, QRectF(4.5, 5.5, 31, 31));
}

// The magnifier is drawn last, so it lies over the page's lower right corner.
void PaintReport(QPainter& painter, const QRectF&) {
  Paper(painter, QRectF(5.5, 2.5, 25, 34));
  painter.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(9, 8), QPointF(20, 8));
  TextLines(painter, 9, 27, 13, 3.5, 3, kGrey.darker(110));
  RideCurve(painter, QRectF(9, 24, 17, 7), 1.6, kCurveX);
  Magnifier(painter, QPointF(29, 29), 5.5);
}

// TextLines with gap 0 and count 1 draws one stroke on the little screen, at y 9 from x 4 to 15.
void PaintNewSet(QPainter& painter, const QRectF&) {
  painter.setPen(QPen(kBlueDark, 1));
  painter.setBrush(kScreen);
  painter.drawRoundedRect(QRectF(1.5, 3.5, 19, 11), 2, 2);
  TextLines(painter, 4, 15, 9, 0, 1, kBlueDark);
  PlusBadge(painter, QPointF(17.5, 17.5), 6.5);
}

// Unlike the fixed-size pictures, this one follows `box`: the badge is centred, and its size is
// half the width less half a pixel, for example 7.5 for a 16-pixel-wide box.
void PaintOk(QPainter& painter, const QRectF& box) {
  TickBadge(painter, box.center(), box.width() / 2 - 0.5);
}

// Sized like PaintOk, but with the cross badge.
void PaintNotOk(QPainter& painter, const QRectF& box) {
  CrossBadge(painter, box.center(), box.width() / 2 - 0.5);
}
