// The parameter record exchange: reading the record into the parameter copy, writing it back
// in chunks, committing and reading it back to verify, each with the user-definition folder.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/StagedFolder.h"
#include "base/UITextTable.h"
#include "platform/Clock.h"
#include "recorder/QVDevice.h"
#include "recorder/RecorderPauses.h"

namespace {

constexpr std::uint32_t kReplyTimeoutMs = 1000;
constexpr std::uint32_t kPrepareReadBackTimeoutMs = 5000;
constexpr std::uint32_t kCommitTimeoutMs = 10000;
constexpr std::size_t kMaxRecordChunk = 245;
constexpr std::size_t kChunkHeader = 5;  // 'w', offset, length and the first record byte
// The recorder takes the extension (record bytes from 1041 on) under this offset.
constexpr std::uint16_t kExtensionWireOffset = 1045;

// `record` read as the parameter block of a recorder of firmware `version`.
bool DecodeRecord(std::span<const std::uint8_t> record, float version, CTMLItemParameters& block) {
  block.m_version = version;
  block.m_oldFormat = version < qv::kFirmwareNewLayout;
  return block.Decode(record);
}

}  // namespace

// The settings held stay as they were: a failed exchange says nothing about them.
bool CQVDevice::RecordFailed() {
  Close();
  return false;
}

bool CQVDevice::EchoExchange(std::uint8_t command, std::uint32_t timeoutMs) {
  const std::uint8_t request[] = {command};
  std::array<std::uint8_t, 1> reply{};
  return Exchange(request, reply, timeoutMs) && reply[0] == command;
}

bool CQVDevice::ReadRecord(std::span<std::uint8_t> record) {
  return EchoExchange('p', kReplyTimeoutMs) && Read(record, kReplyTimeoutMs) == static_cast<int>(record.size());
}

// A record that brings no user files: another recorder's must not get the user files of the one
// held before, which the local user-definition folder holds and the next write would send.
bool CQVDevice::TakeRecord(std::span<const std::uint8_t> record, float version) {
  const std::u16string heldBefore = m_recorderSerial;
  if (!AdoptRecord(record, version)) return false;
  if (m_recorderSerial != heldBefore) qv::RemoveFilesIn(qv::UserDefinitionFolder());
  return true;
}

// The record is decoded on the side first: a record that does not parse changes nothing.
bool CQVDevice::AdoptRecord(std::span<const std::uint8_t> record, float version) {
  CTMLItemParameters probe;
  if (!DecodeRecord(record, version, probe)) return false;
  m_intern.m_version = version;
  m_intern.m_oldFormat = probe.m_oldFormat;
  if (!m_intern.SetData(record) || !m_intern.Parse()) return false;
  HoldRecorder(m_intern.GetSerialNumber());
  return true;
}

// The rides listed and marked for another recorder are not this one's.
void CQVDevice::HoldRecorder(const std::u16string& serial) {
  if (serial == m_recorderSerial) return;
  m_recorderSerial = serial;
  m_copiedFiles.clear();
  UpdateMarkedForDeletion();
}

CQVDevice::ConnectedRecorder CQVDevice::IdentifyConnectedRecorder() {
  const float version = GetVersion();
  if (version == kNoVersion) return {RecorderMatch::kSilent, {}};
  std::vector<std::uint8_t> record(CTMLItemParameters::RecordLength(version));
  if (!ReadRecord(record)) {
    // Bytes of the record may still come: they must not be taken for the next answer.
    Close();
    return {RecorderMatch::kUnreadable, {}};
  }
  CTMLItemParameters probe;
  if (!DecodeRecord(record, version, probe)) return {RecorderMatch::kUnreadable, {}};
  std::u16string serial = probe.GetSerialNumber();
  const RecorderMatch match = HoldsRecorder() && serial == m_recorderSerial ? RecorderMatch::kHeld : RecorderMatch::kOther;
  return {match, std::move(serial)};
}

bool CQVDevice::ReadParameters(platform::Progress* progress) {
  if (!ConnectIfNeeded()) return RecordFailed();
  if (progress != nullptr) progress->SetText(g_UIText[qv::TextId::ReadingParameters]);
  SetDateTime(LocalNow());
  GetVersion();
  const float version = m_firmwareVersion;
  std::vector<std::uint8_t> record(CTMLItemParameters::RecordLength(version));
  CTMLItemParameters probe;
  if (!ReadRecord(record) || !DecodeRecord(record, version, probe)) return RecordFailed();
  qv::StagedFolder userFiles(qv::UserDefinitionFolder());
  const bool copied = CopyUserFolderInto(userFiles, progress);
  CloseTransfer();
  // Only a read that came to its end replaces what the program holds: the record, the user
  // files and the limit-set file among them, and the tiles taken from them.
  if (!copied || !userFiles.Commit() || !AdoptRecord(record, version)) return false;
  ReloadUserTiles();
  m_intern.ReadLimitSetFile();
  m_settingsRead = true;
  m_settingsChanged = false;
  return true;
}

