// The adaption table: which language list entries and display images each firmware lacks.
#include "recorder/FirmwareAdaption.h"

#include <cstdint>

#include "base/FolderPaths.h"
#include "recorder/QVDevice.h"

namespace {

// The one firmware that keeps its language list and images as they are.
constexpr float kUnadaptedFirmware = 1.00f;

// One language list entry that firmware up to and including `lastVersion` lacks: the image
// number of the language's picture and the recorder's two flag bytes.
struct LanguageEntryStep {
  float lastVersion;
  std::uint8_t entry;
  std::uint8_t image;
  std::uint8_t flag1;
  std::uint8_t flag2;
};

constexpr LanguageEntryStep kLanguageEntrySteps[] = {
    {1.16f, 3, 156, 0x21, 0x20},  {1.16f, 4, 157, 0x21, 0x20},  {1.16f, 5, 160, 0x21, 0x20},
    {1.16f, 6, 177, 0x21, 0x20},  {1.16f, 7, 178, 0x21, 0x20},  {1.16f, 8, 179, 0x21, 0x20},
    {1.16f, 9, 180, 0x21, 0x20},  {1.16f, 10, 181, 0x21, 0x20}, {1.20f, 11, 182, 0x20, 0x21},
    {1.26f, 12, 183, 0x21, 0x20}, {1.28f, 13, 184, 0x20, 0x21}, {1.30f, 14, 185, 0x21, 0x20},
};

// Firmware up to 1.16 lacks image 17 of language 4; firmware before 1.27 lacks images 10 and 0
// of every language.
constexpr float kLastWithoutImage17 = 1.16f;
constexpr int kImage17Language = 4;
constexpr float kFirstWithImages10And0 = 1.27f;

// An image the program has no local file for is not queued: there is nothing to send.
void QueueImage(CQVDevice& device, int image, int language) {
  const std::filesystem::path path = device.m_intern.GetImagePath(image, language);
  if (!path.empty()) device.AddLanguageUploadFile(language, path, device.m_intern.GetImageFileSize(image, language));
}

}  // namespace

namespace qv {

void AdaptToFirmware(CQVDevice& device, float version) {
  if (version == kUnadaptedFirmware) return;
  CQVInternStruct& intern = device.m_intern;
  bool written = false;
  for (const LanguageEntryStep& step : kLanguageEntrySteps) {
    if (version > step.lastVersion) continue;
    intern.m_languages[step.entry] = {step.image, step.flag1, step.flag2, step.entry};
    intern.m_languageCount = static_cast<std::uint8_t>(step.entry + 1);
    written = true;
  }
  // The thresholds and the encoded record follow the fields, however many entries changed.
  if (written) intern.ComputeThresholds(false);
  if (version <= kLastWithoutImage17) QueueImage(device, 17, kImage17Language);
  if (version < kFirstWithImages10And0) {
    for (int language = 0; language < kRecorderLanguages; ++language) {
      QueueImage(device, 10, language);
      QueueImage(device, 0, language);
    }
  }
}

}  // namespace qv
