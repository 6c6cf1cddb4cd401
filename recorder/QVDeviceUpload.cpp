// The update run and its upload engine: the images and tiles the recorder lacks are queued from
// its listings; then marked files are deleted, index files rewritten, the queues uploaded and
// the settings written, in an order around the firmware flash that depends on the firmware.
#include <algorithm>

#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "recorder/DeviceImages.h"
#include "recorder/FirmwareAdaption.h"
#include "recorder/FirmwareImage.h"
#include "recorder/QVDevice.h"
#include "recorder/TransferProgress.h"

namespace {

constexpr std::uint32_t kRootUploadPauseMs = 300;
// How long a recorder may take to answer once its firmware was started, and how often it is asked.
constexpr std::uint32_t kFirmwareStartMs = 5000;
constexpr std::uint32_t kFirmwareStartPollMs = 250;
// The queue of the root folder, beside those of the language folders.
constexpr int kRootFolder = -1;
// Asks the version table for every image and language the program knows.
constexpr float kEveryVersion = 999.9f;
// Sets numbered from here on have tiles of their own to upload.
constexpr std::uint8_t kFirstUploadedTile = 155;

// The recorder's names of a language's image folder and of its index file in the root.
std::u16string RecorderFolderName(int language) { return qv::AsciiToUtf16(qv::LanguageCode(language)); }

std::u16string RecorderIndexFileName(int language) { return qv::AsciiToUtf16(qv::AsciiUpper(qv::IndexFileName(language))); }

int QueuedBytes(const std::vector<UPLOADFILEDEF>& queue) {
  int bytes = 0;
  for (const UPLOADFILEDEF& entry : queue) bytes += entry.size;
  return bytes;
}

// A path queued twice goes up once, with the newer size.
void Enqueue(std::vector<UPLOADFILEDEF>& queue, int& queuedBytes, const std::filesystem::path& path, int size) {
  const auto same =
      std::find_if(queue.begin(), queue.end(), [&path](const UPLOADFILEDEF& entry) { return entry.path == path; });
  if (same == queue.end()) {
    queue.push_back({path, size});
  } else {
    queuedBytes -= same->size;
    same->size = size;
  }
  queuedBytes += size;
}

void QueueImage(CQVDevice& device, int image, int language) {
  device.AddLanguageUploadFile(language, device.m_intern.GetImagePath(image, language),
                               device.m_intern.GetImageFileSize(image, language));
}

// The user sets whose tiles are still to be sent for `language`.
template <typename Visit>
void ForEachFlaggedTile(CQVInternStruct& intern, int language, Visit visit) {
  const int count = std::min<int>(intern.m_limitSetCount, CTMLItemParameters::kLimitSetSlots);
  for (int h = 0; h < count; ++h) {
    GWSDEF& set = intern.m_limitSets[static_cast<std::size_t>(h)];
    std::uint8_t& flag = set.tileFlags[static_cast<std::size_t>(language)];
    if (set.number >= kFirstUploadedTile && flag != 0) visit(set, flag);
  }
}

// The flagged tiles of `language`. The flags stay until the tiles went up, so that a tile
// whose upload failed is queued again by the next adaption.
void QueueUserTiles(CQVDevice& device, int language) {
  CQVInternStruct& intern = device.m_intern;
  intern.RepairLimitSetCount();
  ForEachFlaggedTile(intern, language, [&device, language](const GWSDEF& set, std::uint8_t&) {
    QueueImage(device, set.number, language);
    device.m_restartNeeded = true;
  });
}

// `path` went up into the folder of `language`: the sets whose tile it is have it there now.
void TileSent(CQVDevice& device, int language, const std::filesystem::path& path) {
  CQVInternStruct& intern = device.m_intern;
  ForEachFlaggedTile(intern, language, [&intern, language, &path](const GWSDEF& set, std::uint8_t& flag) {
    if (intern.GetImagePath(set.number, language) == path) flag = 0;
  });
}

struct LanguageImage {
  int image;
  std::u16string name;  // on the recorder, in the language's folder
};

// The images the program keeps in the recorder's folder of `language`.
std::vector<LanguageImage> ImagesOfLanguage(const CQVDevice& device, int language) {
  std::vector<LanguageImage> images;
  const int count = std::min<int>(GetImageCountForVersion(device.m_intern, kEveryVersion), kDisplayImageRecords);
  for (int image = 0; image < count; ++image) {
    std::array<std::uint8_t, kIndexNameSize> indexName{};
    if (!GetImageIndexName(device.m_intern.m_images[static_cast<std::size_t>(image)], language, indexName) ||
        indexName[0] == 0)
      continue;
    images.push_back({image, qv::AsciiUpper(qv::AsciiToUtf16(std::string(indexName.begin(), indexName.end())))});
  }
  return images;
}

// The listing names the files only: the size of each listed image is asked in its folder, the
// current one. An image whose size the recorder does not tell keeps size 0, which no image has,
// and goes up again; false when the recorder went away.
bool AskListedImageSizes(CQVDevice& device, int language) {
  const std::vector<LanguageImage> images = ImagesOfLanguage(device, language);
  for (DIRFILEDEF& entry : device.m_langDirFiles[static_cast<std::size_t>(language)]) {
    const auto named = [&entry](const LanguageImage& image) { return image.name == entry.name; };
    if (std::none_of(images.begin(), images.end(), named)) continue;
    const std::optional<std::uint32_t> size = device.GetFileSize(entry.name);
    if (size) {
      entry.size = *size;
    } else if (!device.IsOpen()) {
      return false;
    }
  }
  return true;
}

// Every image that the recorder's folder of `language` does not hold as the program sends it:
// not listed, or of another size, as an upload that broke off leaves it.
void QueueMissingImages(CQVDevice& device, int language) {
  const auto& listed = device.m_langDirFiles[static_cast<std::size_t>(language)];
  for (const LanguageImage& image : ImagesOfLanguage(device, language)) {
    const auto size = static_cast<std::uint32_t>(device.m_intern.GetImageFileSize(image.image, language));
    const auto held = [&image, size](const DIRFILEDEF& entry) { return entry.name == image.name && entry.size == size; };
    if (std::none_of(listed.begin(), listed.end(), held)) {
      QueueImage(device, image.image, language);
      device.m_restartNeeded = true;
    }
  }
}

// Sends the queue of `language`'s folder, or of the root (kRootFolder), into the current
// folder in order while each file succeeds. Only what was sent leaves the queue; a user-set
// tile that went up is no longer to be sent.
bool UploadQueue(CQVDevice& device, int language, platform::Progress* progress) {
  const bool root = language == kRootFolder;
  std::vector<UPLOADFILEDEF>& queue =
      root ? device.m_uploadFiles : device.m_langUploadFiles[static_cast<std::size_t>(language)];
  std::size_t sent = 0;
  bool ok = true;
  for (; sent < queue.size(); ++sent) {
    const UPLOADFILEDEF& entry = queue[sent];
    ShowProgress(progress, TransferProgressText(device.m_progressDone, device.m_progressTotal, qv::TextId::Settings));
    ok = device.WriteFile(entry.path, qv::PathToUtf16(entry.path.filename()), entry.size);
    if (root) platform::Sleep(kRootUploadPauseMs);
    device.m_progressDone += entry.size;
    if (!ok) break;
    if (!root) TileSent(device, language, entry.path);
  }
  queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(sent));
  return ok;
}

