// The made-up ride report: the report job's variables and fields with plausible values.
#include "tests/support/ReportSample.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/AtomicFile.h"
#include "base/UITextTable.h"
#include "platform/Report.h"
#include "platform/Resources.h"

namespace qvtest {
namespace {

using platform::kLlTypeNumeric;
using platform::kLlTypePicture;
using platform::kLlTypeText;

constexpr int kMaxLoops = 10000;  // a runtime that never ends a record fails the job instead of hanging it

// A resource that fails to load gives a default-constructed Bitmap instead of an error, so the
// sample still builds and DefinePicture decides from IsNull whether to pass a null handle.
platform::Bitmap ResourceBitmap(int id) { return platform::Resources::LoadBitmap(id).value_or(platform::Bitmap()); }

// Fills the half-open rectangle [left, right) × [top, bottom), clipped to the bitmap so
// out-of-range coordinates are skipped; pixels are stored row by row, width pixels per row.
void FillRect(platform::Bitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t colour) {
  for (int y = std::max(0, top); y < std::min(bitmap.height, bottom); ++y) {
    for (int x = std::max(0, left); x < std::min(bitmap.width, right); ++x) bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x] = colour;
  }
}

// For each column x from 6 to width − 7, fills one vertical run covering the curve at x and x + 1,
// so steep parts stay joined; with a == b == 330 the run is rows 326 to 334, 9 pixels, then
// clipped to [top, bottom).
template <typename Curve>
void DrawCurve(platform::Bitmap& bitmap, Curve curve, std::uint32_t colour, int top, int bottom) {
  for (int x = 6; x < bitmap.width - 6; ++x) {
    const int a = static_cast<int>(std::lround(curve(x)));
    const int b = static_cast<int>(std::lround(curve(x + 1)));
    FillRect(bitmap, x, std::max(top, std::min(a, b) - 4), x + 1, std::min(bottom, std::max(a, b) + 5), colour);
  }
}

// Reads g_UIText, which the ReportSample constructor fills with the German texts, so captions are
// only meaningful once a ReportSample has been built.
std::u16string Text(qv::TextId id) { return std::u16string(g_UIText[id]); }

bool Define(int job, std::u16string_view name, std::u16string_view value) {
  return platform::LlDefineVariableExtW(job, name, value, kLlTypeText, nullptr) >= 0;
}

// Numeric flags go to the runtime as the text "1" or "0": any non-zero value, such as 5, becomes
// "1".
bool DefineNumber(int job, std::u16string_view name, int value) {
  return platform::LlDefineVariableExtW(job, name, value != 0 ? u"1" : u"0", kLlTypeNumeric, nullptr) >= 0;
}

// A null bitmap is defined with a null handle, so the variable still exists when a resource was
// missing.
bool DefinePicture(int job, std::u16string_view name, const platform::Bitmap& picture) {
  return platform::LlDefineVariableExtHandleW(job, name, picture.IsNull() ? nullptr : &picture, kLlTypePicture, 0) >= 0;
}

bool Field(int job, const std::u16string& name, std::u16string_view value, int type = kLlTypeText) {
  return platform::LlDefineFieldExtW(job, name, value, type, nullptr) >= 0;
}

// One row of the results table; every column, including the enable flags and the outcome, is kept
// as text, and DefineSampleFields picks the runtime type per column.
struct Result {
  std::u16string_view name;
  std::u16string_view value;
  std::u16string_view unit;
  std::u16string_view min;
  std::u16string_view max;
  std::u16string_view limitUnit;
  std::u16string_view enableMax;
  std::u16string_view enableMin;
  std::u16string_view outcome;  // -1 not checked, 1 kept, 0 broken
};

// The ride: everything within its limits but the jerk at the stop.
constexpr std::array<Result, 9> kResults{{
    {u"Geschwindigkeit", u"1.62", u"m/s", u"1.50", u"1.70", u"m/s", u"1", u"1", u"1"},
    {u"KonstDauer", u"8.4", u"s", u"", u"", u"", u"0", u"0", u"-1"},
    {u"SchleichGeschwindigkeit", u"0.08", u"m/s", u"0.05", u"0.10", u"m/s", u"1", u"1", u"1"},
    {u"SchleichDauer", u"1.2", u"s", u"", u"2.0", u"s", u"1", u"0", u"1"},
    {u"RuckAnfahren", u"0.84", u"m/s³", u"", u"1.00", u"m/s³", u"1", u"0", u"1"},
    {u"RuckAnhalten", u"1.27", u"m/s³", u"", u"1.00", u"m/s³", u"1", u"0", u"0"},
    {u"BeschleunigungAnfahren", u"0.62", u"m/s²", u"0.40", u"0.80", u"m/s²", u"1", u"1", u"1"},
    {u"BeschleunigungAnhalten", u"0.58", u"m/s²", u"0.40", u"0.80", u"m/s²", u"1", u"1", u"1"},
    {u"GesamtDauer", u"14.9", u"s", u"", u"", u"", u"0", u"0", u"-1"},
}};

// Defined as text fields "Ergebnis.<name>", so "N/A" needs no special case.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 9> kVibration{{
    {u"XPk2Pk", u"0.12"}, {u"XA95", u"0.08"}, {u"X02Pk", u"0.07"},
    {u"YPk2Pk", u"0.10"}, {u"YA95", u"0.07"}, {u"Y02Pk", u"0.06"},
    {u"ZPk2Pk", u"0.21"}, {u"ZA95", u"0.15"}, {u"Z02Pk", u"N/A"},
}};

