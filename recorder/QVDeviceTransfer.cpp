// Copying single files between the recorder's current folder and the PC: reading in chunks
// over the framed channel, writing in blocks through the raw write session.
#include <fstream>

#include "base/AtomicFile.h"
#include "base/Numbers.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "recorder/QVDevice.h"
#include "recorder/RecorderName.h"
#include "recorder/RecorderPauses.h"

namespace {

constexpr std::uint8_t kReadMode = 1;  // open without a seek: the read starts at the beginning
constexpr std::size_t kWriteBlock = 1024;

}  // namespace

bool CQVDevice::ReadFile(std::u16string_view name, const std::filesystem::path& localPath) {
  std::uint32_t size = 0;
  return ReadFile(name, localPath, size);
}

bool CQVDevice::ReadFile(std::u16string_view name, const std::filesystem::path& localPath, std::uint32_t& size) {
  QV_TRACE("Read file=" + qv::TracedName(name) + "\n");
  if (CopyFileDown(name, localPath, size)) return true;
  QV_TRACE("Read file not successfull\n");
  return false;
}

bool CQVDevice::CopyFileDown(std::u16string_view name, const std::filesystem::path& localPath, std::uint32_t& copied) {
  const std::optional<std::uint32_t> size = GetFileSize(name);
  if (!size || *size > kMaxRecorderFileSize) return false;
  if (!ConnectIfNeeded()) return false;
  std::optional<qv::AtomicFile> local;
  if (!localPath.empty()) {
    local.emplace(localPath);
    if (!local->IsOpen()) return false;
  }
  if (!OpenFile(name, kReadMode)) {
    CloseTransfer();
    return false;
  }
  if (!ReadOpenFile(*size, local ? &*local : nullptr)) {
    CloseFile(name);
    CloseTransfer();
    return false;
  }
  CloseFile(name);
  if (local && !local->Commit()) return false;
  copied = *size;
  return true;
}

// Every chunk must bring exactly what was asked: a recorder that sends less than the size it
// gave ends the read as a failure.
bool CQVDevice::ReadOpenFile(std::uint32_t size, qv::AtomicFile* local) {
  std::vector<std::uint8_t> chunk;
  for (std::uint32_t received = 0; received < size; received += static_cast<std::uint32_t>(chunk.size())) {
    const std::uint32_t count = std::min(kMaxChunk, size - received);
    if (!ReadFileChunk(count, chunk) || chunk.size() != count) return false;
    if (local != nullptr && !local->Write(chunk)) return false;
  }
  return true;
}

// The trace names the local file by its bytes as they are.
bool CQVDevice::WriteFile(const std::filesystem::path& localPath, std::u16string_view name, int size) {
  QV_TRACE("Write file=" + qv::TracedName(name) + "\n");
  if (size == 0) return true;
  if (size < 0 || !ConnectIfNeeded()) return false;
  std::ifstream local(localPath, std::ios::binary);
  if (!local) {
    QV_TRACE("1 Write file not successfull src:" + localPath.string() + " dest:" + qv::TracedName(name) + "\n");
    return false;
  }
  if (!OpenFileForWrite(name)) {
    QV_TRACE("2 Write file not successfull src:" + localPath.string() + " dest:" + qv::TracedName(name) + "\n");
    return false;
  }
  platform::Sleep(qv::kWritePauseMs);
  long long sent = 0;
  const bool ok = SendFileBlocks(local, size, sent);
  if (!ok) {
    QV_TRACE("Write file not successfull src: " + localPath.string() + " dest:" + qv::TracedName(name) + ", " +
             qv::FormatInt(sent) + "/" + qv::FormatInt(size) + "\n");
  }
  CloseFileForWrite(name);
  return ok;
}

// Whole blocks until the file ends or `size` bytes are out, whichever comes first; `sent`
// counts the bytes the recorder took.
bool CQVDevice::SendFileBlocks(std::ifstream& local, int size, long long& sent) {
  std::vector<std::uint8_t> block(kWriteBlock);
  for (sent = 0; sent < size;) {
    local.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    const auto count = static_cast<std::size_t>(local.gcount());
    if (count == 0) return !local.bad();
    if (!WriteFileBlock(std::span(block).first(count))) return false;
    sent += static_cast<long long>(count);
  }
  return true;
}
