// The application object's start-up, main dialog and stop.
#include "app/QuorvantrixApp.h"

#include <array>
#include <string>
#include <system_error>

#include "app/ProfileKeys.h"
#include "app/QuorvantrixDlg.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/Prompt.h"
#include "platform/KnownFolders.h"

namespace {

// The start-up's own messages: fixed English texts, not UI texts.
constexpr std::u16string_view kNoCommonAppDataFolder = u"Unable to access common application data folder!";
constexpr std::u16string_view kCannotCreateFolder = u"Unable to create new folder in common application data folder!";
constexpr std::u16string_view kContainerNotLoaded = u"FAILURE: Unable to load the resource container module, last error = ";
constexpr std::u16string_view kStringNotLoaded = u"FAILURE: Unable to load the resource string, last error = ";
constexpr std::u16string_view kContainerNotFreed = u"FAILURE: Unable to unload the resource container, last error = ";
constexpr std::u16string_view kLanguageErrorCaption = u"Language ERROR!";

// The build supplies this file name, and LoadResourceContainer joins it to m_programFolder.
constexpr char kLanguageContainerFile[] = QV_LANGUAGE_CONTAINER_FILE;

// Creates `folder` with the attributes of `model`. A folder that is already there is fine; a
// file in its place is not.
bool CreateFolder(const std::filesystem::path& folder, const std::filesystem::path& model) {
  std::error_code error;
  std::filesystem::create_directory(folder, model, error);
  // create_directory reports no error when the path already exists, even as a file, so
  // is_directory decides the result; an error from either call makes it false.
  return !error && std::filesystem::is_directory(folder, error);
}

// Each shows its failure and returns false, for the failing step to return.
bool FolderFailure(std::u16string_view text) {
  platform::MessageBox(text, {}, platform::PromptIcon::Error);
  return false;
}

bool LanguageFailure(std::u16string_view text, std::uint32_t error) {
  // The error number follows the text in decimal, then a full stop: with error 126 the message
  // ends "last error = 126.".
  platform::MessageBox(std::u16string(text) + qv::Utf8ToUtf16(qv::FormatInt(error)) + u".", kLanguageErrorCaption,
                       platform::PromptIcon::Error);
  return false;
}

}  // namespace

CQuorvantrixApp::CQuorvantrixApp(std::filesystem::path programFolder, platform::HidUartLibrary& recorderLibrary)
    : m_programFolder(std::move(programFolder)), m_recorderLibrary(recorderLibrary) {
  // The measurement folder stays empty until CreateDataFolders reads it from the profile, so a
  // start that fails earlier leaves it empty.
  g_MeasFolder.clear();
}

int CQuorvantrixApp::Run() {
  InitInstance();
  // ExitInstance runs whether or not the start succeeded, so a container that is still loaded gets
  // freed on every way out.
  return ExitInstance();
}

void CQuorvantrixApp::InitInstance() {
  // The profile root must come first, because CreateDataFolders reads the measurement folder from
  // that profile.
  SetProfileRoot();
  // The || chain stops at the first failing step, which has already shown its message; the main
  // dialog is then never opened.
  if (!CreateDataRoot() || !CreateDataFolders() || !LoadResourceContainer()) {
    m_startFailed = true;
    return;
  }
  InitKeyboardLayouts();
  // Only a dialog that could not open counts as a failed start; closing it with Exit or Escape
  // does not.
  if (!RunMainDialog()) m_startFailed = true;
}

int CQuorvantrixApp::ExitInstance() {
  // If the container cannot be freed, the exit code is 1 even after a successful start.
  if (m_container && !m_container.Free()) {
    LanguageFailure(kContainerNotFreed, platform::GetLastError());
    return 1;
  }
  return m_startFailed ? 1 : 0;
}

void CQuorvantrixApp::SetProfileRoot() { qv::UseProgramProfile(); }

bool CQuorvantrixApp::CreateDataRoot() {
  const auto commonAppDataFolder = platform::CommonAppDataFolder();
  if (!commonAppDataFolder) return FolderFailure(kNoCommonAppDataFolder);
  m_commonAppDataFolder = *commonAppDataFolder;
  g_DataRoot = qv::DataRootIn(m_commonAppDataFolder);
  // The data root takes the attributes of the common application data folder, and every later
  // folder copies the same model.
  if (!CreateFolder(g_DataRoot, m_commonAppDataFolder)) return FolderFailure(kCannotCreateFolder);
  return true;
}

bool CQuorvantrixApp::CreateDataFolders() {
  if (!CreateFolder(qv::WorkingFolder(), m_commonAppDataFolder) || !CreateFolder(qv::MeasTempFolder(), m_commonAppDataFolder))
    return FolderFailure(kCannotCreateFolder);
  // An unset, empty or relative profile value gives the default store instead, and that is the
  // folder created below.
  g_MeasFolder = qv::ReadMeasFolder(qv::DefaultMeasStore());
  // The store is wherever the profile points: name it, so that the user can mend it.
  if (!CreateFolder(g_MeasFolder, m_commonAppDataFolder))
    return FolderFailure(std::u16string(kCannotCreateFolder) + u"\n" + qv::PathToUtf16(g_MeasFolder));
  if (!CreateFolder(qv::UserDefinitionFolder(), m_commonAppDataFolder)) return FolderFailure(kCannotCreateFolder);
  return true;
}

bool CQuorvantrixApp::LoadResourceContainer() {
  // By absolute path in the program's folder: never a name for the system to search for.
  m_container = platform::MuiLibrary(platform::LoadMUILibrary(m_programFolder / kLanguageContainerFile, platform::MUI_LANGUAGE_NAME));
  if (!m_container) return LanguageFailure(kContainerNotLoaded, platform::GetLastError());
  std::array<char16_t, qv::UITextTable::kBufferSize> buffer{};
  // Ids between kFirstId and kLastId that IsTextId rejects are skipped without a load.
  for (int id = qv::UITextTable::kFirstId; id <= qv::UITextTable::kLastId; ++id) {
    if (!qv::UITextTable::IsTextId(id)) continue;
    const int length = platform::LoadString(m_container.Get(), static_cast<unsigned>(id), buffer);
    // Any string that yields length 0 stops the start, with the container freed here before
    // returning.
    if (length == 0) {
      LanguageFailure(kStringNotLoaded, platform::GetLastError());
      m_container.Free();
      return false;
    }
    // Only `length` characters of the reused buffer are copied, so text left over from a longer
    // earlier string is not taken along.
    g_UIText.Set(id, std::u16string_view(buffer.data(), static_cast<std::size_t>(length)));
  }
  return true;
}

bool CQuorvantrixApp::RunMainDialog() {
  CQuorvantrixDlg dialog(m_recorderLibrary);
  return dialog.DoModal() != CQuorvantrixDlg::kOpeningFailed;
}
