// The report job's calls into the reporting runtime, in the order the runtime expects them, and
// its messages.
#include "app/report/ReportJob.h"

#include <array>
#include <string>
#include <system_error>

#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLFile.h"
#include "platform/Prompt.h"
#include "platform/Resources.h"

namespace {

using platform::PromptIcon;

// These are the resource ids of the logo and the OK/NOK icons that the constructor loads.
constexpr int kStandardLogo = 267;
constexpr int kOkIcon = 268;
constexpr int kNokIcon = 269;

// What the job passes to the runtime. The meaning of the options without a name in
// platform/Report.h is the runtime's own; the job passes them as they are.
constexpr int kFirstLanguage = -1;
// This language is tried by OpenJob only after the first open reports a missing language file.
constexpr int kRetryLanguage = 1;
constexpr int kCodePageUtf8 = 65001;  // the system's narrow code page here
constexpr int kJobOption21 = 21;
constexpr int kJobOption8 = 8;
constexpr int kBoxOptions = 512;
constexpr int kBoxType = 7;
// The targets are separated by semicolons. The preview list is the offered list without PRV.
constexpr std::u16string_view kOfferedTargets = u"PRN;PRV;PDF;PICTURE_BMP;PICTURE_JPEG;PICTURE_TIFF;RTF";
constexpr std::u16string_view kPreviewTargets = u"PRN;PDF;PICTURE_BMP;PICTURE_JPEG;PICTURE_TIFF;RTF";
constexpr std::u16string_view kPreviewTarget = u"PRV";
// This is the size of the buffer that the print target is read back into.
constexpr std::size_t kTargetBufferLength = 1024;
constexpr int kProgressPerRecord = 100;

constexpr std::u16string_view kCaptionPreviewInitialization = u"Preview Initialization";
constexpr std::u16string_view kCaptionError = u"Error";
constexpr std::u16string_view kCaptionPreview = u"Preview";

// A bitmap that cannot be loaded becomes a default Bitmap, so the constructor never fails on a
// missing resource.
platform::Bitmap ResourceBitmap(int id) { return platform::Resources::LoadBitmap(id).value_or(platform::Bitmap()); }

std::u16string Identifier(std::u16string_view group, std::u16string_view name) {
  // An empty group gives the bare name, so ("", "DruckDatum") gives "DruckDatum" and ("Messung",
  // "ID") gives "Messung.ID".
  return group.empty() ? std::u16string(name) : std::u16string(group) + u"." + std::u16string(name);
}

std::u16string Number(int value) { return qv::AsciiToUtf16(qv::FormatInt(value)); }

bool IsPreviewTarget(std::u16string_view target) { return target == kPreviewTarget; }

// The text up to its terminator.
std::u16string_view Terminated(const std::array<char16_t, kTargetBufferLength>& buffer) {
  // The view ends at the first NUL. If the buffer holds none, find returns npos and substr keeps
  // all 1024 characters.
  const std::u16string_view text(buffer.data(), buffer.size());
  return text.substr(0, text.find(u'\0'));
}

// The project's companion file beside it: the same name with ".lsp" for ".lst".
std::filesystem::path CompanionFile(std::filesystem::path project) { return project.replace_extension(".lsp"); }

void ShowDefinitionFailure() {
  platform::MessageBox(u"Error by calling LlDefineLayout", kCaptionError, PromptIcon::Warning);
}

void ShowPrintFailure(int code) {
  std::u16string text = u"Error While Printing\nError-Code: " + Number(code);
  // The hint about a missing printer is added only for the runtime's no-printer code.
  if (code == platform::kLlErrNoPrinter) text += u"\nNo printer installed!";
  platform::MessageBox(text, kCaptionPreview, PromptIcon::Warning);
}

}  // namespace

// m_job stays 0 until OpenJob runs, so the Define helpers refuse to work before that.
CReportJob::CReportJob(QWidget* window)
    : m_window(window), m_logo(ResourceBitmap(kStandardLogo)), m_okIcon(ResourceBitmap(kOkIcon)), m_nokIcon(ResourceBitmap(kNokIcon)) {}

