// The recorder's file-system commands over the framed channel, its listings, and the raw
// write session ('O', 'f', 'F') that leaves the framed channel aside.
#include <algorithm>
#include <utility>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "recorder/QVDevice.h"
#include "recorder/RecorderName.h"
#include "recorder/RecorderPauses.h"

namespace {

constexpr std::uint8_t kListOrSize = 0x01;
constexpr std::uint8_t kChangeDir = 0x02;
constexpr std::uint8_t kMakeDir = 0x06;
constexpr std::uint8_t kDelete = 0x07;
constexpr std::uint8_t kOpenAndSeek = 0x09;
constexpr std::uint8_t kOpen = 0x0E;
constexpr std::uint8_t kClose = 0x0A;
constexpr std::uint8_t kReadChunk = 0x0B;
constexpr std::uint8_t kSeek = 0x28;

constexpr std::uint32_t kFileTimeoutMs = 4000;
constexpr std::uint32_t kFolderTimeoutMs = 5000;
constexpr std::uint32_t kListingBlockTimeoutMs = 1000;
constexpr std::uint32_t kRawReplyTimeoutMs = 1000;
constexpr std::uint32_t kWriteBlockTimeoutMs = 6000;
constexpr std::size_t kMaxWriteBlock = 1024;
// A listing line longer than any 8.3 name is refused anyway; this bounds what we keep of it.
constexpr std::size_t kMaxListingLine = 64;
// A listing that runs on past this is not the recorder's small file system.
constexpr std::size_t kMaxListingBytes = 65536;

std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool Contains(const std::u16string& text, std::u16string_view part) { return text.find(part) != std::u16string::npos; }

std::u16string WithoutDirTag(std::u16string line) {
  for (std::size_t at = line.find(u" DIR"); at != std::u16string::npos; at = line.find(u" DIR")) line.erase(at, 4);
  return line;
}

// The lines of a listing, one byte at a time, and its end: '>' and then a CR.
class ListingText {
 public:
  // A line that this byte completes; empty lines are not handed out.
  std::optional<std::u16string> Take(std::uint8_t b) {
    if (b != '\r' && b != '>' && m_line.size() < kMaxListingLine) m_line.push_back(b);
    if (b == '>') m_endSeen = true;
    if (b == '\r' && m_endSeen) m_endComplete = true;
    if (b != '\r' || m_line.empty()) return std::nullopt;
    return std::exchange(m_line, std::u16string());
  }
  bool Ended() const { return m_endSeen && m_endComplete; }

 private:
  std::u16string m_line;
  bool m_endSeen = false;
  bool m_endComplete = false;
};

// The reply: CR, NAME, blank, the size as 32-bit little-endian, CR, '>', CR.
std::optional<std::uint32_t> SizeFromReply(std::span<const std::uint8_t> text) {
  std::uint32_t size = 0;
  if (text.size() < 9 || text[0] != '\r' || text[text.size() - 8] != ' ' || !qv::LoadU32LE(text, text.size() - 7, size))
    return std::nullopt;
  return size;
}

}  // namespace

DEVREPLY CQVDevice::NamedCommand(std::uint8_t command, const std::string& name, int lines, int minimum,
                                 std::uint32_t timeoutMs, Reply& reply) {
  std::string payload{static_cast<char>(command), ' '};
  payload += name;
  payload += '\r';
  if (SendCommand(AsBytes(payload)) != static_cast<int>(payload.size())) return DEVREPLY_NONE;
  return ReadReply(reply.count, reply.buffer, lines, minimum, timeoutMs);
}

// Command, blank, the number as 32-bit big-endian, CR.
DEVREPLY CQVDevice::NumberCommand(std::uint8_t command, std::uint32_t number, int minimum, Reply& reply) {
  qv::ByteWriter payload;
  payload.U8(command);
  payload.U8(' ');
  payload.U32BE(number);
  payload.U8('\r');
  if (SendCommand(payload.Data()) != static_cast<int>(payload.Size())) return DEVREPLY_NONE;
  return ReadReply(reply.count, reply.buffer, 1, minimum, kFileTimeoutMs);
}

