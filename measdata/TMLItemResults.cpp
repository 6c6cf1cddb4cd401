// The results record's layout, read and written field by field within the record's length.
#include "measdata/TMLItemResults.h"

#include <cstddef>
#include <span>
#include <variant>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace {

using FieldPointer =
    std::variant<std::uint8_t CTMLItemResults::*, std::uint16_t CTMLItemResults::*, std::int32_t CTMLItemResults::*>;

struct Field {
  std::size_t offset;
  FieldPointer field;
};

const Field kLayout[] = {
    {0, &CTMLItemResults::m_constantSpeedDuration},
    {2, &CTMLItemResults::m_creepDuration},
    {4, &CTMLItemResults::m_rideDuration},
    {6, &CTMLItemResults::m_accelerationPeak},
    {10, &CTMLItemResults::m_decelerationPeak},
    {14, &CTMLItemResults::m_startJerk},
    {18, &CTMLItemResults::m_stopJerk},
    {22, &CTMLItemResults::m_maxVelocity},
    {26, &CTMLItemResults::m_creepVelocity},
    {30, &CTMLItemResults::m_samplesEvaluated},
    {32, &CTMLItemResults::m_direction},
    {33, &CTMLItemResults::m_rideStart},
    {35, &CTMLItemResults::m_firstJerkPeak},
    {37, &CTMLItemResults::m_accelerationEnd},
    {39, &CTMLItemResults::m_constantSpeedStart},
    {41, &CTMLItemResults::m_constantSpeedEnd},
    {43, &CTMLItemResults::m_decelerationStart},
    {45, &CTMLItemResults::m_decelerationEnd},
    {47, &CTMLItemResults::m_creepStart},
    {49, &CTMLItemResults::m_stopJerkPeak},
    {51, &CTMLItemResults::m_creepEnd},
    {53, &CTMLItemResults::m_stop},
    {55, &CTMLItemResults::m_stopMark},
    {57, &CTMLItemResults::m_velocityDivisor},
    {59, &CTMLItemResults::m_distanceDivisor},
};

// Each field is taken only when the record holds all of its bytes.
struct Reader {
  CTMLItemResults& results;
  std::span<const std::uint8_t> bytes;
  std::size_t offset;
  void operator()(std::uint8_t CTMLItemResults::*field) const {
    if (offset < bytes.size()) results.*field = bytes[offset];
  }
  void operator()(std::uint16_t CTMLItemResults::*field) const { qv::LoadU16BE(bytes, offset, results.*field); }
  void operator()(std::int32_t CTMLItemResults::*field) const {
    std::uint32_t raw = 0;
    if (qv::LoadU32BE(bytes, offset, raw)) results.*field = static_cast<std::int32_t>(raw);
  }
};

struct Writer {
  const CTMLItemResults& results;
  std::span<std::uint8_t> bytes;
  std::size_t offset;
  void operator()(std::uint8_t CTMLItemResults::*field) const {
    if (offset < bytes.size()) bytes[offset] = results.*field;
  }
  void operator()(std::uint16_t CTMLItemResults::*field) const { qv::StoreU16BE(bytes, offset, results.*field); }
  void operator()(std::int32_t CTMLItemResults::*field) const {
    qv::StoreU32BE(bytes, offset, static_cast<std::uint32_t>(results.*field));
  }
};

}  // namespace

bool CTMLItemResults::Parse() {
  m_valid = false;
  const auto bytes = Data();
  if (bytes.empty()) return false;
  for (const Field& field : kLayout) std::visit(Reader{*this, bytes, field.offset}, field.field);
  m_valid = true;
  return true;
}

bool CTMLItemResults::Prepare() {
  Encode();
  return true;
}

void CTMLItemResults::Encode() {
  const auto bytes = Data();
  for (const Field& field : kLayout) std::visit(Writer{*this, bytes, field.offset}, field.field);
}
