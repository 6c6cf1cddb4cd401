// The report's variables: captions, pictures with the customer's logo, print conditions and
// the print date.
#include <QDateTime>
#include <QImage>
#include <utility>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/ProfileKeys.h"
#include "app/report/ReportDates.h"
#include "app/report/ReportJob.h"
#include "app/report/ReportNames.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLFile.h"
#include "platform/ReportPictureFile.h"
#include "platform/ResourcePixmaps.h"

namespace {

using qv::TextId;

// These are the group names that start the variable identifiers, such as "Bezeichner.Seite".
constexpr std::u16string_view kCaptions = u"Bezeichner";
constexpr std::u16string_view kPictures = u"Bilder";
constexpr std::u16string_view kConditions = u"Bedingung";

// Captions that are UI texts, in the order of definition.
constexpr std::pair<std::u16string_view, TextId> kCaptionTexts[] = {
    {u"Aufzugsanlage", TextId::LiftInstallation},
    {u"Fabriknummer", TextId::FactoryNumber},
    {u"Standort", TextId::Location},
    {u"Strasse", TextId::Street},
    {u"PLZOrt", TextId::PostcodeTown},
    {u"Messung", TextId::Measurement},
    {u"Bezeichnung", TextId::Name},
    {u"ErzeugtAm", TextId::CreatedOn},
    {u"QuorvantrixSN", TextId::RecorderSerialNumber},
    {u"KalibriertAm", TextId::CalibratedOn},
    {u"Firmware", TextId::Firmware},
    {u"Software", TextId::Software},
    {u"Ergebnisse", TextId::Results},
    {u"Parameter", TextId::Parameter},
    {u"Wert", TextId::Value},
    {u"Grenzwerte", TextId::Limits},
    {u"Mindestens", TextId::AtLeast},
    {u"Hoechstens", TextId::AtMost},
    {u"Geschwindigkeit", TextId::Velocity},
    {u"DauerKonst", TextId::ConstantVelocityDuration},
    {u"SchleichGeschwindigkeit", TextId::CreepVelocity},
    {u"DauerSchleich", TextId::CreepDuration},
    {u"RuckAnfahren", TextId::JerkAtStart},
    {u"RuckAnhalten", TextId::JerkAtStop},
    {u"BeschleunigungAnfahren", TextId::StartAcceleration},
    {u"BeschleunigungAnhalten", TextId::StopDeceleration},
    {u"DauerGesamt", TextId::RideDuration},
    {u"Grenzwertsatz", TextId::LimitSet},
    {u"Kommentar", TextId::Comment},
    {u"GedrucktAm", TextId::PrintedOn},
    {u"Seite", TextId::Page},
    {u"VibAddOn", TextId::VibrationResults},
};

// The results whose limits the project may print ("PrintGWS<name>"): all but the two durations
// that have none.
constexpr std::array<std::size_t, 7> kResultsWithLimits{kRatedSpeed,  kCreepSpeed,       kCreepDuration,   kStartJerk,
                                                        kStopJerk,    kStartAcceleration, kStopDeceleration};

// The handle points at the caller's bitmap, so that bitmap must stay alive while the runtime may
// use it. Every caller passes a member of the job.
platform::LlPictureHandle Handle(const platform::Bitmap& bitmap) { return bitmap.IsNull() ? nullptr : &bitmap; }

// The customer's logo: the profile's file name (never a folder) in the data root. Empty, so
// that the report prints the standard logo, when no logo was chosen or the file cannot be read
// as a picture.
std::u16string CustomerLogoPath() {
  const std::u16string name = qv::ReadLogoFileName();
  // No chosen logo, or an empty data root, gives an empty path.
  if (name.empty() || g_DataRoot.empty()) return {};
  const std::filesystem::path path = g_DataRoot / qv::PathFromUtf16(name);
  // A path is passed on only when the file can be read as a report picture.
  return platform::CanReadReportPictureFile(path) ? qv::PathToUtf16(path) : std::u16string();
}

}  // namespace

