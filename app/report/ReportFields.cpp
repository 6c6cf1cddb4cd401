// The report's fields: the lift, the measurement, the results with the vibration values, and
// the active limit-value set's limits with what each result makes of them.
#include "app/ProgramName.h"
#include "app/report/ReportDates.h"
#include "app/report/ReportJob.h"
#include "app/report/ReportNames.h"
#include "app/report/FigureTexts.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "measdata/FirmwareVersions.h"
#include "measdata/TMLFile.h"

namespace {

constexpr std::u16string_view kLift = u"Aufzugsanlage";
constexpr std::u16string_view kMeasurement = u"Messung";
constexpr std::u16string_view kResult = u"Ergebnis";
constexpr std::u16string_view kLimit = u"Grenzwert";
// SerialText keeps only this many trailing characters. A 12-character serial loses its first 4
// characters.
constexpr std::size_t kSerialDigits = 8;
constexpr int kVersionDecimals = 2;

// The version is formatted with kVersionDecimals decimals as ASCII and then widened to UTF-16, for
// both the firmware and the program version.
std::u16string VersionText(double version) { return qv::AsciiToUtf16(qv::FormatFixed(version, kVersionDecimals)); }

// The last digits of the recorder's serial number.
std::u16string SerialText(const std::u16string& serial) {
  // A serial of 8 characters or fewer is kept whole. A 10-character serial is cut from index 2,
  // which keeps its last 8 characters.
  return serial.size() > kSerialDigits ? serial.substr(serial.size() - kSerialDigits) : serial;
}

// -1: no limit of the result is enabled; 1: it keeps them; 0: it breaks one.
int Outcome(LimitCheck check) {
  // NotChecked, and any value outside the three listed, leaves the switch and gives -1.
  switch (check) {
    case LimitCheck::Kept:
      return 1;
    case LimitCheck::Broken:
      return 0;
    case LimitCheck::NotChecked:
      break;
  }
  return -1;
}

// The prefix and the name are joined with no separator. "Min" and "Geschwindigkeit" give
// "MinGeschwindigkeit", and the Define call then adds the group in front.
std::u16string Prefixed(std::u16string_view prefix, std::u16string_view name) { return std::u16string(prefix) + std::u16string(name); }

}  // namespace

// With no open job this returns false before defining anything. LlDefineFieldStart must come
// before the first field. PrintRecord calls this again for each record, so every field is defined
// anew each time.
bool CReportJob::DefineReportFields() {
  if (m_job == 0) return false;
  platform::LlDefineFieldStart(m_job);
  // The figure texts are computed once here and passed to both the result fields and the limit
  // fields, so both groups show the same values.
  const FigureTexts figures = ComputeFigureTexts(*m_measurement);
  // The Define call is written before "&& ok". This way a failure never short-circuits the
  // definitions that follow, and ok still records it.
  bool ok = DefineLiftFields();
  ok = DefineMeasurementFields() && ok;
  ok = DefineResultFields(figures) && ok;
  ok = DefineLimitFields(figures) && ok;
  return DefineTextField(kMeasurement, u"Kommentar", m_measurement->m_liftInfo.GetComment()) && ok;
}

bool CReportJob::DefineLiftFields() {
  const CTMLItemLiftInfo& lift = m_measurement->m_liftInfo;
  bool ok = DefineTextField(kLift, u"Fabriknummer", lift.GetFactoryNumber());
  ok = DefineTextField(kLift, u"Strasse", lift.GetStreet()) && ok;
  ok = DefineTextField(kLift, u"PLZ", lift.GetPostCode()) && ok;
  return DefineTextField(kLift, u"Ort", lift.GetTown()) && ok;
}

