// The ride report's job: one run of the reporting runtime over the report project, with the
// open measurement's variables and fields and the main chart's picture, ending in the runtime's
// preview. Every failure is told to the user here.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Report.h"

class CChartContainer;
class CTMLFile;
class QWidget;
struct FigureTexts;

class CReportJob {
 public:
  // `window` owns the progress box and the preview. Loads the standard logo and the OK/NOK icons.
  explicit CReportJob(QWidget* window);

  // The whole job on the project file `project` for `measurement`. The chart picture is
  // `mainChart`'s, or that of a chart of the measurement's own when there is no main chart.
  // The measurement's figures are to be true ones (HasTrueFigures, FigureTexts.h).
  void RunReportJob(const std::filesystem::path& project, CTMLFile& measurement, CChartContainer* mainChart);

  // The handle of the last job opened; 0 before the first.
  int JobHandle() const { return m_job; }

 private:
  // Opens the job, once more when the runtime's language file was missing; false, with the
  // message told, when there is no job.
  bool OpenJob();
  void CloseAfterDefinitionFailure();
  // Prints the job's one record; false when the user cancelled printing.
  bool PrintRecord(int lastPage, std::u16string_view printing);

  // Each returns false without calling the runtime while there is no job (handle 0), else
  // whether the runtime took the definition. The identifier is "group.name", or the name
  // alone for an empty group.
  bool DefineTextVariable(std::u16string_view group, std::u16string_view name, std::u16string_view value);
  bool DefineHandleVariable(std::u16string_view group, std::u16string_view name, platform::LlPictureHandle handle, int type);
  bool DefineNumericVariable(std::u16string_view group, std::u16string_view name, int value);
  bool DefineTextField(std::u16string_view group, std::u16string_view name, std::u16string_view value);
  bool DefineNumericField(std::u16string_view group, std::u16string_view name, int value);

  // Every variable / every field, in the order the report's data contract lists them; false
  // when any definition failed (the others are still made). ReportVariables.cpp and
  // ReportFields.cpp.
  bool DefineReportVariables();
  bool DefineReportFields();
  bool DefineCaptionVariables();
  bool DefinePictureVariables();
  bool DefineConditionVariables();
  bool DefineLiftFields();
  bool DefineMeasurementFields();
  bool DefineResultFields(const FigureTexts& figures);
  bool DefineLimitFields(const FigureTexts& figures);
  // The main chart's picture, or one of the measurement's own chart; null when none was made.
  platform::LlPictureHandle RenderChartPicture();

  QWidget* m_window;
  int m_job = 0;
  platform::Bitmap m_logo;
  platform::Bitmap m_okIcon;
  platform::Bitmap m_nokIcon;
  platform::Bitmap m_chartPicture;  // kept between jobs
  // The job's measurement and chart, while RunReportJob runs.
  CTMLFile* m_measurement = nullptr;
  CChartContainer* m_mainChart = nullptr;
};
