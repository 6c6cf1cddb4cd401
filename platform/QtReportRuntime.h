// Our reporting runtime: reads our report project, lays its pages out from a job's variables and
// fields, and hands them to the report preview (platform/ReportPreview.h).
#pragma once

#include <map>
#include <memory>

#include "platform/ReportRuntime.h"

namespace platform {

// The state of one open job; this runtime creates, holds and finds it through m_jobs.
struct ReportJob;

// The built-in ReportRuntime: Report.cpp keeps one instance of it and sends every Ll* call there
// whenever no other runtime is installed.
class QtReportRuntime : public ReportRuntime {
 public:
  QtReportRuntime();
  ~QtReportRuntime() override;
  // Not copyable: each job belongs to the one runtime that opened it, and its handle means
  // something only to that instance's map.
  QtReportRuntime(const QtReportRuntime&) = delete;
  QtReportRuntime& operator=(const QtReportRuntime&) = delete;

  // Each override carries out the contract that platform/Report.h states for the free function of
  // the same name.
  int LlJobOpen(int language) override;
  void LlJobClose(int job) override;
  int LlSetOption(int job, int option, int value) override;
  int LlSetOptionStringW(int job, int option, std::u16string_view value) override;
  int LlDefineVariableStart(int job) override;
  int LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                           const void* parameter) override;
  int LlDefineVariableExtHandleW(int job, std::u16string_view name, LlPictureHandle handle, int type,
                                 int parameter) override;
  int LlDefineFieldStart(int job) override;
  int LlDefineFieldExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                        const void* parameter) override;
  int LlPrintWithBoxStartW(int job, int projectKind, std::u16string_view projectPath, int boxOptions, int boxType,
                           QWidget* window, std::u16string_view boxText) override;
  int LlPrintSetOptionStringW(int job, int option, std::u16string_view value) override;
  int LlPrintGetOptionStringW(int job, int option, std::span<char16_t> buffer) override;
  int LlPrintGetOption(int job, int option) override;
  int LlPrint(int job) override;
  int LlPrintGetCurrentPage(int job) override;
  int LlPrintSetBoxTextW(int job, std::u16string_view text, int percent) override;
  int LlPrintFields(int job) override;
  int LlPrintFieldsEnd(int job) override;
  int LlPrintEnd(int job, int flags) override;
  int LlPreviewDisplayW(int job, std::u16string_view projectPath, std::u16string_view previewPath,
                        QWidget* window) override;
  int LlPreviewDeleteFilesW(int job, std::u16string_view projectPath, std::u16string_view previewPath) override;

 private:
  // The job that a handle names, looked up in m_jobs.
  ReportJob* Find(int job);

  // Handle bookkeeping for LlJobOpen; it is 0 before any job is opened.
  int m_lastHandle = 0;
  // Open jobs keyed by handle. The map owns each job, so erasing an entry destroys that job and
  // everything it defined.
  std::map<int, std::unique_ptr<ReportJob>> m_jobs;
};

}  // namespace platform
