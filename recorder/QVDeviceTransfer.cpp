// Copying single files between the recorder's current folder and the PC: reading in chunks
// over the framed channel, writing in blocks through the raw write session.
#include <fstream>

#include "base/AtomicFile.h"
#include "platform/Clock.h"
#include "recorder/QVDevice.h"

namespace {

constexpr std::uint8_t kReadMode = 1;  // open without a seek: the read starts at the beginning
constexpr std::uint32_t kWritePauseMs = 50;
constexpr std::size_t kWriteBlock = 1024;

}  // namespace

bool CQVDevice::ReadFile(std::u16string_view name, const std::filesystem::path& localPath) {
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
  return !local || local->Commit();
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

bool CQVDevice::WriteFile(const std::filesystem::path& localPath, std::u16string_view name, int size) {
  if (size == 0) return true;
  if (size < 0 || !ConnectIfNeeded()) return false;
  std::ifstream local(localPath, std::ios::binary);
  if (!local || !OpenFileForWrite(name)) return false;
  platform::Sleep(kWritePauseMs);
  const bool ok = SendFileBlocks(local, size);
  CloseFileForWrite(name);
  return ok;
}

// Whole blocks until the file ends or `size` bytes are out, whichever comes first.
bool CQVDevice::SendFileBlocks(std::ifstream& local, int size) {
  std::vector<std::uint8_t> block(kWriteBlock);
  for (long long sent = 0; sent < size;) {
    local.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    const auto count = static_cast<std::size_t>(local.gcount());
    if (count == 0) return !local.bad();
    if (!WriteFileBlock(std::span(block).first(count))) return false;
    sent += static_cast<long long>(count);
  }
  return true;
}
