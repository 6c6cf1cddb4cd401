// The motifs of the program pictures, drawn with anti-aliased QPainter paths.
#include "tools/PictureMotifs.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace motif {
namespace {

constexpr qreal kDegree = std::numbers::pi / 180.0;

// Angles run counter-clockwise from the positive x axis, as in QPainterPath::arcTo. The y term is
// negated because screen y grows downwards: Polar(c, 10, 90) is c + (0, -10), straight above the
// centre.
QPointF Polar(QPointF centre, qreal radius, qreal degrees) {
  return centre + QPointF(radius * std::cos(degrees * kDegree), -radius * std::sin(degrees * kDegree));
}

// Round joins and caps soften the corners of every outline and line drawn with this pen.
QPen Outline(const QColor& colour, qreal width) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// The pen is centred on the circle, so half of the white ring (0.09 radius) lies outside `radius`.
void Badge(QPainter& painter, QPointF centre, qreal radius, const QColor& fill) {
  painter.setPen(Outline(Qt::white, radius * 0.18));
  painter.setBrush(fill);
  painter.drawEllipse(centre, radius, radius);
}

}  // namespace

void Recorder(QPainter& painter, const QRectF& body, bool firmware) {
  const qreal w = body.width();
  // The gradient runs left to right, from a lighter slate to slate. The outline width never drops
  // below one pixel, even on small pictures.
  QLinearGradient shade(body.topLeft(), body.topRight());
  shade.setColorAt(0, kSlate.lighter(125));
  shade.setColorAt(1, kSlate);
  painter.setPen(Outline(kInk, std::max<qreal>(1.0, w / 16)));
  painter.setBrush(shade);
  painter.drawRoundedRect(body, w * 0.2, w * 0.2);
  // Screen geometry scales with the width, except its height: for w = 40 it starts 6.4 in and 8
  // down, and is 27.2 wide.
  const QRectF screen(body.left() + w * 0.16, body.top() + w * 0.2, w * 0.68, body.height() * 0.48);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kScreen);
  painter.drawRect(screen);
  if (firmware) {
    const qreal side = std::min(screen.width(), screen.height()) * 0.56;
    const QRectF chip(screen.center().x() - side / 2, screen.center().y() - side / 2, side, side);
    painter.setPen(Outline(kInk, std::max<qreal>(0.8, side / 9)));
    // Three pins on each axis, at the chip's quarters, reach 0.22 side beyond it. They are drawn
    // before the chip's fill, so the chip covers their middles and only the ends stay visible.
    for (int pin = 1; pin <= 3; ++pin) {
      const qreal x = chip.left() + chip.width() * pin / 4;
      const qreal y = chip.top() + chip.height() * pin / 4;
      painter.drawLine(QPointF(x, chip.top() - side * 0.22), QPointF(x, chip.bottom() + side * 0.22));
      painter.drawLine(QPointF(chip.left() - side * 0.22, y), QPointF(chip.right() + side * 0.22, y));
    }
    painter.setBrush(kInk);
    painter.drawRect(chip);
  } else {
    // The inset keeps the ride curve and its round caps off the screen's edge.
    RideCurve(painter, screen.adjusted(w * 0.06, w * 0.08, -w * 0.06, -w * 0.08), std::max<qreal>(1.0, w / 12), kBlue);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGrey);
  const qreal key = w * 0.14;
  // The key sits halfway between the screen's bottom and the body's bottom. Pen and brush are left
  // as set here for whatever the caller draws next.
  painter.drawEllipse(QPointF(body.center().x(), screen.bottom() + (body.bottom() - screen.bottom()) / 2), key, key);
}

void Gear(QPainter& painter, QPointF centre, qreal radius, const QColor& fill) {
  constexpr int kTeeth = 8;
  QPolygonF rim;
  // Each of the 8 teeth spans 45°: root corners at ±15° on 0.74 radius, tip corners at ±8° on the
  // full radius. Tooth 0 gives (0.74r, -15°), (r, -8°), (r, 8°), (0.74r, 15°), and the straight
  // edge to the next tooth's -15° root (at 30°) forms the gap.
  for (int tooth = 0; tooth < kTeeth; ++tooth) {
    const qreal at = tooth * 360.0 / kTeeth;
    rim << Polar(centre, radius * 0.74, at - 15) << Polar(centre, radius, at - 8) << Polar(centre, radius, at + 8)
        << Polar(centre, radius * 0.74, at + 15);
  }
  QPainterPath gear;
  gear.addPolygon(rim);
  gear.closeSubpath();
  gear.addEllipse(centre, radius * 0.3, radius * 0.3);
  // With the odd-even rule the inner circle of 0.3 radius is a hole, not filled over.
  gear.setFillRule(Qt::OddEvenFill);
  painter.setPen(Outline(fill.darker(150), std::max<qreal>(1.0, radius / 9)));
  painter.setBrush(fill);
  painter.drawPath(gear);
}