// Each caption becomes "Bezeichner.<name>"; Define is evaluated before && ok, so one failed
// definition does not skip the rest, and the result is false if any failed.
bool DefineCaptions(int job) {
  using qv::TextId;
  static constexpr std::pair<std::u16string_view, TextId> kCaptions[] = {
      {u"Aufzugsanlage", TextId::LiftInstallation}, {u"Fabriknummer", TextId::FactoryNumber},
      {u"Standort", TextId::Location}, {u"Strasse", TextId::Street}, {u"PLZOrt", TextId::PostcodeTown},
      {u"Messung", TextId::Measurement}, {u"Bezeichnung", TextId::Name}, {u"ErzeugtAm", TextId::CreatedOn},
      {u"QuorvantrixSN", TextId::RecorderSerialNumber}, {u"KalibriertAm", TextId::CalibratedOn},
      {u"Firmware", TextId::Firmware}, {u"Software", TextId::Software}, {u"Ergebnisse", TextId::Results},
      {u"Parameter", TextId::Parameter}, {u"Wert", TextId::Value}, {u"Grenzwerte", TextId::Limits},
      {u"Mindestens", TextId::AtLeast}, {u"Hoechstens", TextId::AtMost}, {u"Geschwindigkeit", TextId::Velocity},
      {u"DauerKonst", TextId::ConstantVelocityDuration}, {u"SchleichGeschwindigkeit", TextId::CreepVelocity},
      {u"DauerSchleich", TextId::CreepDuration}, {u"RuckAnfahren", TextId::JerkAtStart},
      {u"RuckAnhalten", TextId::JerkAtStop}, {u"BeschleunigungAnfahren", TextId::StartAcceleration},
      {u"BeschleunigungAnhalten", TextId::StopDeceleration}, {u"DauerGesamt", TextId::RideDuration},
      {u"Grenzwertsatz", TextId::LimitSet}, {u"Kommentar", TextId::Comment}, {u"GedrucktAm", TextId::PrintedOn},
      {u"Seite", TextId::Page}, {u"VibAddOn", TextId::VibrationResults}};
  bool ok = true;
  for (const auto& [name, id] : kCaptions) ok = Define(job, u"Bezeichner." + std::u16string(name), Text(id)) && ok;
  // The three axis captions share the acceleration text, prefixed with "X-", "Y-" or "Z-".
  const std::u16string acceleration = Text(TextId::Acceleration);
  ok = Define(job, u"Bezeichner.VibX", u"X-" + acceleration) && ok;
  ok = Define(job, u"Bezeichner.VibY", u"Y-" + acceleration) && ok;
  ok = Define(job, u"Bezeichner.VibZ", u"Z-" + acceleration) && ok;
  ok = Define(job, u"Bezeichner.Pk2Pk", u"Max. Pk to Pk") && ok;
  ok = Define(job, u"Bezeichner.A95", u"A95") && ok;
  ok = Define(job, u"Bezeichner.02Pk", u"Max. 0 to Pk") && ok;
  return ok;
}

}  // namespace

// Members are built in declaration order, logo through chart, and the UI texts are loaded
// afterwards; the Define functions read those texts later.
ReportSample::ReportSample()
    : logo(ResourceBitmap(267)), okIcon(ResourceBitmap(268)), nokIcon(ResourceBitmap(269)), chart(SampleChartPicture()) {
  qv::LoadGermanUITexts(g_UIText);
}

