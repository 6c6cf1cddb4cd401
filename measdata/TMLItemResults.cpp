// The results record's layout: the figures read and written field by field within the record's length.
#include "measdata/TMLItemResults.h"

#include <cstddef>
#include <span>
#include <variant>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace {

using FieldPointer =
    std::variant<std::uint8_t RideFigures::*, std::uint16_t RideFigures::*, std::int32_t RideFigures::*>;

// The member pointer's type decides how many bytes are read or written at the offset: 1, 2 or 4.
struct Field {
  std::size_t offset;
  FieldPointer field;
};

// Offsets rise without overlap only if each member's width matches the gap to the next offset. The
// last field starts at 59 in the 61-byte record.
const Field kLayout[] = {
    {0, &RideFigures::m_constantSpeedDuration},
    {2, &RideFigures::m_creepDuration},
    {4, &RideFigures::m_rideDuration},
    {6, &RideFigures::m_accelerationPeak},
    {10, &RideFigures::m_decelerationPeak},
    {14, &RideFigures::m_startJerk},
    {18, &RideFigures::m_stopJerk},
    {22, &RideFigures::m_maxVelocity},
    {26, &RideFigures::m_creepVelocity},
    {30, &RideFigures::m_samplesEvaluated},
    {32, &RideFigures::m_direction},
    {33, &RideFigures::m_rideStart},
    {35, &RideFigures::m_firstJerkPeak},
    {37, &RideFigures::m_accelerationEnd},
    {39, &RideFigures::m_constantSpeedStart},
    {41, &RideFigures::m_constantSpeedEnd},
    {43, &RideFigures::m_decelerationStart},
    {45, &RideFigures::m_decelerationEnd},
    {47, &RideFigures::m_creepStart},
    {49, &RideFigures::m_stopJerkPeak},
    {51, &RideFigures::m_creepEnd},
    {53, &RideFigures::m_stop},
    {55, &RideFigures::m_stopMark},
    {57, &RideFigures::m_velocityDivisor},
    {59, &RideFigures::m_distanceDivisor},
};

// Each field is taken only when the record holds all of its bytes.
struct Reader {
  // A field whose bytes lie beyond a short record keeps its previous value; it is not zeroed.
  RideFigures& results;
  std::span<const std::uint8_t> bytes;
  std::size_t offset;
  void operator()(std::uint8_t RideFigures::*field) const {
    if (offset < bytes.size()) results.*field = bytes[offset];
  }
  void operator()(std::uint16_t RideFigures::*field) const { qv::LoadU16BE(bytes, offset, results.*field); }
  void operator()(std::int32_t RideFigures::*field) const {
    std::uint32_t raw = 0;
    // The big-endian value is taken as two's complement, so 0xFFFFFFFE becomes -2.
    if (qv::LoadU32BE(bytes, offset, raw)) results.*field = static_cast<std::int32_t>(raw);
  }
};

// Mirrors Reader: bytes beyond the record's length are not written.
struct Writer {
  const RideFigures& results;
  std::span<std::uint8_t> bytes;
  std::size_t offset;
  void operator()(std::uint8_t RideFigures::*field) const {
    if (offset < bytes.size()) bytes[offset] = results.*field;
  }
  void operator()(std::uint16_t RideFigures::*field) const { qv::StoreU16BE(bytes, offset, results.*field); }
  void operator()(std::int32_t RideFigures::*field) const {
    qv::StoreU32BE(bytes, offset, static_cast<std::uint32_t>(results.*field));
  }
};

}  // namespace

// Only an empty record fails. A short, non-empty one is still valid, with its missing fields left
// as they were.
bool CTMLItemResults::Parse() {
  m_valid = false;
  const auto bytes = Data();
  if (bytes.empty()) return false;
  for (const Field& field : kLayout) std::visit(Reader{*this, bytes, field.offset}, field.field);
  m_valid = true;
  return true;
}

// Writes into the record's existing bytes without resizing them, and never fails.
bool CTMLItemResults::Prepare() {
  Encode();
  return true;
}

void CTMLItemResults::Encode() {
  const auto bytes = Data();
  for (const Field& field : kLayout) std::visit(Writer{*this, bytes, field.offset}, field.field);
}
