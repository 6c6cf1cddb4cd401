// Re-programming from the recorder's parameter file: copy, delete on the recorder, take the
// record of the firmware's length, write it.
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

bool ApplyParameterFile(CQVDevice& device, float version) {
  const std::filesystem::path copy = ParameterFileCopyPath();
  // The recorder's file goes only once it is here whole.
  if (!device.ReadFile(CQVDevice::kParameterFile, copy)) {
    device.CloseTransfer();
    return false;
  }
  const bool deleted = device.DeleteFile(CQVDevice::kParameterFile);
  // A recorder that stays in file mode fails the write below, which says so.
  device.CloseTransfer();
  if (!deleted) return false;
  const auto record = ReadRecord(copy, CTMLItemParameters::RecordLength(version));
  return record && device.TakeRecord(*record, version) && device.WriteParameters(nullptr);
}

std::u16string ReprogrammingReport(const CTMLItemParameters& parameters) {
  return u"Re-programming successfull!\n\nS/N:\t" + parameters.GetSerialNumber() + u"\nKalibData1:\t" +
         AsciiToUtf16(FormatInt(parameters.m_calibZ)) + u"\nKalibData2:\t" +
         AsciiToUtf16(FormatInt(parameters.m_sensitivityZ)) + u"\n";
}

}  // namespace qv