void CReportJob::RunReportJob(const std::filesystem::path& project, CTMLFile& measurement, CChartContainer* mainChart) {
  // The destructor of Sources clears both pointers on every return, the early ones included. No
  // pointer to the caller's measurement or chart outlives the call.
  struct Sources {
    CReportJob& job;
    ~Sources() {
      job.m_measurement = nullptr;
      job.m_mainChart = nullptr;
    }
  } sources{*this};
  m_measurement = &measurement;
  m_mainChart = mainChart;

  // OpenJob has already shown its own message, and there is no job left to close.
  if (!OpenJob()) return;
  platform::LlSetOption(m_job, platform::kLlOptionCodePage, kCodePageUtf8);
  platform::LlSetOption(m_job, kJobOption21, 1);
  // The variables come first, then the companion file is removed, then the fields are defined.
  // Either failure shows the definition message and closes the job.
  if (!DefineReportVariables()) return CloseAfterDefinitionFailure();
  std::error_code ignored;
  // A missing companion file is not an error, because the error code is ignored.
  std::filesystem::remove(CompanionFile(project), ignored);
  if (!DefineReportFields()) return CloseAfterDefinitionFailure();
  platform::LlSetOption(m_job, kJobOption8, 0);

  const std::u16string path = qv::PathToUtf16(project);
  const std::u16string_view printing = g_UIText[qv::TextId::Printing];
  // A negative result is an error code. It is shown, and the job is closed without LlPrintEnd,
  // since printing never started.
  const int started = platform::LlPrintWithBoxStartW(m_job, platform::kLlProjectList, path, kBoxOptions, kBoxType, m_window, printing);
  if (started < 0) {
    ShowPrintFailure(started);
    platform::LlJobClose(m_job);
    return;
  }
  platform::LlSetOptionStringW(m_job, platform::kLlOptionOfferedTargets, kOfferedTargets);
  platform::LlSetOptionStringW(m_job, platform::kLlOptionPreviewTargets, kPreviewTargets);
  // A saved report is proposed under the ride's own name: its file's, without the extension.
  platform::LlSetOptionStringW(m_job, platform::kLlOptionExportFileName, qv::PathToUtf16(measurement.m_path.stem()));
  // The target is set to preview and then read back into target. The value read back, not the
  // value set, later decides whether the preview is shown.
  platform::LlPrintSetOptionStringW(m_job, platform::kLlPrintOptionTarget, kPreviewTarget);
  std::array<char16_t, kTargetBufferLength> target{};
  platform::LlPrintGetOptionStringW(m_job, platform::kLlPrintOptionTarget, target);
  // PrintRecord stops once the current page goes past this page.
  const int lastPage = platform::LlPrintGetOption(m_job, platform::kLlPrintOptionLastPage);

  // When the user cancels, printing is still ended and the job closed, but no preview is shown.
  if (!PrintRecord(lastPage, printing)) {
    platform::LlPrintEnd(m_job, 0);
    platform::LlJobClose(m_job);
    return;
  }
  // This loop has an empty body. It repeats LlPrintFieldsEnd for as long as the runtime asks for
  // the data again.
  while (platform::LlPrintFieldsEnd(m_job) == platform::kLlRepeatData) {
  }
  platform::LlPrintEnd(m_job, 0);
  // The preview is shown only when the runtime reported PRV. Its files are deleted after the
  // preview window returns.
  if (IsPreviewTarget(Terminated(target))) {
    platform::LlPreviewDisplayW(m_job, path, u"", m_window);
    platform::LlPreviewDeleteFilesW(m_job, path, u"");
  }
  platform::LlJobClose(m_job);
}

