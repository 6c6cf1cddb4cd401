// The floating boxes above the chart: the tracking label (values at the tracking line) and the
// legend (the visible curves), each row a line sample and up to three texts in the curve's colour.
#pragma once

#include <QRectF>
#include <QWidget>
#include <cstdint>

#include "ChartCtrlLib/LabelEntry.h"
#include "ChartCtrlLib/Util.h"

class QPainter;
class QPainterPath;

class CDataWnd : public QWidget {
  Q_OBJECT

 public:
  CDataWnd(std::uint32_t fillColor, std::uint32_t borderColor);

  // The window size for the current entries; empty without entries.
  RectI CalcSize();
  static RectI PlaceLegend(const QWidget& container, const RectI& size);
  static RectI PlaceLabel(const QWidget& container, const RectI& size, int x);

  // Makes the box a child of the container and lays it out; neither moves nor shows it.
  bool CreateDataWnd(QWidget* container, bool tracking, int x, int y);
  bool ShowDataWnd();
  bool UpdateDataWnd(const LabelEntries& source, int x, int y);
  bool IsCreated() const { return m_created; }

  LabelEntries m_entries;
  bool m_tracking = true;
  QString m_fontName = QStringLiteral("Verdana");
  int m_fontSize = 7;
  float m_textStart = 26.0f;
  float m_gap = 3.0f;
  float m_lineLength = 20.0f;
  QRectF m_rowRect;
  QRectF m_firstBox;
  QRectF m_secondBox;
  QRectF m_thirdBox;
  RectI m_sizeRect;
  RectI m_placementRect;
  std::uint32_t m_fillColor;
  std::uint32_t m_borderColor;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawEntries(QPainter& graphics);
  float DrawEntry(const QFont& font, QPainter& graphics, const LabelEntry& entry,
                  const QRectF& row);
  bool m_created = false;
};

// A closed rounded outline with corner radius `radius`.
void AddRoundedRectToPath(QPainterPath& path, const QRectF& rect, float radius, bool reset);