platform::Bitmap SampleChartPicture() {
  constexpr std::uint32_t kBlack = 0x000000;
  constexpr std::uint32_t kRed = 0xFF0000;
  constexpr std::uint32_t kBlue = 0x0000FF;
  // White 2007 × 827 picture; the frame covers rows 0 to 660, about 0.8 of the height, leaving the
  // rows below for the legend samples.
  platform::Bitmap chart(2007, 827, 0xFFFFFF);
  const int frameBottom = 661;
  FillRect(chart, 0, 0, 2007, 5, kBlack);
  FillRect(chart, 0, frameBottom - 5, 2007, frameBottom, kBlack);
  FillRect(chart, 0, 0, 5, frameBottom, kBlack);
  FillRect(chart, 2002, 0, 2007, frameBottom, kBlack);
  // Both curves are clipped to rows 5 to 655, inside the 5-pixel frame bars; red swings 200 pixels
  // around row 330, blue 150.
  DrawCurve(chart, [](int x) { return 330.0 + 200.0 * std::sin(x / 150.0); }, kRed, 5, frameBottom - 5);
  DrawCurve(chart, [](int x) { return 330.0 + 150.0 * std::cos(x / 120.0); }, kBlue, 5, frameBottom - 5);
  // Legend samples: 160 × 9 pixel bars below the frame, at rows 700 and 760.
  FillRect(chart, 40, 700, 200, 709, kRed);
  FillRect(chart, 40, 760, 200, 769, kBlue);
  return chart;
}

// LlDefineVariableStart must succeed first; after it every definition runs even when an earlier
// one failed, and the result is false if any did.
bool DefineSampleVariables(int job, const ReportSample& sample) {
  if (platform::LlDefineVariableStart(job) < 0) return false;
  bool ok = DefineCaptions(job);
  ok = DefinePicture(job, u"Bilder.Logo", sample.logo) && ok;
  ok = Define(job, u"Bilder.LogoPfad", sample.logoPath) && ok;
  ok = DefinePicture(job, u"Bilder.ResultOK", sample.okIcon) && ok;
  ok = DefinePicture(job, u"Bilder.ResultNOK", sample.nokIcon) && ok;
  ok = DefinePicture(job, u"Bilder.Chart", sample.chart) && ok;
  // The comment is printed only when the sample has one; an empty comment gives 0.
  ok = DefineNumber(job, u"Bedingung.PrintKommentar", !sample.comment.empty()) && ok;
  ok = DefineNumber(job, u"Bedingung.PrintGrenzwerte", sample.printLimits) && ok;
  // The limit-set print condition is 1 for each of the seven checked results.
  for (const std::u16string_view name : {u"Geschwindigkeit", u"SchleichGeschwindigkeit", u"SchleichDauer", u"RuckAnfahren",
                                         u"RuckAnhalten", u"BeschleunigungAnfahren", u"BeschleunigungAnhalten"}) {
    ok = DefineNumber(job, u"Bedingung.PrintGWS" + std::u16string(name), 1) && ok;
  }
  return Define(job, u"DruckDatum", u"14.03.2024 10:02:31") && ok;
}

// Must follow LlDefineFieldStart; RunSampleJob calls this again before each LlPrintFields,
// redefining the same values.
bool DefineSampleFields(int job, const ReportSample& sample) {
  if (platform::LlDefineFieldStart(job) < 0) return false;
  bool ok = true;
  for (const auto& [name, value] : {std::pair{u"Aufzugsanlage.Fabriknummer", u"A-4711-09"}, std::pair{u"Aufzugsanlage.Strasse", u"Königstraße 28"},
                                    std::pair{u"Aufzugsanlage.PLZ", u"70173"}, std::pair{u"Aufzugsanlage.Ort", u"Stuttgart"},
                                    std::pair{u"Messung.ID", u"Aufzug 3 Ost"}, std::pair{u"Messung.ErzeugtAm", u"14.03.2024 09:41:07"},
                                    std::pair{u"Messung.Serial", u"0A1B2C3D"}, std::pair{u"Messung.KalibriertAm", u"02.01.2024"},
                                    std::pair{u"Messung.Firmware", u"1.42"}, std::pair{u"Messung.Software", u"1.34"}}) {
    ok = Field(job, name, value) && ok;
  }
  // Each result gives a value field "Ergebnis.<name>" and a unit field "Ergebnis.Einheit<name>".
  for (const Result& result : kResults) ok = Field(job, u"Ergebnis." + std::u16string(result.name), result.value) && ok;
  for (const Result& result : kResults) ok = Field(job, u"Ergebnis.Einheit" + std::u16string(result.name), result.unit) && ok;
  for (const auto& [name, value] : kVibration) ok = Field(job, u"Ergebnis." + std::u16string(name), value) && ok;
  ok = Field(job, u"Grenzwert.Bezeichnung", u"Seilaufzug, frequenzgeregelt") && ok;
  using Column = std::u16string_view Result::*;
  // Six columns times nine results give 54 fields "Grenzwert.<prefix><name>", e.g.
  // "Grenzwert.MaxRuckAnhalten" = "1.00"; the enable flags and the outcome are numeric, the rest
  // text.
  for (const auto& [prefix, column, type] : {std::tuple{u"Min", &Result::min, kLlTypeText}, std::tuple{u"Max", &Result::max, kLlTypeText},
                                             std::tuple{u"Einheit", &Result::limitUnit, kLlTypeText},
                                             std::tuple{u"EnableMax", &Result::enableMax, kLlTypeNumeric},
                                             std::tuple{u"EnableMin", &Result::enableMin, kLlTypeNumeric},
                                             std::tuple{u"Ergebnis", &Result::outcome, kLlTypeNumeric}}) {
    for (const Result& result : kResults) {
      const Column member = column;
      ok = Field(job, u"Grenzwert." + std::u16string(prefix) + std::u16string(result.name), result.*member, type) && ok;
    }
  }
  return Field(job, u"Messung.Kommentar", sample.comment) && ok;
}

