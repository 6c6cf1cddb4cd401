// A sample channel of a measurement: signed 16-bit little-endian samples with the scale,
// title, colour, unit label and display factor the chart draws them with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "measdata/TMLItem.h"

class CTMLItemChart : public CTMLItem {
 public:
  CTMLItemChart(std::string_view tag, std::u16string title, std::uint32_t colour, double displayFactor);

  bool Parse() override;
  bool Prepare() override;
  // The sample's value in the selected unit: the raw value negated times the scale. 0 when
  // the channel is not valid, the index is past the samples or no scale was set yet.
  virtual double GetValue(std::uint16_t index) const;

  std::uint32_t SampleCount() const { return static_cast<std::uint32_t>(Data().size() / 2); }
  // The raw sample; 0 past the samples.
  std::int16_t GetSample(std::uint32_t index) const;
  // Stores a raw sample; false when the index is past the samples.
  bool SetSample(std::uint32_t index, std::int16_t value);

  // Extremes of GetValue over [first, end) within the samples, starting from 100 and -100.
  bool GetMinMax(std::uint32_t first, std::uint32_t end, double& minimum, double& maximum) const;
  // Chooses the display factor as one over a power of ten (1 for an all-zero range).
  bool AutoScale(std::uint32_t first, std::uint32_t end);

  std::u16string GetTitle() const { return m_title; }
  std::u16string GetUnitLabel() const { return m_unitLabel; }
  void SetUnitLabel(std::u16string label) { m_unitLabel = std::move(label); }

  const double* m_scale = nullptr;  // into the parameter block's scale table
  std::u16string m_title;
  std::uint32_t m_colour = 0;  // 0x00BBGGRR
  double m_displayFactor = 1.0;
  std::u16string m_unitLabel;
};
