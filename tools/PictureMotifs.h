// The shapes our program pictures are drawn from: the recorder, a gear, arrows, paper, a chart
// and a few badges, each placed in a box so one motif serves every picture size.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace motif {

// One palette for every picture, so buttons, tabs and windows look like one family.
inline const QColor kInk{0x22, 0x31, 0x3F};
inline const QColor kSlate{0x3B, 0x4F, 0x63};
inline const QColor kScreen{0xD6, 0xEA, 0xF8};
inline const QColor kBlue{0x28, 0x74, 0xA6};
inline const QColor kBlueLight{0x5D, 0xAD, 0xE2};
inline const QColor kBlueDark{0x1B, 0x4F, 0x72};
inline const QColor kGreen{0x23, 0x9B, 0x56};
inline const QColor kOrange{0xE6, 0x7E, 0x22};
inline const QColor kRed{0xC0, 0x39, 0x2B};
inline const QColor kPaper{0xFD, 0xFE, 0xFE};
inline const QColor kPaperEdge{0x80, 0x8B, 0x96};
inline const QColor kGrey{0xAE, 0xB6, 0xBF};
inline const QColor kGold{0xF4, 0xD0, 0x3F};

// The hand-held recorder: a dark body with a screen (a ride trace on it, or a chip when
// `firmware`) and one key below the screen.
void Recorder(QPainter& painter, const QRectF& body, bool firmware = false);
void Gear(QPainter& painter, QPointF centre, qreal radius, const QColor& fill);
// A filled arrow from `from` to the tip `to`.
void Arrow(QPainter& painter, QPointF from, QPointF to, qreal shaft, const QColor& fill);
// An arc from `startDegrees` turning `spanDegrees` (counter-clockwise when positive), with its head at the end.
void ArcArrow(QPainter& painter, QPointF centre, qreal radius, qreal startDegrees, qreal spanDegrees, qreal width, const QColor& colour);
// A sheet of paper with a folded corner.
void Paper(QPainter& painter, const QRectF& sheet);
// A lift ride's speed over time: a smooth start, a level run and a smooth stop.
void RideCurve(QPainter& painter, const QRectF& area, qreal width, const QColor& colour);
// A wavy acceleration trace across `area`, `phase` shifting its waves.
void Wave(QPainter& painter, const QRectF& area, qreal width, const QColor& colour, qreal phase);
void Axes(QPainter& painter, const QRectF& area, qreal width);
// Round badges: white cross on red, white tick on green, white plus on green.
void CrossBadge(QPainter& painter, QPointF centre, qreal radius);
void TickBadge(QPainter& painter, QPointF centre, qreal radius);
void PlusBadge(QPainter& painter, QPointF centre, qreal radius);
void Printer(QPainter& painter, const QRectF& area);
void Bin(QPainter& painter, const QRectF& area);
void Floppy(QPainter& painter, const QRectF& area);
// An open storage box, the measurement store.
void StoreBox(QPainter& painter, const QRectF& area);
void Door(QPainter& painter, const QRectF& frame);
void Magnifier(QPainter& painter, QPointF centre, qreal radius);
// The lift car with its two doors and the travel arrows above.
void LiftCar(QPainter& painter, const QRectF& car, const QColor& line, qreal width);

}  // namespace motif
