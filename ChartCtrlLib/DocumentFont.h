// Fonts for painters that work in document units: the size is set so that the painter's own
// scaling brings the text to its size in points on the page, not scaled a second time.
#pragma once

#include <QFont>
#include <QFontMetricsF>

class QPainter;

// "Verdana" (or the nearest sans-serif face) of `points` on the page of `graphics`.
QFont DocumentFont(const QPainter& graphics, double points, bool bold);
// Metrics of a DocumentFont in the painter's units.
QFontMetricsF DocumentMetrics(const QPainter& graphics, const QFont& font);