// Marked measurements, then the marked files of the root; a failed measurement deletion
// leaves the root files alone.
bool DeleteMarked(CQVDevice& device, platform::Progress* progress) {
  const std::u16string deleting(g_UIText[qv::TextId::DeletingFile]);
  if (device.m_markedForDeletion) {
    ShowProgress(progress, deleting);
    if (!device.DeleteMarkedFiles(CQVDevice::kMeasurementFolder)) return false;
  }
  const int marked = device.CountMarkedFiles();
  int number = 0;
  for (const DIRFILEDEF& entry : device.m_rootFiles) {
    if (!entry.marked) continue;
    const bool deleted = device.DeleteFile(entry.name);
    ShowProgress(progress, deleting + u" " + ProgressNumber(++number) + u"/" + ProgressNumber(marked));
    if (!deleted) return false;
  }
  return true;
}

// A language's index file goes up again when the recorder's copy is missing or of another
// size, or when images of the language are queued. False when one could not be written here.
bool QueueIndexFiles(CQVDevice& device) {
  const int indexSize = kIndexRecordSize * GetImageCountForVersion(device.m_intern, kEveryVersion);
  bool written = true;
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const std::u16string name = RecorderIndexFileName(language);
    const auto& root = device.m_rootFiles;
    bool stale =
        std::none_of(root.begin(), root.end(), [&name](const DIRFILEDEF& entry) { return entry.name == name; });
    if (!stale) {
      // A recorder that went away tells nothing about its copy; one that answers wrongly has none.
      const std::optional<std::uint32_t> size = device.GetFileSize(name);
      stale = size ? *size != static_cast<std::uint32_t>(indexSize) : device.IsOpen();
    }
    if (!stale && device.m_langUploadFiles[static_cast<std::size_t>(language)].empty()) continue;
    device.m_restartNeeded = true;
    const std::filesystem::path path = WriteIndexFile(device.m_intern, language);
    if (path.empty()) {
      written = false;
      continue;
    }
    const int before = device.m_uploadBytes;
    device.AddUploadFile(path, indexSize);
    device.m_progressTotal += device.m_uploadBytes - before;
  }
  return written;
}