void Arrow(QPainter& painter, QPointF from, QPointF to, qreal shaft, const QColor& fill) {
  const QPointF delta = to - from;
  const qreal length = std::hypot(delta.x(), delta.y());
  // A zero-length arrow has no direction; returning early avoids dividing by zero.
  if (length <= 0) return;
  const QPointF along = delta / length;
  const QPointF across(-along.y(), along.x());
  // The head is at most 60 % of the arrow, so short arrows keep a shaft: length 10 and shaft 8
  // give min(6, 12) = 6.
  const qreal headLength = std::min(length * 0.6, shaft * 1.5);
  const QPointF neck = to - along * headLength;
  // The shaft is `shaft` wide (half on each side), the head twice that at the neck, narrowing to
  // the tip.
  const QPolygonF arrow({from + across * (shaft / 2), neck + across * (shaft / 2), neck + across * shaft, to, neck - across * shaft,
                         neck - across * (shaft / 2), from - across * (shaft / 2)});
  painter.setPen(Outline(fill.darker(150), std::max<qreal>(1.0, shaft / 6)));
  painter.setBrush(fill);
  painter.drawPolygon(arrow);
}

void ArcArrow(QPainter& painter, QPointF centre, qreal radius, qreal startDegrees, qreal spanDegrees, qreal width, const QColor& colour) {
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // The arc stops short of the end so the head's point lands on it.
  const qreal headDegrees = (width * 1.4 / radius) / kDegree;
  // The sign of the span decides which way the head is set back, so negative spans work too.
  const qreal direction = spanDegrees >= 0 ? 1.0 : -1.0;
  // A flat cap ends the stroke exactly at the head's base instead of poking past it.
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
  painter.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.arcMoveTo(circle, startDegrees);
  arc.arcTo(circle, startDegrees, spanDegrees - direction * headDegrees);
  painter.drawPath(arc);
  const qreal endDegrees = startDegrees + spanDegrees;
  const QPointF tip = Polar(centre, radius, endDegrees);
  const QPointF base = Polar(centre, radius, endDegrees - direction * headDegrees);
  const QPointF outward = (base - centre) / radius;
  painter.setPen(Outline(colour, std::max<qreal>(0.8, width / 4)));
  painter.setBrush(colour);
  // The head's base reaches 1.1 widths each side of the arc, along the radius through its base.
  painter.drawPolygon(QPolygonF({base + outward * width * 1.1, tip, base - outward * width * 1.1}));
}

void Paper(QPainter& painter, const QRectF& sheet) {
  // The fold is 30 % of the width: a 20-wide sheet loses a 6 × 6 corner.
  const qreal fold = sheet.width() * 0.3;
  const QPolygonF outline({sheet.topLeft(), QPointF(sheet.right() - fold, sheet.top()), QPointF(sheet.right(), sheet.top() + fold),
                           sheet.bottomRight(), sheet.bottomLeft()});
  const qreal pen = std::max<qreal>(1.0, sheet.width() / 18);
  painter.setPen(Outline(kPaperEdge, pen));
  painter.setBrush(kPaper);
  painter.drawPolygon(outline);
  // The fold triangle keeps the edge pen and gets the screen colour, which reads as the paper's
  // back.
  painter.setBrush(kScreen);
  painter.drawPolygon(QPolygonF({QPointF(sheet.right() - fold, sheet.top()), QPointF(sheet.right() - fold, sheet.top() + fold),
                                 QPointF(sheet.right(), sheet.top() + fold)}));
}

