// How the chart's ARGB colours, rectangles, dash styles and "Verdana" texts become Qt colours,
// rectangles, pens and fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <cstdint>

#include "ChartCtrlLib/Util.h"

QColor ToQColor(std::uint32_t argb);
QRectF ToQRectF(const RectF& rect);
// Flat caps as the chart's lines always had; dashes measured in pen widths.
QPen MakePen(std::uint32_t argb, float width, int dashStyle);
// A one-pixel pen drawn by the painter's fast hairline path: the same line on an unscaled
// device, and dashed lines cost no more than solid ones.
QPen HairlineOr(QPen pen, const class QPainter& graphics);
// A bold face of the given point size ("Verdana" unless told), or the nearest installed sans-serif.
QFont ChartFont(double pointSize, const QString& family = QStringLiteral("Verdana"));
// The colour with its alpha set to 0x40, as faint lines and highlights are drawn.
std::uint32_t FaintColor(std::uint32_t argb);
