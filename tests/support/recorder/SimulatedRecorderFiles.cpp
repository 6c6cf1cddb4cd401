// The simulated recorder's framed file-system commands and their replies: a completed command
// ends its text with '>' CR, a failed one with a two-letter code and CR.
#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Utf16.h"
#include "tests/support/recorder/SimulatedRecorder.h"

namespace qvtest {
namespace {

constexpr std::string_view kDone = ">\r";
constexpr std::string_view kNoSuchFile = "FN\r";
constexpr std::string_view kNoSuchFolder = "NE\r";
constexpr std::string_view kFolderExists = "CF\r";
constexpr std::string_view kNoOpenFile = "FI\r";
// Any command whose code and shape HandleFramedCommand does not match is answered with this code,
// including a known code in the wrong shape.
constexpr std::string_view kBadCommand = "BC\r";

}  // namespace

// The open file is looked up again by name in the current folder on each use, so after a change of
// folder or a delete, reads and seeks find nothing and answer "FI".
const SimulatedRecorder::Bytes* SimulatedRecorder::ReadFile() {
  if (m_readName.empty()) return nullptr;
  const auto& files = m_files.Current().files;
  const auto it = files.find(m_readName);
  return it == files.end() ? nullptr : &it->second;
}

void SimulatedRecorder::HandleFramedCommand(const Bytes& command) {
  const std::uint8_t code = command[0];
  // A named command is code, blank, name, CR: "\x02 FEDRESU\r" gives the name "FEDRESU".
  const bool named = command.size() >= 3 && command[1] == ' ' && command.back() == '\r';
  const std::string name = named ? std::string(command.begin() + 2, command.end() - 1) : std::string();
  std::uint32_t number = 0;
  // A numbered command is exactly seven bytes: code, blank, then a 32-bit big-endian number, so
  // 0x0B ' ' 00 00 01 00 asks for 256 bytes.
  const bool numbered = command.size() == 7 && command[1] == ' ' && qv::LoadU32BE(command, 2, number);
  const bool bare = command.size() == 2 && command[1] == '\r';
  // This is the key InjectFaultOn uses; a bare listing adds a blank and the current folder, which
  // gives "\x01 " in the root.
  m_request = std::string(1, static_cast<char>(code)) + (named ? " " + name : std::string());
  if (code == 0x01 && bare) m_request += " " + m_files.CurrentPath();

  // File mode is set in the answer's effect, so it is set only if the answer's fault lets the
  // request take effect.
  if (code == 0x16 && bare) return AnswerFramed(code, kDone, [this] { m_fileMode = true; });
  if (code == 0x01 && bare) return ReplyListing();
  if (code == 0x01 && named) return ReplyFileSize(name);
  if (code == 0x02 && named) return ReplyChangeDir(name);
  if (code == 0x06 && named) return ReplyMakeDir(name);
  if (code == 0x07 && named) return ReplyDelete(name);
  // Either code opens the file for reading, and both pass 0x0E as the answer's code.
  if ((code == 0x09 || code == 0x0E) && named) return ReplyOpen(name);
  if (code == 0x0A && named) return ReplyClose(name);
  if (code == 0x0B && numbered) return ReplyReadChunk(number);
  if (code == 0x28 && numbered) return ReplySeek(number);
  AnswerFramed(code, kBadCommand);
}

void SimulatedRecorder::ReplyListing() {
  std::string text;
  const SimulatedFileSystem::Folder& folder = m_files.Current();
  // Folders come first, each followed by " DIR", then files: a folder M0000000 and a file A.TXT
  // give "M0000000 DIR\rA.TXT\r>\r".
  for (const auto& [name, child] : folder.folders) text += name + " DIR\r";
  for (const auto& [name, content] : folder.files) text += name + "\r";
  text += kDone;
  AnswerFramed(0x01, text);
}

// CR, the name, a blank, the size as 32-bit little-endian, CR, '>', CR.
void SimulatedRecorder::ReplyFileSize(const std::string& name) {
  const auto& files = m_files.Current().files;
  const auto it = files.find(name);
  if (it == files.end()) return AnswerFramed(0x01, kNoSuchFile);
  qv::ByteWriter size;
  size.U32LE(static_cast<std::uint32_t>(it->second.size()));
  std::string text = "\r" + name + " ";
  // The size goes out as raw bytes and may hold CR or '>' itself: a 13-byte file gives 0D 00 00
  // 00.
  text.append(size.Data().begin(), size.Data().end());
  text += "\r";
  text += kDone;
  AnswerFramed(0x01, text);
}

void SimulatedRecorder::ReplyChangeDir(const std::string& name) {
  if (name == "..") {
    // In the root there is no folder above, so ".." fails with "NE".
    if (m_files.CurrentPath().empty()) return AnswerFramed(0x02, kNoSuchFolder);
    // The move happens only in the effect, so a fault that keeps the request from taking effect
    // leaves the current folder as it was.
    return AnswerFramed(0x02, kDone, [this] { m_files.Leave(); });
  }
  if (m_files.Current().folders.count(name) == 0) return AnswerFramed(0x02, kNoSuchFolder);
  AnswerFramed(0x02, kDone, [this, name] { m_files.Enter(name); });
}

void SimulatedRecorder::ReplyMakeDir(const std::string& name) {
  if (m_files.Current().folders.count(name) != 0) return AnswerFramed(0x06, kFolderExists);
  AnswerFramed(0x06, kDone, [this, name] {
    // The new folder is empty, and the log names it by its path from the root.
    m_files.Current().folders[name] = std::make_unique<SimulatedFileSystem::Folder>();
    Note("mkdir " + Here(name));
  });
}

void SimulatedRecorder::ReplyDelete(const std::string& name) {
  if (m_files.Current().files.count(name) == 0) return AnswerFramed(0x07, kNoSuchFile);
  AnswerFramed(0x07, kDone, [this, name] {
    m_files.Current().files.erase(name);
    Note("delete " + Here(name));
  });
}

void SimulatedRecorder::ReplyOpen(const std::string& name) {
  if (m_files.Current().files.count(name) == 0) return AnswerFramed(0x0E, kNoSuchFile);
  AnswerFramed(0x0E, kDone, [this, name] {
    // Opening replaces any file already open for reading and starts again at byte 0.
    m_readName = name;
    m_readPosition = 0;
  });
}

void SimulatedRecorder::ReplyClose(const std::string& name) {
  // Names are compared ignoring ASCII case, so "data.bin" closes "DATA.BIN".
  if (m_readName.empty() || qv::AsciiUpper(name) != qv::AsciiUpper(m_readName)) return AnswerFramed(0x0A, kNoOpenFile);
  AnswerFramed(0x0A, kDone, [this] { m_readName.clear(); });
}

void SimulatedRecorder::ReplyReadChunk(std::uint32_t count) {
  const Bytes* file = ReadFile();
  if (file == nullptr) return AnswerFramed(0x0B, kNoOpenFile);
  const std::size_t start = std::min(m_readPosition, file->size());
  // With a 10-byte file at position 8, a request for 5 bytes sends bytes 8 and 9 and moves to 10;
  // the next read sends only ">\r".
  const std::size_t length = std::min<std::size_t>(count, file->size() - start);
  std::string text(file->begin() + static_cast<std::ptrdiff_t>(start),
                   file->begin() + static_cast<std::ptrdiff_t>(start + length));
  text += kDone;
  AnswerFramed(0x0B, text, [this, length] { m_readPosition += length; });
}

void SimulatedRecorder::ReplySeek(std::uint32_t position) {
  const Bytes* file = ReadFile();
  // Seeking exactly to the end is allowed; one byte past it fails like having no open file.
  if (file == nullptr || position > file->size()) return AnswerFramed(0x28, kNoOpenFile);
  AnswerFramed(0x28, kDone, [this, position] { m_readPosition = position; });
}

}  // namespace qvtest
