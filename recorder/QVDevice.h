// The recorder object: everything the recorder speaks over the transport, and the state that
// the recorder operations share (listings, upload queues, firmware version, flags the pages test).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/FolderPaths.h"
#include "measdata/FirmwareVersions.h"
#include "measdata/TMLDateTime.h"
#include "platform/Progress.h"
#include "recorder/DevReply.h"
#include "recorder/DirFileDef.h"
#include "recorder/HIDDevice.h"
#include "recorder/IntelHexImage.h"
#include "recorder/QVInternStruct.h"
#include "recorder/TouchCalibration.h"

namespace qv {
class AtomicFile;
class StagedFolder;
}

class CQVDevice : public CHIDDevice {
 public:
  // Versions and voltages compare as 32-bit floats, as the recorder reports them.
  static constexpr float kNoVersion = qv::kNoVersion;  // no answer: no version or voltage known
  static constexpr float kMinBatteryVolts = 4.4f;      // lowest voltage for reading or writing settings
  static constexpr char16_t kMeasurementFolder[] = u"M0000000";  // the recorder's measurements
  static constexpr char16_t kParameterFile[] = u"PARAMETR.TMR";   // a record to re-program it from
  static constexpr char16_t kParentFolder[] = u"..";              // up from a folder of the root
  static constexpr std::uint32_t kMaxChunk = 243;                 // data bytes of one read chunk
  // Nothing the recorder holds comes near this; a larger size is not believed.
  static constexpr std::uint32_t kMaxRecorderFileSize = 16u << 20;
  using RecordBuffer = std::array<std::uint8_t, CTMLItemParameters::kFullLength>;

  explicit CQVDevice(platform::HidUartLibrary& library) : CHIDDevice(library) {}
  ~CQVDevice() override = default;

  // Finds, opens and configures the recorder's bridge; forgets the firmware version.
  bool Connect();

  // One-byte commands; each connects when needed.
  float GetVersion();
  float GetBatteryVoltage();
  bool SetDateTime(const TMLDateTime& dateTime);
  bool Restart();

  // Framed channel: 'u', payload length, payload; each frame acknowledged before the next.
  // A non-negative result is the number of payload bytes sent, else a DEVERROR.
  int SendCommand(std::span<const std::uint8_t> payload);
  bool WakeUp();
  // Reads an acknowledgement, or reply blocks ('a', count, text) until `lines` CRs and
  // `minimum` bytes have come.
  DEVREPLY ReadReply(std::uint8_t& count, ReplyBuffer& buffer, int lines, int minimum, std::uint32_t timeoutMs);
  // The code a reply text ends with; flushes the bridge so that stray bytes cannot follow.
  DEVREPLY MapReplyCode(const ReplyBuffer& buffer, std::uint8_t count);

  // File-system commands in the recorder's current folder. Names go out in upper case and
  // must be plain 8.3 names.
  bool ReadDir(int language, bool folderMode);
  // Nothing when the query failed: a size of 0 is an empty file.
  std::optional<std::uint32_t> GetFileSize(std::u16string_view name);
  bool ChangeDir(std::u16string_view name);
  bool MakeDir(std::u16string_view name);
  bool DeleteFile(std::u16string_view name);
  bool OpenFile(std::u16string_view name, std::uint8_t mode);
  bool CloseFile(std::u16string_view name);
  bool SeekStart();
  // The next `count` bytes (1-243) of the open file.
  bool ReadFileChunk(std::uint32_t count, std::vector<std::uint8_t>& data);
  // Leaves file-system mode.
  bool CloseTransfer();
  // The raw write session: open, blocks of up to 1024 bytes, close.
  bool OpenFileForWrite(std::u16string_view name);
  bool WriteFileBlock(std::span<const std::uint8_t> block);
  bool CloseFileForWrite(std::u16string_view name);

  // File transfer in the current folder. A file read lands under a temporary name beside
  // `localPath` and takes its place only once every byte came; an empty path reads without
  // storing. A size of 0 sends nothing.
  bool ReadFile(std::u16string_view name, const std::filesystem::path& localPath);
  // As above, and `size` is the recorder's size of the file copied.
  bool ReadFile(std::u16string_view name, const std::filesystem::path& localPath, std::uint32_t& size);
  bool WriteFile(const std::filesystem::path& localPath, std::u16string_view name, int size);

  // Folder jobs. Each goes back to the folder it started in.
  bool ReadMeasurements(const std::filesystem::path& localFolder, std::u16string_view recorderFolder,
                        platform::Progress* progress);
  // The local user folder takes the recorder's files only once all of them came.
  bool ReadUserFiles(platform::Progress* progress);
  bool WriteUserFiles(platform::Progress* progress);
  bool DeleteMarkedFiles(std::u16string_view recorderFolder);
  // Whether the root holds "PARAMETR.TMR"; nothing when the root could not be listed.
  std::optional<bool> HasParameterFile();