// With no open job this returns false. LlDefineVariableStart must come before the first variable.
// DruckDatum has no group, so its identifier is the bare name, and its value is the current local
// time.
bool CReportJob::DefineReportVariables() {
  if (m_job == 0) return false;
  platform::LlDefineVariableStart(m_job);
  // Each Define call comes before "&& ok", so a failure never skips the steps after it.
  bool ok = DefineCaptionVariables();
  ok = DefinePictureVariables() && ok;
  ok = DefineConditionVariables() && ok;
  return DefineTextVariable(u"", u"DruckDatum", FormatReportDateTime(QDateTime::currentDateTime())) && ok;
}

bool CReportJob::DefineCaptionVariables() {
  bool ok = true;
  // Each caption's value is the current UI text for its TextId.
  for (const auto& [name, text] : kCaptionTexts) ok = DefineTextVariable(kCaptions, name, g_UIText[text]) && ok;
  for (std::size_t axis = 0; axis < kVibrationAxes.size(); ++axis) {
    // Axis captions are named "Vib" plus the axis name. Kind captions use the kind name alone, as
    // in "Bezeichner.Pk2Pk".
    ok = DefineTextVariable(kCaptions, u"Vib" + std::u16string(kVibrationAxes[axis]), VibrationAxisHeading(axis)) && ok;
  }
  for (std::size_t kind = 0; kind < kVibrationKinds.size(); ++kind) {
    ok = DefineTextVariable(kCaptions, kVibrationKinds[kind], kVibrationKindLabels[kind]) && ok;
  }
  return ok;
}

bool CReportJob::DefinePictureVariables() {
  const std::u16string logoPath = CustomerLogoPath();
  // The standard logo is always defined. LogoPfad carries the customer's logo path or an empty
  // text next to it.
  bool ok = DefineHandleVariable(kPictures, u"Logo", Handle(m_logo), platform::kLlTypePicture);
  ok = DefineTextVariable(kPictures, u"LogoPfad", logoPath) && ok;
  ok = DefineHandleVariable(kPictures, u"ResultOK", Handle(m_okIcon), platform::kLlTypePicture) && ok;
  ok = DefineHandleVariable(kPictures, u"ResultNOK", Handle(m_nokIcon), platform::kLlTypePicture) && ok;
  // The chart comes last, and a null handle from RenderChartPicture is passed on as it is.
  return DefineHandleVariable(kPictures, u"Chart", RenderChartPicture(), platform::kLlTypePicture) && ok;
}

bool CReportJob::DefineConditionVariables() {
  // The value is 1 exactly when the lift info has a non-empty comment.
  bool ok = DefineNumericVariable(kConditions, u"PrintKommentar", m_measurement->m_liftInfo.GetComment().empty() ? 0 : 1);
  // Any nonzero setting becomes 1.
  ok = DefineNumericVariable(kConditions, u"PrintGrenzwerte", qv::ReadPrintLimits() != 0 ? 1 : 0) && ok;
  for (const std::size_t result : kResultsWithLimits) {
    // The name is "PrintGWS" plus the result name at that figure index, and each of the seven
    // conditions is set to 1.
    ok = DefineNumericVariable(kConditions, u"PrintGWS" + std::u16string(kReportResultNames[result]), 1) && ok;
  }
  return ok;
}

platform::LlPictureHandle CReportJob::RenderChartPicture() {
  // own is used only when there is no main chart. The returned handle points at the member
  // m_chartPicture, not at this local chart or at image.
  CChartContainer own;
  const CChartContainer* source = m_mainChart;
  if (source == nullptr) {
    // When the measurement cannot be shown in the local chart, the picture variable gets a null
    // handle.
    if (!CChartContainer::ShowMeasurement(own, *m_measurement)) return nullptr;
    source = &own;
  }
  QImage image;
  if (!CChartContainer::RenderToBitmap(*source, image)) return nullptr;
  // This replaces the picture left by an earlier job.
  m_chartPicture = platform::ImageBitmap(image);
  return &m_chartPicture;
}