// Into each language folder and out again, uploading its queue on the way.
bool UploadLanguageQueues(CQVDevice& device, platform::Progress* progress) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    if (!device.ChangeDir(RecorderFolderName(language))) return false;
    const bool uploaded = UploadQueue(device, language, progress);
    if (!device.ChangeDir(CQVDevice::kParentFolder) || !uploaded) return false;
  }
  return true;
}

// The connected recorder as far as it can be told apart from the one held. One that gave no
// version before the run answers once its firmware runs, which after a flash takes a moment.
CQVDevice::ConnectedRecorder ConnectedOnceAnswering(CQVDevice& device) {
  const std::uint32_t start = platform::TickCount();
  for (;;) {
    CQVDevice::ConnectedRecorder connected = device.IdentifyConnectedRecorder();
    const bool answered = connected.match == CQVDevice::RecorderMatch::kHeld || connected.match == CQVDevice::RecorderMatch::kOther;
    if (answered || platform::TickCount() - start >= kFirmwareStartMs) return connected;
    platform::Sleep(kFirmwareStartPollMs);
  }
}

// The settings and deletions held go only to the recorder they came from: another one, or one
// whose record cannot be read, gets none of them. A recorder that never answers fails the
// upload's own steps. With no settings held (a recorder recovered from its bootloader in a fresh
// run) the recorder's own record is read and kept, adapted to its firmware, so that nothing but
// its own serial number and calibration go back to it; one whose record cannot be read gets
// nothing.
bool RefusesConnectedRecorder(CQVDevice& device, platform::Progress* progress) {
  CQVDevice::ConnectedRecorder connected = ConnectedOnceAnswering(device);
  if (!device.HoldsRecorder()) {
    if (connected.match == CQVDevice::RecorderMatch::kOther && device.ReadParameters(progress)) {
      qv::AdaptToFirmware(device, device.m_firmwareVersion);
      return false;
    }
    device.m_refusedRecorder = CQVDevice::ConnectedRecorder{CQVDevice::RecorderMatch::kUnreadable, {}};
    return true;
  }
  if (connected.match == CQVDevice::RecorderMatch::kHeld || connected.match == CQVDevice::RecorderMatch::kSilent) return false;
  device.m_refusedRecorder = std::move(connected);
  return true;
}

}  // namespace

bool CQVDevice::AddUploadFile(const std::filesystem::path& path, int size) {
  if (!path.empty() && size != 0) Enqueue(m_uploadFiles, m_uploadBytes, path, size);
  return true;
}

bool CQVDevice::AddLanguageUploadFile(int language, const std::filesystem::path& path, int size) {
  if (language < 0 || language >= qv::kRecorderLanguages) return false;
  Enqueue(m_langUploadFiles[static_cast<std::size_t>(language)], m_uploadBytes, path, size);
  return true;
}

