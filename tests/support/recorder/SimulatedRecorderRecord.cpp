// The simulated recorder's parameter record exchange: 'p' sends the record, 'g' prepares a
// read-back, 'w' chunks are staged and 'e' commits them.
#include <algorithm>

#include "base/ByteReader.h"
#include "base/Numbers.h"
#include "tests/support/recorder/SimulatedRecorder.h"

namespace qvtest {

std::size_t SimulatedRecorder::RecordLengthForVersion() const {
  const std::optional<float> version = qv::ParseLeadingFloat(firmwareVersion);
  return version && *version >= 1.27f ? kRecordLength : kBaseRecordLength;
}

void SimulatedRecorder::ReplyRecordRead() {
  Bytes reply{'p'};
  Bytes record = parameterRecord;
  record.resize(RecordLengthForVersion());
  reply.insert(reply.end(), record.begin(), record.end());
  AnswerRaw('p', std::move(reply));
}

// 'w', the offset as 16-bit little-endian, the length, then that many record bytes. Offsets
// from 1045 on address the extension, which starts at record byte 1041.
std::size_t SimulatedRecorder::HandleRecordChunk(std::span<const std::uint8_t> in) {
  std::uint16_t offset = 0;
  if (in.size() < 4 || !qv::LoadU16LE(in, 1, offset)) return 0;
  const std::size_t length = in[3];
  if (in.size() < length + 4) return 0;
  m_recordChunks.emplace_back(offset, length);
  const std::size_t start = offset >= kExtensionOffset ? offset - (kExtensionOffset - kBaseRecordLength) : offset;
  if (start + length > kRecordLength) return length + 4;  // out of the record: no answer
  AnswerRaw('w', {'w'}, [this, start, data = Bytes(in.begin() + 4, in.begin() + 4 + static_cast<std::ptrdiff_t>(length))] {
    if (!m_stagedRecord) {
      m_stagedRecord = parameterRecord;
      m_stagedRecord->resize(kRecordLength);
    }
    std::copy(data.begin(), data.end(), m_stagedRecord->begin() + static_cast<std::ptrdiff_t>(start));
  });
  return length + 4;
}

void SimulatedRecorder::ReplyRecordCommit() {
  AnswerRaw('e', {'e'}, [this] {
    if (m_stagedRecord) parameterRecord = std::move(*m_stagedRecord);
    m_stagedRecord.reset();
    ++m_recordCommits;
    Note("parameters");
  });
}

}  // namespace qvtest
