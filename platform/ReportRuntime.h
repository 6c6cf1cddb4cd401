// The reporting runtime behind the Ll* calls of platform/Report.h: ours (QtReportRuntime) by
// default, or one that a test installed to answer with results of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/Report.h"

namespace platform {

// The single point that every Ll* call of platform/Report.h reaches. InstallReportRuntime swaps
// which object that is, so a test can derive from this class and return results of its own. Every
// method except LlJobClose and the destructor answers with an int.
class ReportRuntime {
 public:
  // Virtual, so that a runtime deleted through this base still runs its own destructor.
  virtual ~ReportRuntime() = default;
  // The only call here without a `job` argument.
  virtual int LlJobOpen(int language) = 0;
  virtual void LlJobClose(int job) = 0;
  virtual int LlSetOption(int job, int option, int value) = 0;
  virtual int LlSetOptionStringW(int job, int option, std::u16string_view value) = 0;
  virtual int LlDefineVariableStart(int job) = 0;
  // `parameter` is an untyped pointer that the interface passes on unchanged; this declaration
  // gives it no meaning of its own.
  virtual int LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                                   const void* parameter) = 0;
  // The picture handle variant of LlDefineVariableExtW: it takes a LlPictureHandle in place of
  // text contents, and its `parameter` is an int, not a pointer.
  virtual int LlDefineVariableExtHandleW(int job, std::u16string_view name, LlPictureHandle handle, int type,
                                         int parameter) = 0;
  virtual int LlDefineFieldStart(int job) = 0;
  virtual int LlDefineFieldExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                                const void* parameter) = 0;
  virtual int LlPrintWithBoxStartW(int job, int projectKind, std::u16string_view projectPath, int boxOptions,
                                   int boxType, QWidget* window, std::u16string_view boxText) = 0;
  virtual int LlPrintSetOptionStringW(int job, int option, std::u16string_view value) = 0;
  // The string is written into the caller's `buffer`. The implementation learns how much room
  // there is only from the span's size, and the caller keeps ownership of the storage.
  virtual int LlPrintGetOptionStringW(int job, int option, std::span<char16_t> buffer) = 0;
  virtual int LlPrintGetOption(int job, int option) = 0;
  virtual int LlPrint(int job) = 0;
  virtual int LlPrintGetCurrentPage(int job) = 0;
  virtual int LlPrintSetBoxTextW(int job, std::u16string_view text, int percent) = 0;
  virtual int LlPrintFields(int job) = 0;
  virtual int LlPrintFieldsEnd(int job) = 0;
  virtual int LlPrintEnd(int job, int flags) = 0;
  // Takes the widget to show the preview in, together with the project and preview paths;
  // LlPreviewDeleteFilesW below takes the same two paths.
  virtual int LlPreviewDisplayW(int job, std::u16string_view projectPath, std::u16string_view previewPath,
                                QWidget* window) = 0;
  virtual int LlPreviewDeleteFilesW(int job, std::u16string_view projectPath, std::u16string_view previewPath) = 0;
};

// Installs `runtime` for every Ll* call (nullptr restores ours); returns the previous one.
ReportRuntime* InstallReportRuntime(ReportRuntime* runtime);

}  // namespace platform