// False when the resource is missing or the atomic save fails.
bool WriteReportProject(const std::filesystem::path& file) {
  const auto project = platform::Resources::LoadData(322, "REPORT");
  return project && qv::SaveFileAtomic(file, *project);
}

bool RunSampleJob(const ReportSample& sample, const std::filesystem::path& project) {
  const int job = platform::LlJobOpen(-1);
  // A negative handle means no job was opened, so there is nothing to close.
  if (job < 0) return false;
  // Every failure after the job opened goes through fail, which closes the job before returning
  // false.
  const auto fail = [job] {
    platform::LlJobClose(job);
    return false;
  };
  platform::LlSetOption(job, platform::kLlOptionCodePage, 1252);
  platform::LlSetOption(job, 21, 1);
  // Variables and fields are defined before the print starts; failure of either ends the job.
  if (!DefineSampleVariables(job, sample) || !DefineSampleFields(job, sample)) return fail();
  platform::LlSetOption(job, 8, 0);
  const std::u16string path = project.u16string();
  if (platform::LlPrintWithBoxStartW(job, platform::kLlProjectList, path, 512, 7, nullptr, u"Drucke") < 0) return fail();
  platform::LlSetOptionStringW(job, platform::kLlOptionOfferedTargets, u"PRN;PRV;PDF;PICTURE_BMP;PICTURE_JPEG;PICTURE_TIFF;RTF");
  platform::LlSetOptionStringW(job, platform::kLlOptionPreviewTargets, u"PRN;PDF;PICTURE_BMP;PICTURE_JPEG;PICTURE_TIFF;RTF");
  platform::LlSetOptionStringW(job, platform::kLlOptionExportFileName, u"z-beschleunigung");
  // Requests the preview target, then reads it back; the value read back, not the one set, decides
  // at the end whether the preview is shown.
  platform::LlPrintSetOptionStringW(job, platform::kLlPrintOptionTarget, u"PRV");
  std::array<char16_t, 1024> target{};
  platform::LlPrintGetOptionStringW(job, platform::kLlPrintOptionTarget, target);
  const int lastPage = platform::LlPrintGetOption(job, platform::kLlPrintOptionLastPage);
  int loops = 0;
  // The first LlPrint is repeated while it answers kLlRepeatData; loops counts repeats across all
  // the loops below, so the cap is shared.
  int c = platform::LlPrint(job);
  while (c == platform::kLlRepeatData && ++loops < kMaxLoops) c = platform::LlPrint(job);
  // Runs only while the last result is 0 and the current page is within lastPage; any other result
  // goes straight to LlPrintFieldsEnd.
  for (int progress = 0; c == 0 && platform::LlPrintGetCurrentPage(job) <= lastPage;) {
    DefineSampleFields(job, sample);
    // A user abort ends the print and closes the job.
    if (platform::LlPrintSetBoxTextW(job, u"Drucke", progress) == platform::kLlErrUserAborted) {
      platform::LlPrintEnd(job, 0);
      return fail();
    }
    c = platform::LlPrintFields(job);
    // On repeat data, LlPrint is called and the same fields are printed again, counting against
    // the shared cap.
    while (c == platform::kLlRepeatData && ++loops < kMaxLoops) {
      platform::LlPrint(job);
      c = platform::LlPrintFields(job);
    }
    // progress reaches 100 after the first record, so the loop body runs at most once.
    progress += 100;
    if (progress >= 100) break;
  }
  while (platform::LlPrintFieldsEnd(job) == platform::kLlRepeatData && ++loops < kMaxLoops) {
  }
  // Reaching the cap in any loop fails the job instead of ending the print.
  if (loops >= kMaxLoops) return fail();
  const bool ended = platform::LlPrintEnd(job, 0) >= 0;
  bool shown = false;
  // Only a target read back as "PRV" is displayed; the preview files are deleted afterwards
  // whether or not display succeeded.
  if (std::u16string_view(target.data()) == u"PRV") {
    shown = platform::LlPreviewDisplayW(job, path, u"", nullptr) >= 0;
    platform::LlPreviewDeleteFilesW(job, path, u"");
  }
  platform::LlJobClose(job);
  // True only when the print ended and the preview was shown, so any target other than "PRV" gives
  // false.
  return ended && shown;
}

}  // namespace qvtest