bool CReportJob::DefineMeasurementFields() {
  const CTMLFile& file = *m_measurement;
  // A measurement without a date record prints no date rather than a made-up one.
  const std::optional<TMLDateTime> created = file.m_dateTime.m_valid ? std::optional(file.m_dateTime.m_dateTime) : std::nullopt;
  // Without a valid version record, qv::kNoVersion is formatted like any other version.
  const double firmware = file.m_version.m_valid ? file.m_version.m_versionNumber : qv::kNoVersion;
  bool ok = DefineTextField(kMeasurement, u"ID", file.m_index.GetID());
  ok = DefineTextField(kMeasurement, u"ErzeugtAm", FormatReportDateTime(created)) && ok;
  ok = DefineTextField(kMeasurement, u"Serial", SerialText(file.m_parameters.GetSerialNumber())) && ok;
  ok = DefineTextField(kMeasurement, u"KalibriertAm", FormatReportDate(file.m_parameters.GetCalibrationDate())) && ok;
  ok = DefineTextField(kMeasurement, u"Firmware", VersionText(firmware)) && ok;
  return DefineTextField(kMeasurement, u"Software", VersionText(qv::kProgramVersion)) && ok;
}

bool CReportJob::DefineResultFields(const FigureTexts& figures) {
  bool ok = true;
  // k indexes kReportResultNames and figures.figures together. figures.figures must therefore have
  // at least as many entries as there are result names, and in the same order.
  for (std::size_t k = 0; k < kReportResultNames.size(); ++k) ok = DefineTextField(kResult, kReportResultNames[k], figures.figures[k].text) && ok;
  // The unit fields are named "Einheit" plus the result name. They are defined only after all the
  // value fields.
  for (std::size_t k = 0; k < kReportResultNames.size(); ++k) {
    ok = DefineTextField(kResult, Prefixed(u"Einheit", kReportResultNames[k]), figures.figures[k].unit) && ok;
  }
  for (std::size_t axis = 0; axis < kVibrationAxes.size(); ++axis) {
    for (std::size_t kind = 0; kind < kVibrationKinds.size(); ++kind) {
      // vibration is a flat array with three kinds per axis. The index is 3 * axis + kind, so axis
      // 1 with kind 2 reads entry 5. The field name is the axis name followed by the kind name.
      ok = DefineTextField(kResult, Prefixed(kVibrationAxes[axis], kVibrationKinds[kind]), figures.vibration[3 * axis + kind]) && ok;
    }
  }
  return ok;
}

bool CReportJob::DefineLimitFields(const FigureTexts& figures) {
  // The name of the limit set comes first. The six passes below each define one field per result,
  // grouped by kind of field.
  bool ok = DefineTextField(kLimit, u"Bezeichnung", figures.limitSetName);
  // The lambda captures ok by reference, so all passes fold their results into the same flag.
  // define receives the full prefixed name together with that result's FigureText.
  const auto each = [&](std::u16string_view prefix, auto define) {
    for (std::size_t k = 0; k < kReportResultNames.size(); ++k) ok = define(Prefixed(prefix, kReportResultNames[k]), figures.figures[k]) && ok;
  };
  each(u"Min", [&](const std::u16string& name, const FigureText& f) { return DefineTextField(kLimit, name, f.minimumText); });
  each(u"Max", [&](const std::u16string& name, const FigureText& f) { return DefineTextField(kLimit, name, f.maximumText); });
  each(u"Einheit", [&](const std::u16string& name, const FigureText& f) {
    // The unit is given only when the result has limits. Otherwise the field holds an empty text.
    return DefineTextField(kLimit, name, f.HasLimits() ? f.unit : std::u16string());
  });
  // The enable flags are numeric fields with the value 1 or 0, so the project can test them as
  // numbers.
  each(u"EnableMax", [&](const std::u16string& name, const FigureText& f) { return DefineNumericField(kLimit, name, f.maximumEnabled ? 1 : 0); });
  each(u"EnableMin", [&](const std::u16string& name, const FigureText& f) { return DefineNumericField(kLimit, name, f.minimumEnabled ? 1 : 0); });
  // The result is -1, 1 or 0, as Outcome maps it from the limit check.
  each(u"Ergebnis", [&](const std::u16string& name, const FigureText& f) { return DefineNumericField(kLimit, name, Outcome(f.check)); });
  return ok;
}
