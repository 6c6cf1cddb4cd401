// The folder jobs built on file transfer: the measurement folder into a local folder, the
// user-definition folder down and up, deleting marked measurements, the parameter file.
#include <algorithm>
#include <system_error>

#include "base/FolderPaths.h"
#include "base/StagedFolder.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/QVDevice.h"
#include "recorder/RecorderName.h"
#include "recorder/TransferProgress.h"

namespace {

constexpr int kMaxImageNumber = 255;

// Only a plain 8.3 name becomes a local name: nothing the recorder lists can leave `folder`.
std::optional<std::filesystem::path> LocalCopyPath(const std::filesystem::path& folder, const std::u16string& name) {
  if (!qv::IsPlainRecorderName(name)) return std::nullopt;
  return folder / qv::PathFromUtf16(name);
}

// The image number of a user-set tile "USRDFnnn.USR": three digits, at most 255.
std::optional<int> UserTileNumber(std::u16string_view name) {
  if (name.size() != kUserTilePrefix.size() + 3 + kUserTileSuffix.size() || !name.starts_with(kUserTilePrefix) ||
      !name.ends_with(kUserTileSuffix))
    return std::nullopt;
  int number = 0;
  for (char16_t c : name.substr(kUserTilePrefix.size(), 3)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  if (number > kMaxImageNumber) return std::nullopt;
  return number;
}

// The marks of a listing read before, carried into the new one. A ride copied again under its
// name and size keeps its mark; a marked ride the read did not get to stays marked, as the
// deletion checks its size first; a name that now holds another size is another ride.
void KeepMarks(const std::vector<DIRFILEDEF>& before, std::vector<DIRFILEDEF>& now) {
  for (const DIRFILEDEF& old : before) {
    if (!old.marked || old.done) continue;
    const auto same = std::find_if(now.begin(), now.end(), [&old](const DIRFILEDEF& entry) { return entry.name == old.name; });
    if (same == now.end()) {
      now.push_back(old);
    } else if (same->size == old.size) {
      same->marked = true;
    }
  }
}

}  // namespace

bool CQVDevice::ReadMeasurements(const std::filesystem::path& localFolder, std::u16string_view recorderFolder,
                                 platform::Progress* progress) {
  if (!ConnectIfNeeded()) return false;
  SetDateTime(LocalNow());
  if (!ChangeDir(recorderFolder)) return false;
  const std::vector<DIRFILEDEF> before = std::move(m_copiedFiles);
  m_copiedFiles.clear();
  const std::u16string title = std::u16string(g_UIText[qv::TextId::Loading]) + u" " + std::u16string(g_UIText[qv::TextId::Measurements]);
  ShowProgress(progress, title + u"...");
  const bool listed = ReadDir(-1, true);
  if (listed) {
    // A failed copy ends the run; the copies before it stay, as the caller's list shows them.
    const long long count = static_cast<long long>(m_dirFiles.size());
    for (long long i = 0; i < count; ++i) {
      const std::u16string& name = m_dirFiles[static_cast<std::size_t>(i)].name;
      ShowProgress(progress, title + u" ( " + ProgressNumber(i + 1) + u"/" + ProgressNumber(count) + u" )");
      const std::optional<std::filesystem::path> local = LocalCopyPath(localFolder, name);
      std::uint32_t size = 0;
      if (!local || !ReadFile(name, *local, size)) break;
      m_copiedFiles.push_back({name, false, false, size});
    }
  }
  m_ridesCopied = m_copiedFiles.size();
  KeepMarks(before, m_copiedFiles);
  UpdateMarkedForDeletion();
  const bool back = ChangeDir(kParentFolder);
  CloseTransfer();
  return listed && back;
}

// The local folder takes the recorder's files only once every one of them came.
bool CQVDevice::ReadUserFiles(platform::Progress* progress) {
  qv::StagedFolder userFiles(qv::UserDefinitionFolder());
  if (!CopyUserFolderInto(userFiles, progress) || !userFiles.Commit()) return false;
  ReloadUserTiles();
  return true;
}

bool CQVDevice::CopyUserFolderInto(const qv::StagedFolder& staged, platform::Progress* progress) {
  if (!staged.Ready() || !ConnectIfNeeded()) return false;
  ShowProgress(progress, g_UIText[qv::TextId::ReadingUserSettings]);
  if (!ChangeDir(qv::kUserDefinitionFolderName)) return false;
  const bool copied = ListUserFolder() && CopyUserFilesDown(staged.Path());
  return ChangeDir(kParentFolder) && copied;
}

bool CQVDevice::CopyUserFilesDown(const std::filesystem::path& folder) {
  for (const DIRFILEDEF& entry : m_userFolderFiles) {
    const std::optional<std::filesystem::path> local = LocalCopyPath(folder, entry.name);
    if (!local || !ReadFile(entry.name, *local)) return false;
  }
  return true;
}

void CQVDevice::ReloadUserTiles() {
  const std::filesystem::path folder = qv::UserDefinitionFolder();
  for (const DIRFILEDEF& entry : m_userFolderFiles) {
    const std::optional<int> number = UserTileNumber(entry.name);
    if (!number) continue;
    const std::u16string local = qv::PathToUtf16(folder / qv::PathFromUtf16(entry.name));
    IMAGEDEF& image = m_intern.m_images[static_cast<std::size_t>(*number)];
    for (int language = 0; language < kImageLanguages; ++language) ReloadImage(image, language, local);
  }
}

bool CQVDevice::WriteUserFiles(platform::Progress* progress) {
  if (!ConnectIfNeeded()) return false;
  ShowProgress(progress, g_UIText[qv::TextId::WritingUserSettings]);
  if (!ChangeDir(qv::kUserDefinitionFolderName)) return false;
  const bool ok = ListUserFolder() && SendUserFiles(qv::UserDefinitionFolder());
  const bool back = ChangeDir(kParentFolder);
  if (!ok) CloseTransfer();
  return ok && back;
}

// The plain files of `folder` in name order; names the recorder could not take are skipped
// and kept in m_skippedLocalFiles. A folder that cannot be read is a failure.
bool CQVDevice::SendUserFiles(const std::filesystem::path& folder) {
  m_skippedLocalFiles.clear();
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return false;
  std::vector<std::filesystem::directory_entry> entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return false;
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end());
  for (const std::filesystem::directory_entry& entry : entries) {
    // A name that is not UTF-8 comes out with bytes no plain name holds, and is skipped.
    const std::u16string name = qv::PathToUtf16(entry.path().filename());
    std::error_code statusError;
    const bool plain = entry.is_regular_file(statusError) && qv::IsPlainRecorderName(name);
    const std::uintmax_t size = plain ? entry.file_size(statusError) : 0;
    if (!plain || statusError || size > kMaxRecorderFileSize) {
      m_skippedLocalFiles.push_back(entry.path());
      continue;
    }
    if (!WriteFile(entry.path(), qv::AsciiUpper(name), static_cast<int>(size))) return false;
  }
  return true;
}