void RideCurve(QPainter& painter, const QRectF& area, qreal width, const QColor& colour) {
  const qreal w = area.width();
  // From the bottom left the curve rises to the top at 0.32 width, runs level to 0.68 and falls to
  // the bottom right; the control points mirror each other about the centre.
  QPainterPath ride(area.bottomLeft());
  ride.cubicTo(QPointF(area.left() + w * 0.2, area.bottom()), QPointF(area.left() + w * 0.12, area.top()),
               QPointF(area.left() + w * 0.32, area.top()));
  ride.lineTo(area.left() + w * 0.68, area.top());
  ride.cubicTo(QPointF(area.left() + w * 0.88, area.top()), QPointF(area.left() + w * 0.8, area.bottom()), area.bottomRight());
  painter.setPen(Outline(colour, width));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(ride);
}

void Wave(QPainter& painter, const QRectF& area, qreal width, const QColor& colour, qreal phase) {
  QPainterPath wave;
  constexpr int kSteps = 160;
  // 161 points, both ends included.
  for (int step = 0; step <= kSteps; ++step) {
    const qreal t = static_cast<qreal>(step) / kSteps;
    // Quiet at rest, lively while the car accelerates and brakes, calmer at speed.
    const qreal envelope = 0.25 + 0.75 * std::exp(-std::pow((t - 0.22) / 0.09, 2)) + 0.75 * std::exp(-std::pow((t - 0.78) / 0.09, 2));
    // The fast sine makes about six waves across the area; the slow factor varies between 0.2 and
    // 1.0. With the envelope near 1.0 at most, the trace keeps roughly within the area's height.
    const qreal y = area.center().y() - area.height() / 2 * envelope * std::sin(t * 38.0 + phase) * (0.6 + 0.4 * std::sin(t * 11.0 + phase * 2));
    const QPointF point(area.left() + t * area.width(), y);
    if (step == 0) wave.moveTo(point);
    else wave.lineTo(point);
  }
  painter.setPen(Outline(colour, width));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(wave);
}

void Axes(QPainter& painter, const QRectF& area, qreal width) {
  painter.setPen(Outline(kInk, width));
  // One polyline draws both axes, so the corner gets the pen's round join.
  painter.drawPolyline(QPolygonF({area.topLeft(), area.bottomLeft(), area.bottomRight()}));
}

