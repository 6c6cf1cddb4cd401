// Our reporting runtime: jobs with their options, variables and fields; printing a project into
// laid-out pages; the preview of what was printed.
#include "platform/QtReportRuntime.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "base/FileSystem.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/ReportComposer.h"
#include "platform/ReportPreview.h"
#include "platform/Trace.h"

namespace platform {
namespace {

// Project files above 1 MiB (1 << 20 bytes) are not read.
constexpr std::uintmax_t kMaxProjectFileSize = 1 << 20;
constexpr std::size_t kMaxValueLength = 65536;  // characters of one variable or field
constexpr std::u16string_view kPreviewTarget = u"PRV";

// Whether `item` is one of the ";"-separated entries of `list`.
bool ListHolds(std::u16string_view list, std::u16string_view item) {
  // For list "PRV;PDF" and item "PDF", the first entry "PRV" does not match and is removed with
  // its ";". The rest, "PDF", has no ";", so it is taken whole and matches; the last entry needs
  // no trailing ";".
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(u';'), list.size());
    if (list.substr(0, end) == item) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

void Trace(std::string text) {
  // Writes only while tracing is on; the caller builds the text either way.
  if (TraceOn()) QV_TRACE(text + "\n");
}

}  // namespace

// One open job. Its options and definitions last until LlJobClose; composer exists only between
// LlPrintWithBoxStartW and LlPrintEnd, and preview holds what the last print to the preview
// produced.
struct ReportJob {
  std::map<int, int> options;
  std::map<int, std::u16string> stringOptions;
  ReportEntries variables;
  ReportEntries fields;

  // While printing (from LlPrintWithBoxStartW to LlPrintEnd).
  std::optional<ReportComposer> composer;
  std::u16string projectPath;
  std::u16string target;

  // What the last print left for the preview.
  std::optional<ReportDocument> preview;
  std::u16string previewProject;

  // Nothing when the option was never set, which callers treat differently from an empty value.
  std::optional<std::u16string> StringOption(int option) const {
    const auto found = stringOptions.find(option);
    if (found == stringOptions.end()) return std::nullopt;
    return found->second;
  }
};

namespace {

int DefineText(ReportEntries& entries, std::u16string_view name, std::u16string_view contents, int type, const void* parameter) {
  // Every check runs before the entry changes, so a refused definition leaves an earlier one of
  // that name in place. A valid one replaces it, and numeric contents must parse as a whole
  // number.
  if (!IsReportName(name) || parameter != nullptr || contents.size() > kMaxValueLength) return kLlErrArgument;
  if (type != kLlTypeText && type != kLlTypeNumeric) return kLlErrArgument;
  if (type == kLlTypeNumeric && !qv::ParseInt(qv::Utf16ToUtf8(contents))) return kLlErrArgument;
  entries[std::u16string(name)] = ReportEntry{type, std::u16string(contents), nullptr};
  return kLlOk;
}

}  // namespace

QtReportRuntime::QtReportRuntime() = default;
QtReportRuntime::~QtReportRuntime() = default;

ReportJob* QtReportRuntime::Find(int job) {
  // An unknown or closed handle gives nullptr, which every entry point turns into kLlErrJob.
  const auto found = m_jobs.find(job);
  return found == m_jobs.end() ? nullptr : found->second.get();
}

int QtReportRuntime::LlJobOpen(int /*language*/) {
  // Handles count up from 1 and are never reused; once INT_MAX has been given out, no further job
  // opens.
  if (m_lastHandle == INT_MAX) return kLlErrJob;
  const int handle = ++m_lastHandle;
  m_jobs.emplace(handle, std::make_unique<ReportJob>());
  return handle;
}

// Closing an unknown handle does nothing; closing a job that is printing drops its composer and
// preview with it.
void QtReportRuntime::LlJobClose(int job) { m_jobs.erase(job); }

int QtReportRuntime::LlSetOption(int job, int option, int value) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  state->options[option] = value;
  return kLlOk;
}

