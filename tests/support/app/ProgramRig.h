// The whole program in one test, around the real main dialog:
//  - temporary XDG data and config homes (the data root is <data home>/Quorvantrix), with
//    g_DataRoot, g_MeasFolder and every data folder made as the start-up makes them, and the
//    program's profile in the config home;
//  - the German UI texts in g_UIText and the recorder's key table;
//  - the display images the build draws, installed in the data root;
//  - the simulated recorder (RecorderRig: virtual clock, files, fault injection, transcript)
//    plugged in through its fake HID-to-UART library;
//  - message boxes answered by `prompt`, file, folder and print dialogs by `dialogs`.
// Construct it, change the data root if the test needs to, then Open():
//
//   qvtest::ProgramRig rig;
//   QVERIFY(rig.Open());                        // the dialog's opening, then shown
//   rig.prompt.Queue(platform::PromptAnswer::Yes);
//   rig.Click("1002");                          // button IDC_1002
//   auto& page = rig.Page<CDlgQVMeas>();        // a page inside the real dialog
//   QCOMPARE(rig.recorder.recorder.Files()..., ...);
//
// Or run the dialog modally, as the program runs it, and act as its user inside its loop:
//
//   rig.RunModal([&] { ...; });                 // the dialog ends when the function returns
//
// Everything is undone when the rig goes: the dialog, the folders, the environment.
#pragma once

#include <QByteArray>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QuorvantrixDlg.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/RecorderRig.h"

namespace qvtest {

// Sets an environment variable for its lifetime and then restores it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::filesystem::path& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* m_name;
  std::optional<QByteArray> m_previous;
};

// The files of a local folder by name, with their bytes (sub-folders left out).
std::map<std::string, std::vector<std::uint8_t>> FilesIn(const std::filesystem::path& folder);
// The files queued for the recorder: in the root's queue and in the language folders' queues.
int QueuedUploads(const CQVDevice& device);

class ProgramRig {
 public:
  enum class Window { Shown, Hidden };

  ProgramRig();
  ~ProgramRig();
  ProgramRig(const ProgramRig&) = delete;
  ProgramRig& operator=(const ProgramRig&) = delete;

  // Constructs the main dialog and runs its opening; shows it unless asked not to. False when
  // the opening failed (its message is in `prompt`, and the dialog has ended).
  bool Open(Window window = Window::Shown);
  // Constructs the main dialog and runs it as the program does (DoModal); once it shows, runs
  // `user` inside its modal loop and then ends it, whatever `user` found. The dialog's result.
  int RunModal(const std::function<void()>& user);

  CQuorvantrixDlg& Dialog() { return *m_dialog; }
  // A page of the dialog: CDlgQVMeas, CDlgQVReport, CDlgQVGWS or CDlgQVSettings.
  template <typename Page>
  Page& PageOf() {
    return *Dialog().findChild<Page*>(PageName(Page::kTemplateId));
  }
  // A control of the dialog by its id: "1001", "1035", "IDOK"; null when there is none.
  template <typename Control = QWidget>
  Control* Find(const char* id) {
    return Dialog().findChild<Control*>(QStringLiteral("IDC_") + QLatin1String(id));
  }
  // Clicks button `id` of the dialog; false when there is no such button.
  bool Click(const char* id);

  const std::filesystem::path& DataHome() const { return m_dataHome; }
  const std::filesystem::path& ConfigHome() const { return m_configHome; }
  const std::filesystem::path& DataRoot() const { return m_dataRoot; }

  RecorderRig recorder;
  ScriptedPrompt prompt;
  ScriptedDialogs dialogs;

 private:
  static QString PageName(int templateId);

  TempFolder m_temp;
  std::filesystem::path m_dataHome;
  std::filesystem::path m_configHome;
  std::filesystem::path m_dataRoot;
  ScopedEnvironment m_dataHomeVariable;
  ScopedEnvironment m_configHomeVariable;
  std::filesystem::path m_previousDataRoot;
  std::filesystem::path m_previousMeasFolder;
  std::unique_ptr<CQuorvantrixDlg> m_dialog;
};

}  // namespace qvtest
