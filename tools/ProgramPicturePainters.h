// The painters of the program pictures; each draws one picture into its whole box on a
// transparent canvas.
#pragma once

#include <QPainter>
#include <QRectF>

// Main dialog buttons (42 × 42).
void PaintReadSettings(QPainter& painter, const QRectF& box);
void PaintWriteSettings(QPainter& painter, const QRectF& box);
void PaintFirmwareUpdate(QPainter& painter, const QRectF& box);
void PaintExit(QPainter& painter, const QRectF& box);
void PaintFullView(QPainter& painter, const QRectF& box);
void PaintLegend(QPainter& painter, const QRectF& box);
void PaintUndo(QPainter& painter, const QRectF& box);
void PaintTracking(QPainter& painter, const QRectF& box);
void PaintPrint(QPainter& painter, const QRectF& box);
// The four tab images side by side, 21 pixels each: measurements, limit values, settings, report.
void PaintTabImages(QPainter& painter, const QRectF& box);

// Measurements page buttons (32 × 32).
void PaintReadMeasurements(QPainter& painter, const QRectF& box);
void PaintMarkForDeletion(QPainter& painter, const QRectF& box);
void PaintTransfer(QPainter& painter, const QRectF& box);
void PaintDeleteSaved(QPainter& painter, const QRectF& box);

// Report and limit-value pages.
void PaintSave(QPainter& painter, const QRectF& box);
void PaintReport(QPainter& painter, const QRectF& box);
void PaintNewSet(QPainter& painter, const QRectF& box);
void PaintOk(QPainter& painter, const QRectF& box);
void PaintNotOk(QPainter& painter, const QRectF& box);

// Windows and the program's marks.
void PaintStartSplash(QPainter& painter, const QRectF& box);
void PaintProgressWindow(QPainter& painter, const QRectF& box);
void PaintLogo(QPainter& painter, const QRectF& box);
void PaintProgramIcon(QPainter& painter, const QRectF& box);