  // The parameter record: read with the user-definition folder into m_intern and the local
  // user folder, both left as they were unless the whole read came through; written in chunks,
  // committed and verified, with the user-definition folder.
  bool ReadParameters(platform::Progress* progress);
  bool WriteParameters(platform::Progress* progress);
  bool ReadBackParameters(RecordBuffer& buffer);
  // Takes `record` as the parameter copy of a recorder of firmware `version`; a record that
  // does not parse changes nothing. A record of another recorder than the one held drops the
  // held recorder's listing and marks, and the local user files.
  bool TakeRecord(std::span<const std::uint8_t> record, float version);

  // How the connected recorder stands to the one whose record the copy holds, told apart by the
  // serial number in their records.
  enum class RecorderMatch {
    kHeld,        // its record carries the held serial number
    kOther,       // its record carries another one, or nothing is held
    kSilent,      // it gives no firmware version, so nothing tells it apart
    kUnreadable,  // its record could not be read
  };
  struct ConnectedRecorder {
    RecorderMatch match;
    std::u16string serial;  // of the connected recorder's record, when it was read
  };
  // Reads the connected recorder's record without taking it.
  ConnectedRecorder IdentifyConnectedRecorder();
  // The recorder the last update run sent nothing to, as it was told apart from the one held.
  std::optional<ConnectedRecorder> m_refusedRecorder;
  // A recorder's record was taken in this run.
  bool HoldsRecorder() const { return !m_recorderSerial.empty(); }
  const std::u16string& HeldSerial() const { return m_recorderSerial; }

  // Marks entry `index` of m_copiedFiles for deletion at the next write; false when there is no
  // such entry.
  bool MarkForDeletion(std::size_t index);

  // The update run: marked deletions, index files, queued images and tiles, the user-definition
  // folder and the parameter record, with `withFirmware` the firmware this build carries, and a
  // restart when needed. A missing or damaged firmware image ends the run before the recorder is
  // touched. Uploads leave the queues only once sent.
  bool UpdateDevice(bool withFirmware, platform::Progress* progress);
  // Lists the root and every language folder (made when missing), asks the size of each image
  // listed, and queues the user-set tiles and the images that the recorder lacks or holds at
  // another size than the program sends.
  bool UpdateImageLists(platform::Progress* progress);
  // Queue a file for the root or for a language folder (0-14); a path already queued is kept
  // once, with the newer size. The root queue takes no empty path and no size 0.
  bool AddUploadFile(const std::filesystem::path& path, int size);
  bool AddLanguageUploadFile(int language, const std::filesystem::path& path, int size);
  // Empties the root queue, the fifteen language queues and their byte total.
  void ClearUploadQueues();
  int CountMarkedFiles() const;

  // Flashing through the bootloader: restart, catch the bootloader with '+', enter it with '~',
  // commands '1' and '2', the image line by line, '4'. The bridge is closed at the end.
  bool FlashFirmware(const CIntelHexImage& image, platform::Progress* progress);
  bool EnterBootloader();
  // `expected` 0: no answer is read.
  bool SendBootloaderCommand(std::uint8_t command, std::uint8_t expected);
  // One line, sent again while the bootloader asks for it with '*', at most 10 times and never
  // after 1000 ms from the first send.
  bool SendHexLine(std::span<const std::uint8_t> line);

  // Touchscreen calibration: the user touches three targets, the map is solved and checked on a
  // fourth and its six coefficients are sent. Once 'c' was answered, every path ends with 'q'.
  static constexpr qv::TouchPoint kNoTouch{-1, -1};
  bool CalibrateTouchscreen();
  bool TouchStart();
  bool TouchSendTarget(std::uint8_t x, std::uint8_t y);
  // The raw point touched, or kNoTouch when none came within 20 s.
  qv::TouchPoint TouchReadPoint();
  bool TouchWriteCoefficients(const qv::TouchCoefficientBytes& coefficients);
  bool TouchStop();

  CQVInternStruct m_intern;
  std::vector<DIRFILEDEF> m_copiedFiles;
  // Rides the last ReadMeasurements copied, of the m_dirFiles it listed: m_copiedFiles also keeps
  // the marked rides that read did not copy again.
  std::size_t m_ridesCopied = 0;
  float m_firmwareVersion = kNoVersion;
  int m_uploadBytes = 0;
  std::vector<UPLOADFILEDEF> m_uploadFiles;
  std::vector<DIRFILEDEF> m_rootFiles;
  std::vector<DIRFILEDEF> m_rootDirs;
  std::vector<DIRFILEDEF> m_rootMeasFiles;
  std::vector<DIRFILEDEF> m_dirFiles;
  std::array<std::vector<DIRFILEDEF>, qv::kRecorderLanguages> m_langDirFiles;
  std::array<std::vector<UPLOADFILEDEF>, qv::kRecorderLanguages> m_langUploadFiles;
  // Files of the last listing of the user-definition folder: kept apart from the root lists,
  // which describe the root for the update run.
  std::vector<DIRFILEDEF> m_userFolderFiles;
  bool m_awake = false;
  int m_progressTotal = 1;
  int m_progressDone = 0;
  bool m_settingsRead = false;
  bool m_settingsChanged = false;
  bool m_restartNeeded = false;
  // Some entry of m_copiedFiles is marked and not yet deleted.
  bool m_markedForDeletion = false;
  // Lines of the last listing that were not plain 8.3 names, as received: left out of the
  // lists, kept here for the caller to report.
  std::vector<std::u16string> m_refusedNames;
  // Local files of the last user-definition upload that were not sent: their names are not
  // plain 8.3 names, or they are not plain files.
  std::vector<std::filesystem::path> m_skippedLocalFiles;

