// The program's test rig: what the start-up prepares, then the real main dialog.
#include "tests/support/app/ProgramRig.h"

#include <QApplication>
#include <QTimer>
#include <QtGlobal>

#include "app/ProfileKeys.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/KnownFolders.h"
#include "tools/DisplayImageInstaller.h"

namespace qvtest {

ScopedEnvironment::ScopedEnvironment(const char* name, const std::filesystem::path& value) : m_name(name) {
  // Remembering whether the variable was set at all lets the destructor unset it instead of
  // leaving it set to an empty value.
  if (qEnvironmentVariableIsSet(name)) m_previous = qgetenv(name);
  qputenv(name, QByteArray(value.c_str()));
}

ScopedEnvironment::~ScopedEnvironment() {
  if (m_previous) {
    qputenv(m_name, *m_previous);
  } else {
    qunsetenv(m_name);
  }
}

std::map<std::string, std::vector<std::uint8_t>> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::uint8_t>> contents;
  // Only the folder's top level is read, since directory_iterator does not descend, and the map
  // keeps the names sorted.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) contents[entry.path().filename().string()] = qv::ReadWholeFile(entry.path(), 1 << 20).value();
  return contents;
}

int QueuedUploads(const CQVDevice& device) {
  std::size_t count = device.m_uploadFiles.size();
  // The root queue's files and every language folder's queue are counted together.
  for (const auto& queue : device.m_langUploadFiles) count += queue.size();
  return static_cast<int>(count);
}

// Members are built in declaration order, so m_temp exists before its paths are taken, and both
// XDG variables are already set when the body asks for the profile and the common data folder.
ProgramRig::ProgramRig()
    : m_dataHome(m_temp.Path() / "data"),
      m_configHome(m_temp.Path() / "config"),
      m_dataHomeVariable("XDG_DATA_HOME", m_dataHome),
      m_configHomeVariable("XDG_CONFIG_HOME", m_configHome),
      m_previousDataRoot(g_DataRoot),
      m_previousMeasFolder(g_MeasFolder) {
  qv::UseProgramProfile();
  // When there is no common data folder, the rig's own data home stands in for it.
  m_dataRoot = qv::DataRootIn(platform::CommonAppDataFolder().value_or(m_dataHome));
  g_DataRoot = m_dataRoot;
  std::filesystem::create_directories(qv::MeasTempFolder());
  std::filesystem::create_directories(qv::UserDefinitionFolder());
  g_MeasFolder = qv::ReadMeasFolder(qv::DefaultMeasStore());
  // The measurement folder is read first and then created, so it exists even when the read path is
  // new.
  std::filesystem::create_directories(g_MeasFolder);
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  // A failure only warns, and the rig goes on without the images.
  if (!InstallDisplayImages(m_dataRoot)) qWarning("ProgramRig: the built display images could not be installed");
}

ProgramRig::~ProgramRig() {
  // The dialog goes first, while the globals and folders it may use are still in place; the
  // members then go in reverse order, restoring the environment and removing the temporary folder
  // last.
  m_dialog.reset();
  g_DataRoot = m_previousDataRoot;
  g_MeasFolder = m_previousMeasFolder;
}

bool ProgramRig::Open(Window window) {
  m_dialog = std::make_unique<CQuorvantrixDlg>(recorder.Library());
  // On failure the dialog object stays in m_dialog, so Dialog() still reaches it.
  if (!m_dialog->OnInitDialog()) return false;
  if (window == Window::Shown) m_dialog->show();
  return true;
}

int ProgramRig::RunModal(const std::function<void()>& user) {
  m_dialog = std::make_unique<CQuorvantrixDlg>(recorder.Library());
  // The opening runs before the modal loop: the user comes in once the dialog is the modal
  // window shown.
  QTimer waitForShow;
  // With interval 0 the timer fires on every pass of the event loop until the dialog is the shown
  // modal window.
  waitForShow.setInterval(0);
  QObject::connect(&waitForShow, &QTimer::timeout, [this, &user, &waitForShow] {
    if (QApplication::activeModalWidget() != m_dialog.get() || !m_dialog->isVisible()) return;
    // Stopping before `user` runs means it runs once, even when it spins the event loop itself.
    waitForShow.stop();
    user();
    // Rejecting ends the modal loop, so DoModal returns as soon as `user` has returned.
    m_dialog->done(QDialog::Rejected);
  });
  waitForShow.start();
  return m_dialog->DoModal();
}

bool ProgramRig::Click(const char* id) {
  auto* button = Find<QPushButton>(id);
  // A disabled button counts as not clicked, because click() on it would do nothing.
  if (button == nullptr || !button->isEnabled()) return false;
  button->click();
  return true;
}

// This is the object name PageOf looks up: "IDD_" followed by the template id as qv::FormatInt
// writes it.
QString ProgramRig::PageName(int templateId) { return QString::fromStdString("IDD_" + qv::FormatInt(templateId)); }

}  // namespace qvtest
