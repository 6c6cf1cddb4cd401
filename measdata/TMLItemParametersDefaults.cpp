// The recorder's factory settings: sensitivities, unit codes, language list and the six
// factory limit-value sets.
#include <array>

#include "base/UITextTable.h"
#include "measdata/TMLItemParameters.h"

namespace {

// One factory set: its number, its enable mask and its limit values, with X marking limits not
// set.
struct FactorySet {
  std::uint8_t number;
  std::uint16_t mask;
  std::array<double, GWSDEF::kLimits> limits;  // -1: not set
};

constexpr double X = GWSDEF::kNotSet;
// In each row the mask has bit k set just where limit k is given: 0x1F8 is bits 3-8 for limits
// 3-8, and 0x1F9 adds bit 0 for limit 0.
constexpr FactorySet kFactorySets[] = {
    {149, 0x1F8, {X, X, X, 0.6, 0.3, 0.5, 0.3, 1.2, 1.2, X, X}},
    {150, 0x1F9, {5.0, X, X, 0.6, 0.3, 0.5, 0.3, 1.2, 1.2, X, X}},
    {151, 0x1F9, {1.5, X, X, 0.9, 0.7, 0.8, 0.6, 1.0, 1.0, X, X}},
    {152, 0x1F9, {5.0, X, X, 0.6, 0.4, 0.8, 0.6, 1.4, 1.4, X, X}},
    {153, 0x1F9, {3.0, X, X, 0.75, 0.4, 0.8, 0.6, 1.0, 1.0, X, X}},
    {154, 0x1F9, {1.5, X, X, 0.75, 0.4, 0.8, 0.6, 1.0, 1.0, X, X}},
};
// The table must have one row for each factory set number from kFirstFactorySet to
// kLastFactorySet.
static_assert(std::size(kFactorySets) == CTMLItemParameters::kFactorySetCount);

// Per language: image number of its picture, flag byte 1 (0x20: decimal comma), flag byte 2.
constexpr std::uint8_t kFactoryLanguages[qv::kRecorderLanguages][3] = {
    {0x15, 0x21, 0x20}, {0x16, 0x20, 0x21}, {0x0F, 0x21, 0x20}, {0x9C, 0x21, 0x20}, {0x9D, 0x21, 0x20},
    {0xA0, 0x21, 0x20}, {0xB1, 0x21, 0x20}, {0xB2, 0x21, 0x20}, {0xB3, 0x21, 0x20}, {0xB4, 0x21, 0x20},
    {0xB5, 0x21, 0x20}, {0xB6, 0x20, 0x21}, {0xB7, 0x21, 0x20}, {0xB8, 0x21, 0x20}, {0xB9, 0x21, 0x20},
};

// Decimal codes of the 19 unit entries.
constexpr std::uint8_t kFactoryDecimalCodes[CTMLItemParameters::kUnitCount] = {2, 2, 2, 0, 1, 0, 2, 2, 0, 1,
                                                                               0, 2, 2, 0, 1, 0, 2, 2, 2};

constexpr std::uint16_t kFactorySensitivity = 25876;
constexpr std::uint16_t kFactoryCalibration = 25846;

}  // namespace

bool CTMLItemParameters::SetDefaults() {
  m_sensitivityZ = kFactorySensitivity;
  m_sensitivityX = 0;
  m_sensitivityY = 0;
  m_calibZ = m_calibX = m_calibY = kFactoryCalibration;
  m_jerkDenominator = 13300;
  // Only the decimal codes are set here; ComputeThresholds derives each entry's numerator and
  // denominator from the sensitivities.
  for (int entry = 0; entry < kUnitCount; ++entry) m_units[entry].decimalCode = kFactoryDecimalCodes[entry];
  m_languageCount = qv::kRecorderLanguages;
  m_deviceLanguage = 0;
  m_accelerationUnit = m_velocityUnit = m_jerkUnit = 0;
  m_activeLimitSet = 0;
  m_recorderValue1 = 0;
  m_recorderValue2 = 0;
  // Only the 15 recorder languages get factory entries; the rest of the 44 keep their contents.
  for (int entry = 0; entry < qv::kRecorderLanguages; ++entry)
    m_languages[entry] = {kFactoryLanguages[entry][0], kFactoryLanguages[entry][1], kFactoryLanguages[entry][2],
                          static_cast<std::uint8_t>(entry)};
  m_limitSetCount = kFactorySetCount;
  // Every slot first becomes an empty user set numbered from 161 (slot 15 gets 176); the first six
  // are then overwritten with the factory sets.
  for (int slot = 0; slot < kLimitSetSlots; ++slot) {
    GWSDEF& set = m_limitSets[slot];
    set.number = static_cast<std::uint8_t>(kFirstUserSetNumber + slot);
    set.limits.fill(GWSDEF::kNotSet);
    for (std::u16string& name : set.names) name.clear();
  }
  for (std::size_t slot = 0; slot < std::size(kFactorySets); ++slot) {
    const FactorySet& factory = kFactorySets[slot];
    GWSDEF& set = m_limitSets[slot];
    set.number = factory.number;
    set.enableMask = factory.mask;
    set.limits = factory.limits;
    // All language names of a factory set get the same text, looked up by the set's number.
    set.names.fill(std::u16string(g_UIText[GWSDEF::FactoryNameText(factory.number)]));
  }
  // Thresholds, unit table and raw limits follow the new sensitivities, and Encode writes them
  // into the record.
  return ComputeThresholds(false);
}