 protected:
  // The bridge is open, or Connect opened it.
  bool ConnectIfNeeded() { return IsOpen() || Connect(); }
  // Writes the whole request and reads a reply that fills `reply` within `timeoutMs`.
  bool Exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply, std::uint32_t timeoutMs);
  // The local date and time, for setting the recorder's clock.
  static TMLDateTime LocalNow();

 private:
  struct Reply {
    std::uint8_t count = 0;
    ReplyBuffer buffer{};
  };
  DEVREPLY ReadAcknowledge(std::uint32_t timeoutMs);
  // A folder change whose answer was lost or garbled may or may not have been made: until the
  // recorder is back in its root for certain, no command may act on a folder.
  bool m_folderUnknown = false;
  // Brings the recorder back to its root; false while its folder is still not known.
  bool ReturnToRoot();
  // Reads the bytes of a refused block so that they cannot follow, then flushes.
  void DiscardBlock(std::uint8_t size);
  // Sends command, blank, NAME, CR and reads the reply; DEVREPLY_NONE when it could not be sent.
  DEVREPLY NamedCommand(std::uint8_t command, const std::string& name, int lines, int minimum, std::uint32_t timeoutMs,
                        Reply& reply);
  DEVREPLY NumberCommand(std::uint8_t command, std::uint32_t number, int minimum, Reply& reply);
  // The files of the current folder, which is the user-definition folder, into m_userFolderFiles.
  bool ListUserFolder();
  // A null target is a failure.
  bool ListInto(std::vector<DIRFILEDEF>* target, bool folderMode);
  bool ReadListing(std::vector<DIRFILEDEF>& target, bool folderMode);
  std::vector<DIRFILEDEF>* ListingTarget(int language, bool folderMode);
  void FileListingLine(const std::u16string& line, std::vector<DIRFILEDEF>& target, bool folderMode);
  bool RawReply(std::uint8_t expected, std::uint32_t timeoutMs);
  bool CopyFileDown(std::u16string_view name, const std::filesystem::path& localPath, std::uint32_t& copied);
  // The last listing came to its end mark: only such a listing shows that a file is not there.
  bool m_listingEnded = false;
  // Deletes one marked ride if the recorder still holds it as it was copied; `listed` is the
  // listing of its folder.
  bool DeleteMarkedFile(DIRFILEDEF& entry, const std::vector<DIRFILEDEF>& listed);
  void UpdateMarkedForDeletion();
  void HoldRecorder(const std::u16string& serial);
  // Streams the open recorder file into `local` (may be null) in chunks.
  bool ReadOpenFile(std::uint32_t size, qv::AtomicFile* local);
  bool SendFileBlocks(std::span<const std::uint8_t> bytes, int size, long long& sent);
  // Copies the recorder's user-definition folder into `staged` and goes back to the root.
  bool CopyUserFolderInto(const qv::StagedFolder& staged, platform::Progress* progress);
  bool CopyUserFilesDown(const std::filesystem::path& folder);
  // The tiles of the last listing of the user-definition folder, taken from its local copy into
  // the display images.
  void ReloadUserTiles();
  // TakeRecord without touching the local user files.
  bool AdoptRecord(std::span<const std::uint8_t> record, float version);
  bool SendUserFiles(const std::filesystem::path& folder);
  // A one-byte request answered by the same byte within `timeoutMs`.
  bool EchoExchange(std::uint8_t command, std::uint32_t timeoutMs);
  bool Commit();
  bool ReadRecord(std::span<std::uint8_t> record);
  bool WriteRecordChunk(std::span<const std::uint8_t> bytes, std::uint16_t wireOffset);
  bool SendRecord();
  // Closes the bridge after a failed record exchange.
  bool RecordFailed();
  bool WriteByte(std::uint8_t byte);
  // The next byte, read one at a time until `limitMs` after `since` (pausing `emptyPauseMs`
  // after each empty read); nothing once the time is up or the bridge is gone.
  std::optional<std::uint8_t> NextByte(std::uint32_t since, std::uint32_t limitMs, std::uint32_t emptyPauseMs = 0);
  bool CatchBootloader();

  // The steps between 'c' and 'q'; true when the coefficients were taken.
  bool CalibrateInTouchMode();
  qv::TouchPoint TouchAt(qv::TouchPoint target);

  // The serial number of the recorder whose record the copy holds, and whose rides
  // m_copiedFiles lists; empty until a record was taken.
  std::u16string m_recorderSerial;
};

// The file work of an update run, in the recorder's root: marked measurements and root files
// deleted, the user-definition folder made, index files rewritten where needed, the language
// queues and the root queue uploaded, then the parameter record and user-definition folder.
bool DoFileUpload(CQVDevice& device, platform::Progress* progress);