int QtReportRuntime::LlSetOptionStringW(int job, int option, std::u16string_view value) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  state->stringOptions[option] = std::u16string(value);
  return kLlOk;
}

int QtReportRuntime::LlDefineVariableStart(int job) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  // A new definition run drops every earlier variable, so all must be defined again.
  state->variables.clear();
  return kLlOk;
}

int QtReportRuntime::LlDefineVariableExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                                          const void* parameter) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  return DefineText(state->variables, name, contents, type, parameter);
}

int QtReportRuntime::LlDefineVariableExtHandleW(int job, std::u16string_view name, LlPictureHandle handle, int type,
                                                int parameter) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!IsReportName(name) || type != kLlTypePicture || parameter != 0) return kLlErrArgument;
  // A copy, so the caller's bitmap may change or go while the job still needs the picture.
  std::shared_ptr<const Bitmap> picture = handle != nullptr && !handle->IsNull() ? std::make_shared<const Bitmap>(*handle) : nullptr;
  state->variables[std::u16string(name)] = ReportEntry{type, {}, std::move(picture)};
  return kLlOk;
}

int QtReportRuntime::LlDefineFieldStart(int job) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  state->fields.clear();
  return kLlOk;
}

int QtReportRuntime::LlDefineFieldExtW(int job, std::u16string_view name, std::u16string_view contents, int type,
                                       const void* parameter) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  return DefineText(state->fields, name, contents, type, parameter);
}

int QtReportRuntime::LlPrintWithBoxStartW(int job, int projectKind, std::u16string_view projectPath, int /*boxOptions*/,
                                          int /*boxType*/, QWidget* /*window*/, std::u16string_view /*boxText*/) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  // One print per job at a time; LlPrintEnd must come before the next start.
  if (state->composer) return kLlErrState;
  if (projectKind != kLlProjectList || projectPath.empty()) return kLlErrArgument;
  const std::filesystem::path file{std::u16string(projectPath)};
  // Variables and fields must be defined before this call, since the project's names are checked
  // against what the job holds now.
  const std::optional<std::vector<std::uint8_t>> bytes = qv::ReadWholeFile(file, kMaxProjectFileSize);
  if (!bytes) {
    Trace("Report project " + file.string() + " cannot be read");
    return kLlErrProject;
  }
  ReportProjectParse parse = ParseReportProject(*bytes);
  if (!parse.project) {
    Trace("Report project " + file.string() + " refused: " + parse.error);
    return kLlErrProject;
  }
  // Names the job has not defined are typing errors in the project; they are refused here
  // rather than printed as empty.
  const ReportProjectNames names = NamesUsedBy(*parse.project);
  for (const auto& [used, defined] : {std::pair{&names.variables, &state->variables}, std::pair{&names.fields, &state->fields}}) {
    for (const std::u16string& name : *used) {
      if (!defined->contains(name)) {
        Trace("Report project " + file.string() + " uses " + qv::Utf16ToUtf8(name) + ", which the job has not defined");
        return kLlErrUnknownName;
      }
    }
  }
  // Only when every check has passed does the job start printing, with the preview as target
  // whatever an earlier print chose.
  state->composer.emplace(std::move(*parse.project));
  state->projectPath = std::u16string(projectPath);
  state->target = std::u16string(kPreviewTarget);
  return kLlOk;
}

int QtReportRuntime::LlPrintSetOptionStringW(int job, int option, std::u16string_view value) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  // While printing, the target is the only string option that can be set.
  if (option != kLlPrintOptionTarget) return kLlErrArgument;
  const std::optional<std::u16string> offered = state->StringOption(kLlOptionOfferedTargets);
  // The preview is the only target we have; printing and PDF are offered from within it.
  if (value != kPreviewTarget || (offered && !ListHolds(*offered, value))) return kLlErrTarget;
  state->target = std::u16string(value);
  return kLlOk;
}

