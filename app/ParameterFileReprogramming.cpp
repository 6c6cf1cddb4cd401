// Re-programming from the recorder's parameter file: copy, take the record of the firmware's
// length, write it, then delete the file on the recorder.
#include "app/ParameterFileReprogramming.h"

#include <fstream>
#include <vector>

#include "base/Numbers.h"
#include "base/Utf16.h"
#include "recorder/QVDevice.h"

namespace qv {

namespace {

// The first `length` bytes of `file`; nothing when it holds fewer.
std::optional<std::vector<std::uint8_t>> ReadRecord(const std::filesystem::path& file, std::uint32_t length) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> record(length);
  if (!in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(length))) return std::nullopt;
  return record;
}

}  // namespace

std::filesystem::path ParameterFileCopyPath(const std::filesystem::path& root) {
  return WorkingFolder(root) / PathFromUtf16(CQVDevice::kParameterFile);
}

// The recorder's file goes only once its record is on the recorder: a record that is too short
// or does not parse, or a write that fails, leaves the file there for the next attempt.
ParameterFileResult ApplyParameterFile(CQVDevice& device, float version) {
  const std::filesystem::path copy = ParameterFileCopyPath();
  const bool copied = device.ReadFile(CQVDevice::kParameterFile, copy);
  device.CloseTransfer();
  if (!copied) return ParameterFileResult::kFailed;
  const auto record = ReadRecord(copy, CTMLItemParameters::RecordLength(version));
  if (!record || !device.TakeRecord(*record, version)) return ParameterFileResult::kUnusable;
  if (!device.WriteParameters(nullptr) || !RemoveParameterFile(device)) return ParameterFileResult::kFailed;
  return ParameterFileResult::kApplied;
}

bool RemoveParameterFile(CQVDevice& device) {
  const bool deleted = device.DeleteFile(CQVDevice::kParameterFile);
  device.CloseTransfer();
  return deleted;
}

std::u16string ReprogrammingReport(const CTMLItemParameters& parameters) {
  return u"Re-programming successfull!\n\nS/N:\t" + parameters.GetSerialNumber() + u"\nKalibData1:\t" +
         AsciiToUtf16(FormatInt(parameters.m_calibZ)) + u"\nKalibData2:\t" +
         AsciiToUtf16(FormatInt(parameters.m_sensitivityZ)) + u"\n";
}

}  // namespace qv