bool CReportJob::OpenJob() {
  m_job = platform::LlJobOpen(kFirstLanguage);
  // On a missing language file, the first result is closed and the job is opened once more with
  // kRetryLanguage. A second missing language file ends with the message and false.
  if (m_job == platform::kLlErrNoLanguageFile) {
    platform::LlJobClose(m_job);
    m_job = platform::LlJobOpen(kRetryLanguage);
    if (m_job == platform::kLlErrNoLanguageFile) {
      platform::LlJobClose(m_job);
      platform::MessageBox(u"Language file not found!\nEnsure that *.lng files can be found in your DLL directory.",
                           kCaptionPreviewInitialization, PromptIcon::Error);
      return false;
    }
  }
  // A retry that cannot open the job either is told as the first open's failure; its result
  // is no job handle.
  if (m_job == platform::kLlErrJob) {
    platform::MessageBox(u"Job can't be initialized!", kCaptionPreviewInitialization, PromptIcon::Error);
    platform::LlJobClose(m_job);
    return false;
  }
  return true;
}

// The message comes before the close, and the job handle keeps its value afterwards.
void CReportJob::CloseAfterDefinitionFailure() {
  ShowDefinitionFailure();
  platform::LlJobClose(m_job);
}

bool CReportJob::PrintRecord(int lastPage, std::u16string_view printing) {
  // The first LlPrint is repeated while the runtime returns kLlRepeatData. Any other nonzero
  // result skips the loop below and still returns true.
  int c = platform::LlPrint(m_job);
  while (c == platform::kLlRepeatData) c = platform::LlPrint(m_job);
  // The loop ends when the current page passes lastPage, when LlPrintFields returns anything but
  // 0, or after one pass. After that pass progress reaches 100, which equals kProgressPerRecord,
  // so the box only ever shows 0.
  for (int progress = 0; c == 0;) {
    if (platform::LlPrintGetCurrentPage(m_job) > lastPage) break;
    // The fields are defined again before each record. The result of that definition is not
    // checked here.
    DefineReportFields();
    // false is returned only when the user aborts from the progress box.
    if (platform::LlPrintSetBoxTextW(m_job, printing, progress) == platform::kLlErrUserAborted) return false;
    c = platform::LlPrintFields(m_job);
    // On kLlRepeatData, LlPrint advances and its result is not used, and then the fields are
    // printed again.
    while (c == platform::kLlRepeatData) {
      platform::LlPrint(m_job);
      c = platform::LlPrintFields(m_job);
    }
    progress += kProgressPerRecord;
    if (progress >= kProgressPerRecord) break;
  }
  return true;
}

bool CReportJob::DefineTextVariable(std::u16string_view group, std::u16string_view name, std::u16string_view value) {
  if (m_job == 0) return false;
  // The runtime returns a non-negative value on success and a negative error code on failure.
  return platform::LlDefineVariableExtW(m_job, Identifier(group, name), value, platform::kLlTypeText, nullptr) >= 0;
}

bool CReportJob::DefineHandleVariable(std::u16string_view group, std::u16string_view name, platform::LlPictureHandle handle, int type) {
  if (m_job == 0) return false;
  return platform::LlDefineVariableExtHandleW(m_job, Identifier(group, name), handle, type, 0) >= 0;
}

bool CReportJob::DefineNumericVariable(std::u16string_view group, std::u16string_view name, int value) {
  if (m_job == 0) return false;
  // A numeric value is passed as decimal text from Number, together with the numeric type.
  return platform::LlDefineVariableExtW(m_job, Identifier(group, name), Number(value), platform::kLlTypeNumeric, nullptr) >= 0;
}

bool CReportJob::DefineTextField(std::u16string_view group, std::u16string_view name, std::u16string_view value) {
  if (m_job == 0) return false;
  return platform::LlDefineFieldExtW(m_job, Identifier(group, name), value, platform::kLlTypeText, nullptr) >= 0;
}

bool CReportJob::DefineNumericField(std::u16string_view group, std::u16string_view name, int value) {
  if (m_job == 0) return false;
  return platform::LlDefineFieldExtW(m_job, Identifier(group, name), Number(value), platform::kLlTypeNumeric, nullptr) >= 0;
}