bool CQVDevice::ReadBackParameters(RecordBuffer& buffer) {
  if (!ConnectIfNeeded()) return RecordFailed();
  GetVersion();
  const std::span<std::uint8_t> record = std::span(buffer).first(CTMLItemParameters::RecordLength(m_firmwareVersion));
  if (!EchoExchange('g', kPrepareReadBackTimeoutMs) || !ReadRecord(record)) return RecordFailed();
  m_settingsRead = true;
  m_settingsChanged = false;
  return true;
}

// 'w', the offset as 16-bit little-endian, the length and the first byte, then the rest.
bool CQVDevice::WriteRecordChunk(std::span<const std::uint8_t> bytes, std::uint16_t wireOffset) {
  qv::ByteWriter head;
  head.U8('w');
  head.U16LE(wireOffset);
  head.U8(static_cast<std::uint8_t>(bytes.size()));
  head.U8(bytes[0]);
  const std::span<const std::uint8_t> rest = bytes.subspan(1);
  std::array<std::uint8_t, 1> reply{};
  const bool ok = Write(head.Data()) == static_cast<int>(kChunkHeader) &&
                  (rest.empty() || Write(rest) == static_cast<int>(rest.size())) &&
                  Read(reply, kReplyTimeoutMs) == 1 && reply[0] == 'w';
  if (!ok) Close();
  return ok;
}

// A failed write of 'e' itself leaves the bridge open; a missing or wrong answer closes it.
bool CQVDevice::Commit() {
  const std::uint8_t request[] = {'e'};
  if (Write(request) != 1) return false;
  std::array<std::uint8_t, 1> reply{};
  if (Read(reply, kCommitTimeoutMs) == 1 && reply[0] == 'e') return true;
  Close();
  return false;
}

// The base record in chunks of up to 245 bytes, then the extension when the copy holds one: a
// record of 1041 bytes has no extension to send, and the recorder keeps its own.
bool CQVDevice::SendRecord() {
  const std::span<const std::uint8_t> record = std::as_const(m_intern).Data();
  if (record.size() < CTMLItemParameters::kBaseLength) return false;
  for (std::size_t offset = 0; offset < CTMLItemParameters::kBaseLength; offset += kMaxRecordChunk) {
    const std::size_t count = std::min(kMaxRecordChunk, CTMLItemParameters::kBaseLength - offset);
    if (!WriteRecordChunk(record.subspan(offset, count), static_cast<std::uint16_t>(offset))) return false;
  }
  if (record.size() >= CTMLItemParameters::kFullLength &&
      !WriteRecordChunk(record.subspan(CTMLItemParameters::kBaseLength,
                                       CTMLItemParameters::kFullLength - CTMLItemParameters::kBaseLength),
                        kExtensionWireOffset))
    return false;
  return Commit();
}

bool CQVDevice::WriteParameters(platform::Progress* progress) {
  if (!ConnectIfNeeded()) return false;
  if (progress != nullptr) progress->SetText(g_UIText[qv::TextId::WritingParameters]);
  SetDateTime(LocalNow());
  if (!m_intern.m_valid && !m_intern.SetDefaults()) return false;
  GetVersion();
  if (!SendRecord()) return false;
  // The read-back clears the changed flag, but the copy is only on the recorder once every
  // step below succeeded.
  const bool changed = m_settingsChanged;
  RecordBuffer readBack{};
  const bool verified = ReadBackParameters(readBack) && m_intern.CompareBlock(readBack, m_firmwareVersion);
  m_settingsChanged = changed;
  if (!verified) return false;
  // Without a fresh limit-set file the recorder would get names and limits of another record.
  if (!m_intern.WriteLimitSetFile(false)) return false;
  platform::Sleep(qv::kAfterCommitPauseMs);
  if (!WriteUserFiles(progress)) {
    CloseTransfer();
    return false;
  }
  CloseTransfer();
  m_settingsChanged = false;
  return true;
}