int QtReportRuntime::LlPrintGetOptionStringW(int job, int option, std::span<char16_t> buffer) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  if (option != kLlPrintOptionTarget || buffer.empty()) return kLlErrArgument;
  // The target is cut to leave room for its zero, so a 3-unit buffer gets "PR".
  const std::size_t length = std::min(state->target.size(), buffer.size() - 1);
  std::copy_n(state->target.begin(), length, buffer.begin());
  buffer[length] = u'\0';
  return kLlOk;
}

int QtReportRuntime::LlPrintGetOption(int job, int option) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  // Every page is printed.
  if (option == kLlPrintOptionLastPage) return INT_MAX;
  return kLlErrArgument;
}

int QtReportRuntime::LlPrint(int job) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  // Each page starts here, and LlPrintFields refuses records until the first page exists.
  state->composer->NewPage();
  return kLlOk;
}

int QtReportRuntime::LlPrintGetCurrentPage(int job) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  return state->composer->CurrentPage();
}

int QtReportRuntime::LlPrintSetBoxTextW(int job, std::u16string_view /*text*/, int percent) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  // The text is ignored; only the percent is checked, from 0 to 100.
  return percent >= 0 && percent <= 100 ? kLlOk : kLlErrArgument;
}

int QtReportRuntime::LlPrintFields(int job) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  // Page 0 means LlPrint has not yet started a page.
  if (!state->composer || state->composer->CurrentPage() == 0) return kLlErrState;
  // Variables and fields are read as they are at this call, so the caller redefines the fields
  // before each record. kLlRepeatData when PlaceRecord does not place it.
  return state->composer->PlaceRecord(state->variables, state->fields) ? kLlOk : kLlRepeatData;
}

int QtReportRuntime::LlPrintFieldsEnd(int job) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  // With no record left over there is nothing to do; otherwise the record is placed again on a new
  // page.
  if (!state->composer->HasUnfinishedRecord()) return kLlOk;
  state->composer->NewPage();
  return state->composer->PlaceRecord(state->variables, state->fields) ? kLlOk : kLlRepeatData;
}

int QtReportRuntime::LlPrintEnd(int job, int /*flags*/) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->composer) return kLlErrState;
  // Finishes with the variables current at this call. The composer goes either way, so the job can
  // start another print.
  ReportDocument document = state->composer->Finish(state->variables);
  state->composer.reset();
  // Any older preview is dropped, so the job only keeps a preview when this print went to the
  // preview target.
  state->preview.reset();
  if (state->target == kPreviewTarget) {
    state->preview = std::move(document);
    state->previewProject = state->projectPath;
  }
  return kLlOk;
}

int QtReportRuntime::LlPreviewDisplayW(int job, std::u16string_view projectPath, std::u16string_view /*previewPath*/,
                                       QWidget* window) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  // The preview is shown only for the same project path, compared as written, and only when it has
  // pages.
  if (!state->preview || state->previewProject != projectPath || state->preview->pages.empty()) return kLlErrNoPreview;
  ReportPreviewOffer offer;
  if (const std::optional<std::u16string> targets = state->StringOption(kLlOptionPreviewTargets)) {
    // Printing and saving are offered only when the preview-targets option lists "PRN" or "PDF";
    // without that option the offer keeps its own defaults.
    offer.print = ListHolds(*targets, u"PRN");
    offer.savePdf = ListHolds(*targets, u"PDF");
  }
  // An unset export file name passes an empty name.
  offer.fileName = state->StringOption(kLlOptionExportFileName).value_or(std::u16string());
  return ShowReportPreview(*state->preview, offer, window) ? kLlOk : kLlErrPreview;
}

int QtReportRuntime::LlPreviewDeleteFilesW(int job, std::u16string_view projectPath, std::u16string_view /*previewPath*/) {
  ReportJob* state = Find(job);
  if (state == nullptr) return kLlErrJob;
  if (!state->preview || state->previewProject != projectPath) return kLlErrNoPreview;
  // Only the kept document is dropped, and the preview path is not used; a later display returns
  // kLlErrNoPreview.
  state->preview.reset();
  return kLlOk;
}

}  // namespace platform
