// The Ll* calls, each handed to the installed reporting runtime.
#include "platform/Report.h"

#include "platform/QtReportRuntime.h"

namespace platform {
namespace {

// The runtime set by InstallReportRuntime; null means the built-in one answers. It is a plain
// pointer, so the caller keeps ownership and must keep that runtime alive while it is installed.
ReportRuntime* g_installed = nullptr;

// Picks the runtime afresh on every call. The built-in runtime is a function-local static: it is
// created on the first call whatever is installed, and it lives until program exit.
ReportRuntime& Runtime() {
  static QtReportRuntime ours;
  return g_installed != nullptr ? *g_installed : ours;
}

}  // namespace

// Returns the runtime it replaces so that the caller can put it back; passing nullptr sends calls
// back to the built-in runtime. Job handles belong to the runtime that issued them, so switching
// while a job is open sends that job's later calls to a runtime that never opened it.
ReportRuntime* InstallReportRuntime(ReportRuntime* runtime) {
  ReportRuntime* previous = g_installed;
  g_installed = runtime;
  return previous;
}

// Each Ll* function below forwards its arguments unchanged, and its result and error codes come
// from the runtime in use.
int LlJobOpen(int language) { return Runtime().LlJobOpen(language); }

void LlJobClose(int job) { Runtime().LlJobClose(job); }

int LlSetOption(int job, int option, int value) { return Runtime().LlSetOption(job, option, value); }

int LlSetOptionStringW(int job, int option, std::u16string_view value) { return Runtime().LlSetOptionStringW(job, option, value); }

int LlDefineVariableStart(int job) { return Runtime().LlDefineVariableStart(job); }

int LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type, const void* parameter) { return Runtime().LlDefineVariableExtW(job, name, contents, type, parameter); }

int LlDefineVariableExtHandleW(int job, std::u16string_view name, LlPictureHandle handle, int type, int parameter) { return Runtime().LlDefineVariableExtHandleW(job, name, handle, type, parameter); }

int LlDefineFieldStart(int job) { return Runtime().LlDefineFieldStart(job); }

int LlDefineFieldExtW(int job, std::u16string_view name, std::u16string_view contents, int type, const void* parameter) { return Runtime().LlDefineFieldExtW(job, name, contents, type, parameter); }

int LlPrintWithBoxStartW(int job, int projectKind, std::u16string_view projectPath, int boxOptions, int boxType, QWidget* window, std::u16string_view boxText) { return Runtime().LlPrintWithBoxStartW(job, projectKind, projectPath, boxOptions, boxType, window, boxText); }

int LlPrintSetOptionStringW(int job, int option, std::u16string_view value) { return Runtime().LlPrintSetOptionStringW(job, option, value); }

// The span carries both the caller's buffer and its size, so the runtime can cut the text to fit.
int LlPrintGetOptionStringW(int job, int option, std::span<char16_t> buffer) { return Runtime().LlPrintGetOptionStringW(job, option, buffer); }

int LlPrintGetOption(int job, int option) { return Runtime().LlPrintGetOption(job, option); }

int LlPrint(int job) { return Runtime().LlPrint(job); }

int LlPrintGetCurrentPage(int job) { return Runtime().LlPrintGetCurrentPage(job); }

int LlPrintSetBoxTextW(int job, std::u16string_view text, int percent) { return Runtime().LlPrintSetBoxTextW(job, text, percent); }

int LlPrintFields(int job) { return Runtime().LlPrintFields(job); }

int LlPrintFieldsEnd(int job) { return Runtime().LlPrintFieldsEnd(job); }

int LlPrintEnd(int job, int flags) { return Runtime().LlPrintEnd(job, flags); }

int LlPreviewDisplayW(int job, std::u16string_view projectPath, std::u16string_view previewPath, QWidget* window) { return Runtime().LlPreviewDisplayW(job, projectPath, previewPath, window); }

int LlPreviewDeleteFilesW(int job, std::u16string_view projectPath, std::u16string_view previewPath) { return Runtime().LlPreviewDeleteFilesW(job, projectPath, previewPath); }

}  // namespace platform
