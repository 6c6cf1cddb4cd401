// A made-up ride report for tests and benchmarks of the reporting runtime: every variable and
// field that the report project uses, defined as the report job defines them, a made-up chart
// picture, and a job run in the report job's order of calls.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/ReportDocument.h"

namespace qvtest {

struct ReportSample {
  ReportSample();  // the program's logo and icons, the made-up chart picture, the German UI texts

  bool printLimits = true;
  std::u16string comment = u"Probefahrt nach Wartung des Antriebs. Türen schließen ruckfrei.";
  std::u16string logoPath;  // empty: the standard logo
  platform::Bitmap logo;
  platform::Bitmap okIcon;
  platform::Bitmap nokIcon;
  platform::Bitmap chart;
};

// The chart picture: 2007 × 827, white, a black frame over the upper 0.8, a red and a blue curve
// (pure colours, 9 pixels wide) and two coloured line samples in the table below.
platform::Bitmap SampleChartPicture();

// Defines the variables / fields into `job`; false when any definition failed.
bool DefineSampleVariables(int job, const ReportSample& sample);
bool DefineSampleFields(int job, const ReportSample& sample);

// Writes the program's report project resource to `file`.
bool WriteReportProject(const std::filesystem::path& file);

// A whole job on `project` in the report job's order, with the output target set to the
// preview; false when a call failed. The preview that a test installed receives the report.
bool RunSampleJob(const ReportSample& sample, const std::filesystem::path& project);

}  // namespace qvtest