void CQVDevice::ClearUploadQueues() {
  m_uploadFiles.clear();
  for (auto& queue : m_langUploadFiles) queue.clear();
  m_uploadBytes = 0;
}

int CQVDevice::CountMarkedFiles() const {
  return static_cast<int>(
      std::count_if(m_rootFiles.begin(), m_rootFiles.end(), [](const DIRFILEDEF& entry) { return entry.marked; }));
}

bool CQVDevice::UpdateImageLists(platform::Progress* progress) {
  ShowProgress(progress, g_UIText[qv::TextId::ReadingLanguageFiles]);
  if (!ReadDir(-1, false)) {
    CloseTransfer();
    return false;
  }
  // A language folder whose listing fails is left again: the next operation starts in the root.
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const std::u16string folder = RecorderFolderName(language);
    if (!MakeDir(folder) || !ChangeDir(folder)) {
      CloseTransfer();
      return false;
    }
    const bool listed = ReadDir(language, true) && AskListedImageSizes(*this, language);
    if (!ChangeDir(kParentFolder) || !listed) {
      CloseTransfer();
      return false;
    }
  }
  const int languages = std::min<int>(GetLanguageCountForVersion(m_intern, kEveryVersion), qv::kRecorderLanguages);
  for (int language = 0; language < languages; ++language) {
    QueueUserTiles(*this, language);
    QueueMissingImages(*this, language);
  }
  CloseTransfer();
  return true;
}

bool DoFileUpload(CQVDevice& device, platform::Progress* progress) {
  if (RefusesConnectedRecorder(device, progress)) return false;
  bool ok = DeleteMarked(device, progress);
  if (!device.MakeDir(qv::kUserDefinitionFolderName)) ok = false;
  ShowProgress(progress,
               std::u16string(g_UIText[qv::TextId::Loading]) + u" " + std::u16string(g_UIText[qv::TextId::Settings]));
  const bool indexFilesQueued = QueueIndexFiles(device);
  if (ok) ok = UploadLanguageQueues(device, progress);
  if (ok) ok = UploadQueue(device, kRootFolder, progress);
  device.CloseTransfer();
  const bool written = device.WriteParameters(progress);
  device.m_uploadBytes = QueuedBytes(device.m_uploadFiles);
  for (const auto& queue : device.m_langUploadFiles) device.m_uploadBytes += QueuedBytes(queue);
  return ok && written && indexFilesQueued;
}

bool CQVDevice::UpdateDevice(bool withFirmware, platform::Progress* progress) {
  m_refusedRecorder.reset();
  std::optional<CIntelHexImage> firmware;
  if (withFirmware && !(firmware = LoadFirmwareImage())) return false;
  const float version = GetVersion();
  // A recorder that gave no version says nothing about the layout: the copy keeps the one it
  // was read in, rather than being re-read as an old record and garbled.
  if (version != kNoVersion) {
    m_intern.m_version = version;
    m_intern.m_oldFormat = version < qv::kFirmwareNewLayout;
    if (m_intern.m_oldFormat) m_intern.Parse();
    CloseTransfer();
  }
  m_progressTotal = 1 + (firmware ? static_cast<int>(firmware->Size()) : 0) + CountMarkedFiles() + m_uploadBytes;
  m_progressDone = 0;
  bool ok = true;
  bool uploaded = false;
  if (version >= qv::kFirmwareUploadFirst) {
    QV_TRACE("DoFileUpload \n");
    uploaded = DoFileUpload(*this, progress);
    ok = uploaded;
  }
  if (firmware && !FlashFirmware(*firmware, progress)) return false;
  if (!uploaded) {
    QV_TRACE("DoFileUpload\n");
    ok = DoFileUpload(*this, progress);
  }
  if (m_restartNeeded || (version != kNoVersion && version < qv::kFirmwareNewLayout)) Restart();
  // A failed run leaves settings to write only where the program holds some; with none held, the
  // exit would ask to write what it cannot.
  if (ok || m_settingsRead) m_settingsChanged = !ok;
  return ok;
}
