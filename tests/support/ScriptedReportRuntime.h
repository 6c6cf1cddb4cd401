// The reporting runtime of a test: installed for its lifetime, it writes every call with its
// arguments and result into a transcript, and answers a call from the results queued for it,
// or else as our runtime does (so a job runs to its preview unless the test scripts a fault).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/QtReportRuntime.h"

namespace qvtest {

class ScriptedReportRuntime : public platform::QtReportRuntime {
 public:
  ScriptedReportRuntime();
  ~ScriptedReportRuntime() override;

  // The next result of `call` ("LlJobOpen", "LlDefineFieldExtW", ...); each is used once.
  void Queue(const std::string& call, int result) { m_results[call].push_back(result); }
  // The next output target that LlPrintGetOptionStringW reads back, in place of the real one.
  void QueueTarget(std::u16string target) { m_targets.push_back(std::move(target)); }

  // One line per call: "LlJobOpen(-1) = 1", "LlDefineFieldExtW(1, Messung.ID, \"A 3\", 0x10000000, null) = 0".
  const std::vector<std::string>& Transcript() const { return m_transcript; }
  // The calls' names in order.
  std::vector<std::string> Calls() const;

  int LlJobOpen(int language) override;
  void LlJobClose(int job) override;
  int LlSetOption(int job, int option, int value) override;
  int LlSetOptionStringW(int job, int option, std::u16string_view value) override;
  int LlDefineVariableStart(int job) override;
  int LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                           const void* parameter) override;
  int LlDefineVariableExtHandleW(int job, std::u16string_view name, platform::LlPictureHandle handle, int type,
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
  // The queued result of `call`, else `real()`; the call goes into the transcript.
  template <typename Real>
  int Answer(const std::string& call, const std::string& arguments, Real real);

  platform::ReportRuntime* m_previous;
  std::map<std::string, std::deque<int>> m_results;
  std::deque<std::u16string> m_targets;
  std::vector<std::string> m_transcript;
};

}  // namespace qvtest
