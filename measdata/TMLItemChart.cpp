// Sample channel: values, extremes and the automatic display factor.
#include "measdata/TMLItemChart.h"

#include <algorithm>
#include <cmath>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

CTMLItemChart::CTMLItemChart(std::string_view tag, std::u16string title, std::uint32_t colour, double displayFactor)
    : CTMLItem(tag), m_title(std::move(title)), m_colour(colour), m_displayFactor(displayFactor) {}

// Any data counts as read, even when it is empty or has an odd byte count.
bool CTMLItemChart::Parse() {
  m_valid = true;
  return true;
}

bool CTMLItemChart::Prepare() { return true; }

// The offset is computed in size_t so 2 * index cannot wrap. The raw bits are taken as signed:
// 0xFFFF gives -1.
std::int16_t CTMLItemChart::GetSample(std::uint32_t index) const {
  std::uint16_t raw = 0;
  if (index >= SampleCount() || !qv::LoadU16LE(Data(), 2 * std::size_t{index}, raw)) return 0;
  return static_cast<std::int16_t>(raw);
}

bool CTMLItemChart::SetSample(std::uint32_t index, std::int16_t value) {
  if (index >= SampleCount()) return false;
  return qv::StoreU16LE(Data(), 2 * std::size_t{index}, static_cast<std::uint16_t>(value));
}

// The index is 16-bit, so samples past 65535 cannot be reached here. Raw 100 with scale 0.01 gives
// -1.0.
double CTMLItemChart::GetValue(std::uint16_t index) const {
  if (!m_valid || index >= SampleCount() || m_scale == nullptr) return 0.0;
  return -static_cast<double>(GetSample(index)) * *m_scale;
}

// An empty range returns true with minimum 100 and maximum -100.
bool CTMLItemChart::GetMinMax(std::uint32_t first, std::uint32_t end, double& minimum, double& maximum) const {
  if (!m_valid) return false;
  minimum = 100.0;
  maximum = -100.0;
  const std::uint32_t stop = std::min(end, SampleCount());
  for (std::uint32_t index = first; index < stop; ++index) {
    const double value = GetValue(static_cast<std::uint16_t>(index));
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
  }
  return true;
}

// Example: extremes -3 and 5. With f=1, |-30| and |50| are under 2000, so f becomes 10, then 100;
// at f=100, |-3000| stops the loop, giving a factor of 0.01. An empty range (100 and -100) stops
// at f=10, giving 0.1.
bool CTMLItemChart::AutoScale(std::uint32_t first, std::uint32_t end) {
  double minimum = 0.0;
  double maximum = 0.0;
  if (!GetMinMax(first, end, minimum, maximum)) return false;
  double f = 1.0;
  if (std::abs(minimum * f * 10) < 2000) {
    // isfinite ends the loop when zero extremes never reach the bound.
    while (std::abs(maximum * f * 10) < 2000 && std::isfinite(f)) {
      f *= 10;
      if (!(std::abs(minimum * f * 10) < 2000)) break;
    }
  }
  // An all-zero range never reaches the bound; its factor stays 1 instead of 0.
  m_displayFactor = std::isfinite(f) ? 1.0 / f : 1.0;
  return true;
}