std::vector<DIRFILEDEF>* CQVDevice::ListingTarget(int language, bool folderMode) {
  if (!folderMode) return &m_rootFiles;
  if (language == -1) return &m_dirFiles;
  if (language < 0 || language >= qv::kRecorderLanguages) return nullptr;
  return &m_langDirFiles[static_cast<std::size_t>(language)];
}

void CQVDevice::FileListingLine(const std::u16string& line, std::vector<DIRFILEDEF>& target, bool folderMode) {
  const bool isDir = Contains(line, u" DIR");
  if (folderMode && isDir) return;
  const std::u16string name = isDir ? WithoutDirTag(line) : line;
  if (!qv::IsPlainRecorderName(name)) {
    m_refusedNames.push_back(line);
    return;
  }
  if (folderMode) {
    target.push_back({name, false, false});
  } else if (isDir) {
    m_rootDirs.push_back({name, false, false});
  } else if (Contains(name, u".TML")) {
    m_rootMeasFiles.push_back({name, false, false});
  } else {
    // Every plain file in the root but the index files is there to be removed.
    m_rootFiles.push_back({name, name.compare(0, 5, u"INDEX") != 0, false});
  }
}

bool CQVDevice::ReadDir(int language, bool folderMode) {
  return ListInto(ListingTarget(language, folderMode), folderMode);
}

bool CQVDevice::ListUserFolder() { return ListInto(&m_userFolderFiles, true); }

bool CQVDevice::ListInto(std::vector<DIRFILEDEF>* target, bool folderMode) {
  QV_TRACE("Read current  Dir\n");
  if (target != nullptr && ReadListing(*target, folderMode)) return true;
  QV_TRACE("Read Dir not successfull\n");
  return false;
}

bool CQVDevice::ReadListing(std::vector<DIRFILEDEF>& target, bool folderMode) {
  target.clear();
  m_listingEnded = false;
  if (!folderMode) {
    m_rootMeasFiles.clear();
    m_rootDirs.clear();
  }
  m_refusedNames.clear();
  const std::uint8_t command[] = {kListOrSize, '\r'};
  if (SendCommand(command) != static_cast<int>(sizeof command)) return false;

  ListingText text;
  std::size_t total = 0;
  bool answered = false;
  // Blocks that stop coming, or anything but a block, end the listing; what may still come of a
  // listing that broke off is discarded before the next request.
  while (!text.Ended()) {
    std::array<std::uint8_t, 2> head{};
    const int headBytes = Read(head, kListingBlockTimeoutMs);
    if (headBytes < 2 || head[0] != 'a') {
      if (headBytes > 0) DiscardBeforeNextRequest();
      break;
    }
    answered = true;
    std::vector<std::uint8_t> block(head[1]);
    total += block.size();
    if (Read(block, kListingBlockTimeoutMs) < static_cast<int>(block.size()) || total > kMaxListingBytes) {
      DiscardBeforeNextRequest();
      CloseTransfer();
      return false;
    }
    for (std::uint8_t b : block)
      if (const std::optional<std::u16string> line = text.Take(b)) FileListingLine(*line, target, folderMode);
  }
  m_listingEnded = text.Ended();
  // Not a single block: the recorder did not answer, which says nothing about the folder. A
  // bridge that went away cut the listing short rather than ended it.
  if (answered && IsOpen()) return true;
  CloseTransfer();
  return false;
}