void CrossBadge(QPainter& painter, QPointF centre, qreal radius) {
  Badge(painter, centre, radius, kRed);
  const qreal arm = radius * 0.42;
  painter.setPen(Outline(Qt::white, radius * 0.3));
  // Two diagonals 0.42 radius from the centre each way form the cross.
  painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
  painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

void TickBadge(QPainter& painter, QPointF centre, qreal radius) {
  Badge(painter, centre, radius, kGreen);
  painter.setPen(Outline(Qt::white, radius * 0.3));
  painter.setBrush(Qt::NoBrush);
  // The tick's short stroke falls to the lowest point and the long stroke rises to the upper
  // right.
  painter.drawPolyline(QPolygonF({centre + QPointF(-radius * 0.48, radius * 0.02), centre + QPointF(-radius * 0.12, radius * 0.38),
                                  centre + QPointF(radius * 0.5, -radius * 0.36)}));
}

void PlusBadge(QPainter& painter, QPointF centre, qreal radius) {
  Badge(painter, centre, radius, kGreen);
  const qreal arm = radius * 0.5;
  painter.setPen(Outline(Qt::white, radius * 0.3));
  // Each arm reaches half the radius from the centre.
  painter.drawLine(centre + QPointF(-arm, 0), centre + QPointF(arm, 0));
  painter.drawLine(centre + QPointF(0, -arm), centre + QPointF(0, arm));
}

void Printer(QPainter& painter, const QRectF& area) {
  const qreal w = area.width();
  const qreal h = area.height();
  const qreal pen = std::max<qreal>(1.0, w / 28);
  // The sheet going in at the back, the body, and the printed sheet coming out at the front.
  Paper(painter, QRectF(area.left() + w * 0.24, area.top(), w * 0.52, h * 0.42));
  QLinearGradient shade(area.topLeft(), area.bottomLeft());
  shade.setColorAt(0, kGrey.lighter(115));
  shade.setColorAt(1, kSlate.lighter(140));
  painter.setPen(Outline(kInk, pen));
  painter.setBrush(shade);
  painter.drawRoundedRect(QRectF(area.left(), area.top() + h * 0.32, w, h * 0.42), w * 0.08, w * 0.08);
  painter.setBrush(kGreen);
  painter.setPen(Qt::NoPen);
  // A small green light on the body's right.
  painter.drawEllipse(QPointF(area.left() + w * 0.84, area.top() + h * 0.44), w * 0.045, w * 0.045);
  // The printed sheet, 0.62 to 1.0 height, lies over the body's lower edge at 0.74.
  const QRectF out(area.left() + w * 0.2, area.top() + h * 0.62, w * 0.6, h * 0.38);
  painter.setPen(Outline(kPaperEdge, pen));
  painter.setBrush(kPaper);
  painter.drawRect(out);
  painter.setPen(Outline(kBlue, pen));
  for (int line = 1; line <= 2; ++line) {
    // Lines at 0.55 and 0.85 of the sheet's height.
    const qreal y = out.top() + out.height() * (0.25 + 0.3 * line);
    painter.drawLine(QPointF(out.left() + w * 0.08, y), QPointF(out.right() - w * 0.08, y));
  }
}

void Bin(QPainter& painter, const QRectF& area) {
  const qreal w = area.width();
  const qreal h = area.height();
  const qreal pen = std::max<qreal>(1.0, w / 16);
  QLinearGradient shade(area.topLeft(), area.topRight());
  shade.setColorAt(0, kGrey.lighter(120));
  shade.setColorAt(1, kGrey.darker(115));
  painter.setPen(Outline(kInk, pen));
  painter.setBrush(shade);
  // The can narrows from 0.1 width inset at its top to 0.18 at the bottom.
  const QPolygonF can({QPointF(area.left() + w * 0.1, area.top() + h * 0.24), QPointF(area.right() - w * 0.1, area.top() + h * 0.24),
                       QPointF(area.right() - w * 0.18, area.bottom()), QPointF(area.left() + w * 0.18, area.bottom())});
  painter.drawPolygon(can);
  for (int rib = -1; rib <= 1; ++rib) {
    const qreal x = area.center().x() + rib * w * 0.2;
    // Three ribs at the centre and 0.2 width each side; the outer two end 0.03 width further out
    // at the bottom than at the top.
    painter.drawLine(QPointF(x, area.top() + h * 0.36), QPointF(x + rib * w * 0.03, area.bottom() - h * 0.1));
  }
  // Lid and handle are drawn after the can so they lie over its top edge; the corner radius
  // follows the pen width.
  painter.drawRoundedRect(QRectF(area.left(), area.top() + h * 0.1, w, h * 0.13), pen, pen);
  painter.drawRoundedRect(QRectF(area.left() + w * 0.36, area.top(), w * 0.28, h * 0.1), pen, pen);
}

void Floppy(QPainter& painter, const QRectF& area) {
  const qreal w = area.width();
  const qreal h = area.height();
  const qreal cut = w * 0.16;
  painter.setPen(Outline(kInk, std::max<qreal>(1.0, w / 22)));
  painter.setBrush(kBlue);
  // The disk's top-right corner is cut off at 0.16 width.
  painter.drawPolygon(QPolygonF({area.topLeft(), QPointF(area.right() - cut, area.top()), QPointF(area.right(), area.top() + cut),
                                 area.bottomRight(), area.bottomLeft()}));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGrey.lighter(120));
  // The metal shutter across the top, then the dark slot in it.
  painter.drawRect(QRectF(area.left() + w * 0.24, area.top(), w * 0.48, h * 0.32));
  painter.setBrush(kSlate);
  painter.drawRect(QRectF(area.left() + w * 0.52, area.top() + h * 0.05, w * 0.12, h * 0.22));
  const QRectF label(area.left() + w * 0.14, area.top() + h * 0.46, w * 0.72, h * 0.46);
  painter.setBrush(kPaper);
  painter.drawRoundedRect(label, w * 0.04, w * 0.04);
  painter.setPen(Outline(kBlueLight, std::max<qreal>(1.0, h / 24)));
  for (int line = 1; line <= 2; ++line) {
    // Two lines at one and two thirds of the label's height.
    const qreal y = label.top() + label.height() * line / 3;
    painter.drawLine(QPointF(label.left() + w * 0.08, y), QPointF(label.right() - w * 0.08, y));
  }
}

