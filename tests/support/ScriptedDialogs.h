// The file, folder and print dialogs of a test: installed for its lifetime, they record what
// was asked and answer from queues. A dialog with no queued answer is cancelled and counts as
// unexpected.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qvtest {

class ScriptedDialogs : public platform::Dialogs {
 public:
  // A queued print answer: the pages chosen, printed into this PDF file.
  struct PrintAnswer {
    std::filesystem::path pdf;
    int fromPage = 1;
    int toPage = 1;
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The next file or folder dialog's answer; nothing: the user cancels.
  void QueuePath(std::optional<std::filesystem::path> answer) { m_paths.push_back(std::move(answer)); }
  // The next print dialog's answer; nothing: the user cancels.
  void QueuePrint(std::optional<PrintAnswer> answer) { m_prints.push_back(std::move(answer)); }
  // Whether the system has a printer; it has one unless the test says otherwise.
  void SetPrinterAvailable(bool available) { m_printerAvailable = available; }

  std::optional<std::filesystem::path> OpenFile(const platform::FileDialogRequest& request) override;
  std::optional<std::filesystem::path> SaveFile(const platform::FileDialogRequest& request) override;
  std::optional<std::filesystem::path> ChooseFolder(std::u16string_view title, const std::filesystem::path& start) override;
  bool SetUpPrinter(QPrinter& printer, platform::PrintPages& pages) override;
  bool PrinterAvailable() override { return m_printerAvailable; }

  const std::vector<platform::FileDialogRequest>& FileRequests() const { return m_fileRequests; }
  const std::vector<std::filesystem::path>& FolderStarts() const { return m_folderStarts; }
  const std::vector<platform::PrintPages>& PrintRequests() const { return m_printRequests; }
  int Unexpected() const { return m_unexpected; }

 private:
  std::optional<std::filesystem::path> NextPath();

  platform::Dialogs* m_previous;
  std::deque<std::optional<std::filesystem::path>> m_paths;
  std::deque<std::optional<PrintAnswer>> m_prints;
  std::vector<platform::FileDialogRequest> m_fileRequests;
  std::vector<std::filesystem::path> m_folderStarts;
  std::vector<platform::PrintPages> m_printRequests;
  int m_unexpected = 0;
  bool m_printerAvailable = true;
};

}  // namespace qvtest
