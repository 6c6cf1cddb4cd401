// Copying single files between the recorder's current folder and the PC: reading in chunks
// over the framed channel, writing in blocks through the raw write session.
#include <algorithm>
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

namespace {

// The bytes that go up for `size`: whole blocks until `size` is reached, as far as the file
// holds them. Nothing when the file cannot be read or holds fewer than `size` bytes, or when
// `size` is beyond any file of the recorder.
std::optional<std::vector<std::uint8_t>> BlocksToSend(const std::filesystem::path& localPath, int size) {
  if (size <= 0 || static_cast<std::uint32_t>(size) > CQVDevice::kMaxRecorderFileSize) return std::nullopt;
  std::ifstream local(localPath, std::ios::binary);
  if (!local) return std::nullopt;
  const std::size_t blocks = (static_cast<std::size_t>(size) + kWriteBlock - 1) / kWriteBlock;
  std::vector<std::uint8_t> bytes(blocks * kWriteBlock);
  local.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (local.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(local.gcount()));
  if (bytes.size() < static_cast<std::size_t>(size)) return std::nullopt;
  return bytes;
}

}  // namespace

// The trace names the local file by its bytes as they are. A local file shorter than `size`
// is refused before the recorder's file is touched: the recorder would keep the cut-off copy
// in place of its own. The recorder has the file only once it took the close.
bool CQVDevice::WriteFile(const std::filesystem::path& localPath, std::u16string_view name, int size) {
  QV_TRACE("Write file=" + qv::TracedName(name) + "\n");
  if (size == 0) return true;
  if (size < 0 || !ConnectIfNeeded()) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = BlocksToSend(localPath, size);
  if (!bytes) {
    QV_TRACE("1 Write file not successfull src:" + localPath.string() + " dest:" + qv::TracedName(name) + "\n");
    return false;
  }
  if (!OpenFileForWrite(name)) {
    QV_TRACE("2 Write file not successfull src:" + localPath.string() + " dest:" + qv::TracedName(name) + "\n");
    return false;
  }
  platform::Sleep(qv::kWritePauseMs);
  long long sent = 0;
  const bool sentWhole = SendFileBlocks(*bytes, size, sent);
  if (!sentWhole) {
    QV_TRACE("Write file not successfull src: " + localPath.string() + " dest:" + qv::TracedName(name) + ", " +
             qv::FormatInt(sent) + "/" + qv::FormatInt(size) + "\n");
  }
  const bool closed = CloseFileForWrite(name);
  return sentWhole && closed;
}

// Whole blocks until `size` bytes are out; `sent` counts the bytes the recorder took.
bool CQVDevice::SendFileBlocks(std::span<const std::uint8_t> bytes, int size, long long& sent) {
  for (sent = 0; sent < size;) {
    const std::span<const std::uint8_t> rest = bytes.subspan(static_cast<std::size_t>(sent));
    const std::span<const std::uint8_t> block = rest.first(std::min(kWriteBlock, rest.size()));
    if (!WriteFileBlock(block)) return false;
    sent += static_cast<long long>(block.size());
  }
  return true;
}