std::optional<std::uint32_t> CQVDevice::GetFileSize(std::u16string_view name) {
  QV_TRACE("Get file size=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  Reply reply;
  std::optional<std::uint32_t> size;
  const int minimum = bytes ? static_cast<int>(bytes->size()) + 9 : 0;
  if (bytes && NamedCommand(kListOrSize, *bytes, 3, minimum, kFileTimeoutMs, reply) == DEVREPLY_DONE)
    size = SizeFromReply(std::span(reply.buffer).first(reply.count));
  if (!size) {
    QV_TRACE("File size not successfull\n");
    return std::nullopt;
  }
  QV_TRACE("file size=" + qv::FormatInt(*size) + "\n");
  return size;
}

// A refused change leaves the recorder where it was. One whose answer was lost or garbled may
// have been made: the recorder is brought back to its root, where a change to the parent was
// to lead anyway, and a change into a folder has failed.
bool CQVDevice::ChangeDir(std::u16string_view name) {
  QV_TRACE("Change Dir=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name, true);
  Reply reply;
  const DEVREPLY r = bytes ? NamedCommand(kChangeDir, *bytes, 1, 2, kFolderTimeoutMs, reply) : DEVREPLY_NONE;
  if (r == DEVREPLY_DONE) {
    platform::Sleep(qv::kChangeDirPauseMs);
    return true;
  }
  QV_TRACE("Change Dir not successfull\n");
  bool inRoot = false;
  if (bytes && !IsErrorCode(r)) {
    m_folderUnknown = true;
    inRoot = ReturnToRoot();
  }
  CloseTransfer();
  return inRoot && name == kParentFolder;
}

// The recorder's folders lie one level below its root: ".." either leaves one or is refused in
// the root, and either way the recorder is in its root afterwards.
bool CQVDevice::ReturnToRoot() {
  // The change below is itself what finds the root, so the folder check lets it through.
  m_folderUnknown = false;
  Reply reply;
  const DEVREPLY r = NamedCommand(kChangeDir, "..", 1, 2, kFolderTimeoutMs, reply);
  if (r == DEVREPLY_DONE) platform::Sleep(qv::kChangeDirPauseMs);
  m_folderUnknown = r != DEVREPLY_DONE && !IsErrorCode(r);
  return !m_folderUnknown;
}

// A folder the last root listing showed is not made again; "CF" means it is there already.
bool CQVDevice::MakeDir(std::u16string_view name) {
  QV_TRACE("Make Dir=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  const std::u16string upper = qv::AsciiUpper(name);
  const auto listed = [&upper](const DIRFILEDEF& dir) { return dir.name == upper; };
  if (bytes && std::any_of(m_rootDirs.begin(), m_rootDirs.end(), listed)) {
    QV_TRACE("Already existing\n");
    return true;
  }
  Reply reply;
  const DEVREPLY r = bytes ? NamedCommand(kMakeDir, *bytes, 1, 2, kFolderTimeoutMs, reply) : DEVREPLY_NONE;
  if (r != DEVREPLY_DONE && r != DEVREPLY_CF) {
    QV_TRACE("Make Dir not successfull\n");
    return false;
  }
  platform::Sleep(qv::kMakeDirPauseMs);
  return true;
}

// "FN" CR: the file is not there, which is what a deletion wants.
bool CQVDevice::DeleteFile(std::u16string_view name) {
  QV_TRACE("Delete file=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  Reply reply;
  const DEVREPLY r = bytes ? NamedCommand(kDelete, *bytes, 1, 2, kFileTimeoutMs, reply) : DEVREPLY_NONE;
  if (r == DEVREPLY_DONE || (reply.count > 2 && reply.buffer[0] == 'F' && reply.buffer[1] == 'N' && reply.buffer[2] == '\r'))
    return true;
  QV_TRACE("Delete file not successfull\n");
  return false;
}

bool CQVDevice::OpenFile(std::u16string_view name, std::uint8_t mode) {
  QV_TRACE("Open File=" + qv::TracedName(name) + " for=" + qv::FormatInt(mode) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  Reply reply;
  const bool opened = bytes &&
                      NamedCommand(mode != 0 ? kOpen : kOpenAndSeek, *bytes, 1, 2, kFileTimeoutMs, reply) == DEVREPLY_DONE &&
                      (mode != 0 || SeekStart());
  if (!opened) QV_TRACE("Open file not successfull\n");
  return opened;
}

bool CQVDevice::CloseFile(std::u16string_view name) {
  QV_TRACE("Close File=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  Reply reply;
  const bool closed = bytes && NamedCommand(kClose, *bytes, 1, 2, kFileTimeoutMs, reply) == DEVREPLY_DONE;
  if (!closed) QV_TRACE("Close file not successfull\n");
  return closed;
}

bool CQVDevice::SeekStart() {
  QV_TRACE("seek to=0\n");
  Reply reply;
  if (NumberCommand(kSeek, 0, 2, reply) == DEVREPLY_DONE) return true;
  QV_TRACE("Seek to not successfull\n");
  return false;
}

// The data are the reply text without its closing '>' CR; more than was asked for is refused.
bool CQVDevice::ReadFileChunk(std::uint32_t count, std::vector<std::uint8_t>& data) {
  if (count == 0 || count > kMaxChunk) return false;
  Reply reply;
  if (NumberCommand(kReadChunk, count, static_cast<int>(count) + 2, reply) != DEVREPLY_DONE) return false;
  const std::size_t length = std::size_t{reply.count} - 2;
  if (length > count) return false;
  data.assign(reply.buffer.begin(), reply.buffer.begin() + static_cast<std::ptrdiff_t>(length));
  return true;
}

bool CQVDevice::CloseTransfer() {
  QV_TRACE("Close Transfer\n");
  if (!ConnectIfNeeded()) return false;
  m_awake = false;
  const std::uint8_t leave[] = {'x'};
  return Write(leave) == 1;
}

bool CQVDevice::RawReply(std::uint8_t expected, std::uint32_t timeoutMs) {
  std::array<std::uint8_t, 2> reply{};
  return Read(reply, timeoutMs) == 2 && reply[0] == expected && reply[1] == 0;
}

// 'x' leaves the framed channel without touching m_awake; 'O' and the name follow unterminated.
bool CQVDevice::OpenFileForWrite(std::u16string_view name) {
  QV_TRACE("Open File=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  bool opened = false;
  // The deletion first brings back a recorder whose folder is not known; one still not known
  // gets no file.
  if (bytes) {
    DeleteFile(name);
  }
  if (bytes && !m_folderUnknown) {
    const std::uint8_t leave[] = {'x'};
    const std::string request = "O" + *bytes;
    opened = ConnectIfNeeded() && Write(leave) == 1 && Write(AsBytes(request)) == static_cast<int>(request.size()) &&
             RawReply('O', kRawReplyTimeoutMs);
  }
  if (!opened) QV_TRACE("Open file not successfull\n");
  return opened;
}

// 'f', the length as 16-bit big-endian, the data, in one write; answered 'f', 0.
bool CQVDevice::WriteFileBlock(std::span<const std::uint8_t> block) {
  if (block.empty() || block.size() > kMaxWriteBlock) return false;
  qv::ByteWriter request;
  request.U8('f');
  request.U16BE(static_cast<std::uint16_t>(block.size()));
  request.Bytes(block);
  if (Write(request.Data()) != static_cast<int>(request.Size())) return false;
  platform::Sleep(qv::kWritePauseMs);
  return RawReply('f', kWriteBlockTimeoutMs);
}

bool CQVDevice::CloseFileForWrite(std::u16string_view name) {
  QV_TRACE("Close File=" + qv::TracedName(name) + "\n");
  const std::optional<std::string> bytes = qv::RecorderNameBytes(name);
  bool closed = false;
  if (bytes && ConnectIfNeeded()) {
    platform::Sleep(qv::kWritePauseMs);
    const std::string request = "F" + *bytes;
    closed = Write(AsBytes(request)) == static_cast<int>(request.size()) && RawReply('F', kRawReplyTimeoutMs);
  }
  if (!closed) QV_TRACE("Close file not successfull\n");
  return closed;
}
