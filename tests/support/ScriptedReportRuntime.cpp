// A reporting runtime that records its calls and answers scripted results.
#include "tests/support/ScriptedReportRuntime.h"

#include <algorithm>

#include "base/Numbers.h"
#include "base/Utf16.h"

namespace qvtest {
namespace {

// Decimal text, used for arguments and for results in the transcript.
std::string Int(long long value) { return qv::FormatInt(value); }

// Eight lowercase hex digits of the value's bits, e.g. 1 gives "0x00000001" and -1 gives
// "0xffffffff".
std::string Hex(int value) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[(static_cast<unsigned>(value) >> shift) & 0xF]);
  return "0x" + text;
}

// Converts to UTF-8 and wraps it in double quotes.
std::string Text(std::u16string_view text) {
  std::string quoted = "\"";
  quoted += qv::Utf16ToUtf8(text);
  quoted += '"';
  return quoted;
}

// Separates parts with ", ", e.g. {"3", "8"} gives "3, 8".
std::string Join(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}

// Logs only whether a pointer was given, never its address, so transcripts do not vary from run to
// run.
std::string Pointer(const void* pointer, const char* what) { return pointer == nullptr ? "null" : what; }

}  // namespace

// Installs itself for its lifetime and restores the previous runtime on destruction.
ScriptedReportRuntime::ScriptedReportRuntime() : m_previous(platform::InstallReportRuntime(this)) {}

ScriptedReportRuntime::~ScriptedReportRuntime() { platform::InstallReportRuntime(m_previous); }

// Call names only, cut at the first '(' of each transcript line, e.g. "LlPrint(3) = 0" gives
// "LlPrint".
std::vector<std::string> ScriptedReportRuntime::Calls() const {
  std::vector<std::string> calls;
  for (const std::string& line : m_transcript) calls.push_back(line.substr(0, line.find('(')));
  return calls;
}

// A result queued for this call name is returned without calling the real runtime at all, so its
// side effects do not happen; otherwise the real call runs. Either way the transcript gets
// "name(arguments) = result".
template <typename Real>
int ScriptedReportRuntime::Answer(const std::string& call, const std::string& arguments, Real real) {
  int result = 0;
  auto queued = m_results.find(call);
  if (queued != m_results.end() && !queued->second.empty()) {
    result = queued->second.front();
    queued->second.pop_front();
  } else {
    result = real();
  }
  m_transcript.push_back(call + "(" + arguments + ") = " + Int(result));
  return result;
}

// Each forwarding method formats its arguments for the transcript, then lets Answer choose between
// the queue and the real runtime.
int ScriptedReportRuntime::LlJobOpen(int language) {
  return Answer("LlJobOpen", Int(language), [&] { return QtReportRuntime::LlJobOpen(language); });
}

// Has no result to script, so it is always passed on and logged without " = ".
void ScriptedReportRuntime::LlJobClose(int job) {
  m_transcript.push_back("LlJobClose(" + Int(job) + ")");
  QtReportRuntime::LlJobClose(job);
}

int ScriptedReportRuntime::LlSetOption(int job, int option, int value) {
  return Answer("LlSetOption", Join({Int(job), Int(option), Int(value)}), [&] { return QtReportRuntime::LlSetOption(job, option, value); });
}

int ScriptedReportRuntime::LlSetOptionStringW(int job, int option, std::u16string_view value) {
  return Answer("LlSetOptionStringW", Join({Int(job), Int(option), Text(value)}),
                [&] { return QtReportRuntime::LlSetOptionStringW(job, option, value); });
}

int ScriptedReportRuntime::LlDefineVariableStart(int job) {
  return Answer("LlDefineVariableStart", Int(job), [&] { return QtReportRuntime::LlDefineVariableStart(job); });
}

int ScriptedReportRuntime::LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                                                const void* parameter) {
  // Names are logged unquoted, contents quoted and the type in hex.
  return Answer("LlDefineVariableExtW", Join({Int(job), qv::Utf16ToUtf8(name), Text(contents), Hex(type), Pointer(parameter, "parameter")}),
                [&] { return QtReportRuntime::LlDefineVariableExtW(job, name, contents, type, parameter); });
}

int ScriptedReportRuntime::LlDefineVariableExtHandleW(int job, std::u16string_view name, platform::LlPictureHandle handle, int type,
                                                      int parameter) {
  // Pictures are logged by size only, e.g. "bitmap 2007x827", or as "null".
  const std::string picture = handle == nullptr ? "null" : "bitmap " + Int(handle->width) + "x" + Int(handle->height);
  return Answer("LlDefineVariableExtHandleW", Join({Int(job), qv::Utf16ToUtf8(name), picture, Hex(type), Int(parameter)}),
                [&] { return QtReportRuntime::LlDefineVariableExtHandleW(job, name, handle, type, parameter); });
}

int ScriptedReportRuntime::LlDefineFieldStart(int job) {
  return Answer("LlDefineFieldStart", Int(job), [&] { return QtReportRuntime::LlDefineFieldStart(job); });
}