// A failed deletion stops the run and keeps the files marked, so that the next run tries again.
// The folder is listed first: a marked ride no longer there has nothing left to delete.
bool CQVDevice::DeleteMarkedFiles(std::u16string_view recorderFolder) {
  if (!ChangeDir(recorderFolder)) return false;
  bool ok = ReadDir(-1, true);
  for (DIRFILEDEF& entry : m_copiedFiles) {
    if (!ok) break;
    if (entry.marked && !entry.done) ok = DeleteMarkedFile(entry, m_dirFiles);
  }
  UpdateMarkedForDeletion();
  const bool back = ChangeDir(kParentFolder);
  CloseTransfer();
  return ok && back;
}

// Only the ride that was copied goes: a name that now holds another size holds a ride recorded
// since, which the user has not seen. Either way, nothing of the marked ride is left to delete.
bool CQVDevice::DeleteMarkedFile(DIRFILEDEF& entry, const std::vector<DIRFILEDEF>& listed) {
  const bool there =
      std::any_of(listed.begin(), listed.end(), [&entry](const DIRFILEDEF& file) { return file.name == entry.name; });
  // A listing cut short may have left the ride out: that it is gone is not known then.
  if (!there && !m_listingEnded) return false;
  std::optional<std::uint32_t> size;
  if (there && !(size = GetFileSize(entry.name))) return false;
  if (!there || *size != entry.size) {
    entry.done = true;
    return true;
  }
  entry.done = DeleteFile(entry.name);
  return entry.done;
}

bool CQVDevice::MarkForDeletion(std::size_t index) {
  if (index >= m_copiedFiles.size()) return false;
  m_copiedFiles[index].marked = true;
  UpdateMarkedForDeletion();
  return true;
}

void CQVDevice::UpdateMarkedForDeletion() {
  m_markedForDeletion = std::any_of(m_copiedFiles.begin(), m_copiedFiles.end(),
                                    [](const DIRFILEDEF& entry) { return entry.marked && !entry.done; });
}

std::optional<bool> CQVDevice::HasParameterFile() {
  if (!ReadDir(-1, false)) {
    CloseTransfer();
    return std::nullopt;
  }
  return std::any_of(m_rootFiles.begin(), m_rootFiles.end(),
                     [](const DIRFILEDEF& entry) { return entry.name == CQVDevice::kParameterFile; });
}
