// The pictures of the program's windows and marks: the start window, the progress window of the
// recorder operations, the report's standard logo and the program icon.
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>

#include "tools/PictureMotifs.h"
#include "tools/ProgramPicturePainters.h"

using namespace motif;

namespace {

const QString kProductName = QStringLiteral("Quorvantrix");
// Where the progress texts are written: kept light so black text reads well.
const QColor kTextBand{0xF4, 0xF6, 0xF7};

// The product name in the largest size up to `pixels` that fits `width`.
QFont Wordmark(int pixels, qreal width) {
  QFont font(QStringLiteral("Carlito"));
  font.setBold(true);
  font.setPixelSize(pixels);
  while (pixels > 8 && QFontMetricsF(font).horizontalAdvance(kProductName) > width) font.setPixelSize(--pixels);
  return font;
}

// A card with rounded corners and a blue head of `headHeight`; the rest is the light text band.
void Card(QPainter& painter, const QRectF& box, qreal radius, qreal headHeight) {
  const QRectF card = box.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRoundedRect(card, radius, radius);
  painter.save();
  painter.setClipPath(outline);
  QLinearGradient sky(0, 0, 0, headHeight);
  sky.setColorAt(0, kBlueDark);
  sky.setColorAt(1, kBlue);
  painter.fillRect(QRectF(0, 0, box.width(), headHeight), sky);
  painter.fillRect(QRectF(0, headHeight, box.width(), box.height() - headHeight), kTextBand);
  painter.fillRect(QRectF(0, headHeight, box.width(), 3), kGold);
  painter.restore();
  painter.setPen(QPen(kBlueDark.darker(130), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
}

void Monitor(QPainter& painter, const QRectF& screen) {
  painter.setPen(QPen(kInk, 1.5));
  painter.setBrush(kSlate);
  painter.drawRoundedRect(screen, 2, 2);
  painter.setBrush(kScreen);
  painter.drawRect(screen.adjusted(3, 3, -3, -3));
  RideCurve(painter, screen.adjusted(7, 8, -7, -7), 1.8, kBlue);
  painter.setBrush(kSlate);
  painter.drawRect(QRectF(screen.center().x() - 3, screen.bottom(), 6, 6));
  painter.drawRoundedRect(QRectF(screen.center().x() - 11, screen.bottom() + 6, 22, 3), 1, 1);
}

}  // namespace

void PaintStartSplash(QPainter& painter, const QRectF& box) {
  // The progress text goes into (32, 255)-(300, 280): the light band from 244 down.
  Card(painter, box, 18, 244);
  painter.setPen(Qt::white);
  painter.setFont(Wordmark(56, 280));
  painter.drawText(QRectF(32, 26, 280, 70), Qt::AlignLeft | Qt::AlignVCenter, kProductName);
  const QRectF traces(32, 118, 250, 100);
  Wave(painter, traces.translated(0, -22), 1.6, QColor(0xF5, 0xB7, 0xB1), 0.0);
  Wave(painter, traces, 1.6, QColor(0xA9, 0xDF, 0xBF), 1.7);
  Wave(painter, traces.translated(0, 22), 1.6, QColor(0xAE, 0xD6, 0xF1), 3.1);
  LiftCar(painter, QRectF(332, 44, 64, 160), Qt::white, 3.5);
}

void PaintProgressWindow(QPainter& painter, const QRectF& box) {
  // The progress text goes into (22, 135)-(250, 170), below the link picture.
  Card(painter, box, 12, 46);
  painter.setPen(Qt::white);
  painter.setFont(Wordmark(30, 200));
  painter.drawText(QRectF(20, 4, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, kProductName);
  LiftCar(painter, QRectF(236, 9, 24, 30), Qt::white, 2);
  // The recorder talking to the PC.
  Recorder(painter, QRectF(46.5, 60.5, 30, 58));
  Monitor(painter, QRectF(186.5, 64.5, 56, 42));
  painter.setPen(QPen(kBlue, 2, Qt::DashLine, Qt::FlatCap));
  painter.drawLine(QPointF(92, 90.5), QPointF(170, 90.5));
  Arrow(painter, QPointF(110, 90.5), QPointF(84, 90.5), 6, kGreen);
  Arrow(painter, QPointF(152, 90.5), QPointF(178, 90.5), 6, kOrange);
}

void PaintLogo(QPainter& painter, const QRectF& box) {
  painter.fillRect(box, Qt::white);
  PaintProgramIcon(painter, QRectF(40, 40, 231, 231));
  painter.setPen(kBlueDark);
  painter.setFont(Wordmark(120, 380));
  painter.drawText(QRectF(306, 70, 380, 130), Qt::AlignLeft | Qt::AlignVCenter, kProductName);
  painter.fillRect(QRectF(306, 206, 340, 6), kGold);
  painter.fillRect(QRectF(306, 222, 220, 6), kBlue);
}

void PaintProgramIcon(QPainter& painter, const QRectF& box) {
  const qreal s = box.width();
  const QRectF tile = box.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03);
  QLinearGradient sky(tile.topLeft(), tile.bottomLeft());
  sky.setColorAt(0, kBlue.lighter(115));
  sky.setColorAt(1, kBlueDark);
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRoundedRect(tile, s * 0.2, s * 0.2);
  const qreal line = std::max<qreal>(1.0, s / 18);
  LiftCar(painter, QRectF(box.left() + s * 0.24, box.top() + s * 0.14, s * 0.52, s * 0.6), Qt::white, line);
  // The ride it records, across the car.
  RideCurve(painter, QRectF(box.left() + s * 0.14, box.top() + s * 0.6, s * 0.72, s * 0.22), line * 1.3, kGold);
}