void StoreBox(QPainter& painter, const QRectF& area) {
  const qreal w = area.width();
  const qreal h = area.height();
  painter.setPen(Outline(kInk, std::max<qreal>(1.0, w / 22)));
  painter.setBrush(kGold.darker(112));
  // The open flap: a darker trapezoid from the top corners down into the box's top edge at 0.35
  // height.
  painter.drawPolygon(QPolygonF({area.topLeft(), QPointF(area.left() + w * 0.12, area.top() + h * 0.35),
                                 QPointF(area.right() - w * 0.12, area.top() + h * 0.35), area.topRight()}));
  painter.setBrush(kGold);
  painter.drawRect(QRectF(area.left() + w * 0.12, area.top() + h * 0.35, w * 0.76, h * 0.65));
  painter.setBrush(kPaper);
  // The label's corner radius is a fixed pixel, whatever the box's size.
  painter.drawRoundedRect(QRectF(area.left() + w * 0.38, area.top() + h * 0.55, w * 0.24, h * 0.16), 1, 1);
}

void Door(QPainter& painter, const QRectF& frame) {
  const qreal w = frame.width();
  const qreal h = frame.height();
  const qreal pen = std::max<qreal>(1.0, w / 12);
  painter.setPen(Outline(kInk, pen));
  painter.setBrush(kInk.lighter(160));
  // The frame's opening is filled darker than the door, as the space behind it.
  painter.drawRect(frame);
  // The door swings open towards the viewer.
  QLinearGradient shade(frame.topLeft(), frame.topRight());
  shade.setColorAt(0, kBlue.lighter(120));
  shade.setColorAt(1, kBlueDark);
  painter.setBrush(shade);
  // The leaf ends at 0.62 width, its outer edge 0.1 height lower at the top and 0.05 height past
  // the frame at the bottom, so it appears to stand out towards the viewer.
  painter.drawPolygon(QPolygonF({frame.topLeft(), QPointF(frame.left() + w * 0.62, frame.top() + h * 0.1),
                                 QPointF(frame.left() + w * 0.62, frame.bottom() + h * 0.05), frame.bottomLeft()}));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGold);
  painter.drawEllipse(QPointF(frame.left() + w * 0.48, frame.center().y() + h * 0.05), w * 0.07, w * 0.07);
}

void Magnifier(QPainter& painter, QPointF centre, qreal radius) {
  painter.setPen(Outline(kInk, radius * 0.55));
  // The handle starts 0.75 radius along each axis (about 1.06 radius out, just past the rim) and
  // is drawn first so the lens's thick outline covers its inner end.
  const QPointF handle = centre + QPointF(radius * 0.75, radius * 0.75);
  painter.drawLine(handle, handle + QPointF(radius * 0.8, radius * 0.8));
  painter.setPen(Outline(kInk, radius * 0.28));
  painter.setBrush(QColor(0xD6, 0xEA, 0xF8));
  painter.drawEllipse(centre, radius, radius);
}

void LiftCar(QPainter& painter, const QRectF& car, const QColor& line, qreal width) {
  const qreal w = car.width();
  const qreal h = car.height();
  painter.setPen(Outline(line, width));
  painter.setBrush(Qt::NoBrush);
  const QRectF doors(car.left(), car.top() + h * 0.24, w, h * 0.76);
  // The doors fill the lower 76 % of the car, split by the middle line.
  painter.drawRect(doors);
  painter.drawLine(QPointF(doors.center().x(), doors.top()), QPointF(doors.center().x(), doors.bottom()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(line);
  const qreal arrow = w * 0.16;
  const qreal y = car.top() + h * 0.1;
  const QPointF up(car.center().x() - w * 0.2, y);
  const QPointF down(car.center().x() + w * 0.2, y);
  // The left triangle points up and the right one down, each 0.32 width wide, 0.1 height below the
  // car's top.
  painter.drawPolygon(QPolygonF({up + QPointF(-arrow, arrow * 0.55), up + QPointF(0, -arrow * 0.55), up + QPointF(arrow, arrow * 0.55)}));
  painter.drawPolygon(QPolygonF({down + QPointF(-arrow, -arrow * 0.55), down + QPointF(0, arrow * 0.55), down + QPointF(arrow, -arrow * 0.55)}));
}

}  // namespace motif
