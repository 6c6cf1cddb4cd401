// The file, folder and print dialogs of a test, answered from queues.
#include "tests/support/ScriptedDialogs.h"

#include <QPrinter>
#include <QString>

namespace qvtest {

// Installs itself as the dialogs for its lifetime; the destructor reinstalls whatever was there at
// construction, so nested instances unwind in reverse order.
ScriptedDialogs::ScriptedDialogs() : m_previous(platform::InstallDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() { platform::InstallDialogs(m_previous); }

// A queued nothing cancels without counting; only an empty queue counts as unexpected.
std::optional<std::filesystem::path> ScriptedDialogs::NextPath() {
  if (m_paths.empty()) {
    ++m_unexpected;
    return std::nullopt;
  }
  std::optional<std::filesystem::path> answer = std::move(m_paths.front());
  m_paths.pop_front();
  return answer;
}

// Open and save requests share one record and one answer queue with folder dialogs.
std::optional<std::filesystem::path> ScriptedDialogs::OpenFile(const platform::FileDialogRequest& request) {
  m_fileRequests.push_back(request);
  return NextPath();
}

std::optional<std::filesystem::path> ScriptedDialogs::SaveFile(const platform::FileDialogRequest& request) {
  m_fileRequests.push_back(request);
  return NextPath();
}

std::optional<std::filesystem::path> ScriptedDialogs::ChooseFolder(std::u16string_view, const std::filesystem::path& start) {
  m_folderStarts.push_back(start);
  return NextPath();
}

// The requested pages are recorded even when the dialog is cancelled; a queued answer prints to
// its PDF file and overwrites the page range.
bool ScriptedDialogs::SetUpPrinter(QPrinter& printer, platform::PrintPages& pages) {
  m_printRequests.push_back(pages);
  if (m_prints.empty()) {
    ++m_unexpected;
    return false;
  }
  const std::optional<PrintAnswer> answer = std::move(m_prints.front());
  m_prints.pop_front();
  if (!answer) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(answer->pdf.string()));
  pages.fromPage = answer->fromPage;
  pages.toPage = answer->toPage;
  return true;
}

}  // namespace qvtest