int ScriptedReportRuntime::LlDefineFieldExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                                             const void* parameter) {
  return Answer("LlDefineFieldExtW", Join({Int(job), qv::Utf16ToUtf8(name), Text(contents), Hex(type), Pointer(parameter, "parameter")}),
                [&] { return QtReportRuntime::LlDefineFieldExtW(job, name, contents, type, parameter); });
}

int ScriptedReportRuntime::LlPrintWithBoxStartW(int job, int projectKind, std::u16string_view projectPath, int boxOptions, int boxType,
                                                QWidget* window, std::u16string_view boxText) {
  return Answer("LlPrintWithBoxStartW",
                Join({Int(job), Int(projectKind), Text(projectPath), Int(boxOptions), Int(boxType), Pointer(window, "window"), Text(boxText)}),
                [&] { return QtReportRuntime::LlPrintWithBoxStartW(job, projectKind, projectPath, boxOptions, boxType, window, boxText); });
}

int ScriptedReportRuntime::LlPrintSetOptionStringW(int job, int option, std::u16string_view value) {
  return Answer("LlPrintSetOptionStringW", Join({Int(job), Int(option), Text(value)}),
                [&] { return QtReportRuntime::LlPrintSetOptionStringW(job, option, value); });
}

// Logs the buffer size, not its contents; a queued target replaces what the real runtime wrote,
// but only when this call is not itself answered from the queue, since the override runs inside
// the real call.
int ScriptedReportRuntime::LlPrintGetOptionStringW(int job, int option, std::span<char16_t> buffer) {
  return Answer("LlPrintGetOptionStringW", Join({Int(job), Int(option), "buffer of " + Int(static_cast<long long>(buffer.size()))}), [&] {
    const int result = QtReportRuntime::LlPrintGetOptionStringW(job, option, buffer);
    // An empty buffer is skipped because it has no room even for the terminator.
    if (!m_targets.empty() && !buffer.empty()) {
      const std::u16string target = std::move(m_targets.front());
      m_targets.pop_front();
      // Truncates to leave room for the terminator: a 1024-unit buffer takes at most 1023 units.
      const std::size_t length = std::min(target.size(), buffer.size() - 1);
      std::copy_n(target.begin(), length, buffer.begin());
      buffer[length] = u'\0';
    }
    return result;
  });
}

int ScriptedReportRuntime::LlPrintGetOption(int job, int option) {
  return Answer("LlPrintGetOption", Join({Int(job), Int(option)}), [&] { return QtReportRuntime::LlPrintGetOption(job, option); });
}

// Queued results here, such as kLlRepeatData, drive a caller's print loops without the real
// runtime.
int ScriptedReportRuntime::LlPrint(int job) {
  return Answer("LlPrint", Int(job), [&] { return QtReportRuntime::LlPrint(job); });
}

int ScriptedReportRuntime::LlPrintGetCurrentPage(int job) {
  return Answer("LlPrintGetCurrentPage", Int(job), [&] { return QtReportRuntime::LlPrintGetCurrentPage(job); });
}

int ScriptedReportRuntime::LlPrintSetBoxTextW(int job, std::u16string_view text, int percent) {
  return Answer("LlPrintSetBoxTextW", Join({Int(job), Text(text), Int(percent)}),
                [&] { return QtReportRuntime::LlPrintSetBoxTextW(job, text, percent); });
}

int ScriptedReportRuntime::LlPrintFields(int job) {
  return Answer("LlPrintFields", Int(job), [&] { return QtReportRuntime::LlPrintFields(job); });
}

int ScriptedReportRuntime::LlPrintFieldsEnd(int job) {
  return Answer("LlPrintFieldsEnd", Int(job), [&] { return QtReportRuntime::LlPrintFieldsEnd(job); });
}

int ScriptedReportRuntime::LlPrintEnd(int job, int flags) {
  return Answer("LlPrintEnd", Join({Int(job), Int(flags)}), [&] { return QtReportRuntime::LlPrintEnd(job, flags); });
}

// A queued result skips the real preview display, so a test can give success or failure without
// the real runtime showing anything.
int ScriptedReportRuntime::LlPreviewDisplayW(int job, std::u16string_view projectPath, std::u16string_view previewPath, QWidget* window) {
  return Answer("LlPreviewDisplayW", Join({Int(job), Text(projectPath), Text(previewPath), Pointer(window, "window")}),
                [&] { return QtReportRuntime::LlPreviewDisplayW(job, projectPath, previewPath, window); });
}

// Logged like every scriptable call; RunSampleJob makes it after each display attempt.
int ScriptedReportRuntime::LlPreviewDeleteFilesW(int job, std::u16string_view projectPath, std::u16string_view previewPath) {
  return Answer("LlPreviewDeleteFilesW", Join({Int(job), Text(projectPath), Text(previewPath)}),
                [&] { return QtReportRuntime::LlPreviewDeleteFilesW(job, projectPath, previewPath); });
}

}  // namespace qvtest
