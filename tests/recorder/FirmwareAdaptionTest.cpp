// The adaption of the parameter copy to a recorder's firmware: the language list entries each
// firmware lacks, the display images queued for it, and queued entries that are kept.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "recorder/FirmwareAdaption.h"
#include "base/AtomicFile.h"
#include "base/FolderPaths.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/ImageDef.h"
#include "recorder/QVDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/RecorderRig.h"

namespace {

using Entry = std::array<std::uint8_t, 4>;
// Per language, the images queued in order.
using Queued = std::map<int, std::vector<int>>;

constexpr int kAdaptedImages[] = {0, 10, 17};
constexpr std::uint8_t kStartCount = 3;
// An entry the recorder does not use: no picture, no flags.
Entry Unused(std::size_t entry) { return {0, 0, 0, static_cast<std::uint8_t>(entry)}; }

// Entries 3 to 14 as the adaption writes them.
const std::map<int, Entry> kNewEntries = {
    {3, {156, 0x21, 0x20, 3}},   {4, {157, 0x21, 0x20, 4}},   {5, {160, 0x21, 0x20, 5}},
    {6, {177, 0x21, 0x20, 6}},   {7, {178, 0x21, 0x20, 7}},   {8, {179, 0x21, 0x20, 8}},
    {9, {180, 0x21, 0x20, 9}},   {10, {181, 0x21, 0x20, 10}}, {11, {182, 0x20, 0x21, 11}},
    {12, {183, 0x21, 0x20, 12}}, {13, {184, 0x20, 0x21, 13}}, {14, {185, 0x21, 0x20, 14}},
};

// A display image file of one pixel, told apart by image and language.
std::vector<std::uint8_t> ImageFile(int image, int language) {
  return {1, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, static_cast<std::uint8_t>(image * 15 + language), 0xF8};
}

Queued Every(std::vector<int> images) {
  Queued queued;
  for (int language = 0; language < qv::kRecorderLanguages; ++language) queued[language] = images;
  return queued;
}

class Adaption : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DataRoot = root.Path();
    for (int image : kAdaptedImages) {
      for (int language = 0; language < qv::kRecorderLanguages; ++language) {
        const std::u16string name = DeviceImageFileName(image, language);
        std::filesystem::create_directories(qv::LanguageImageFolder(language));
        ASSERT_TRUE(qv::SaveFileAtomic(qv::LanguageImageFolder(language) / std::filesystem::path(name),
                                       ImageFile(image, language)));
        ASSERT_TRUE(ReloadImage(device.m_intern.m_images[static_cast<std::size_t>(image)], language, name));
      }
    }
    ResetCopy();
  }
  // A parameter copy with three languages, and nothing queued.
  void ResetCopy() {
    ASSERT_TRUE(device.m_intern.SetDefaults());
    device.m_intern.m_languageCount = kStartCount;
    for (std::size_t entry = kStartCount; entry < device.m_intern.m_languages.size(); ++entry)
      device.m_intern.m_languages[entry] = Unused(entry);
    device.m_intern.Encode();
    device.m_langUploadFiles = {};
    device.m_uploadBytes = 0;
  }
  int ImageSize(int image) const { return device.m_intern.GetImageFileSize(image, 0); }
  void TearDown() override { g_DataRoot.clear(); }

  Queued QueuedImages() const {
    Queued queued;
    for (int language = 0; language < qv::kRecorderLanguages; ++language) {
      for (const UPLOADFILEDEF& entry : device.m_langUploadFiles[static_cast<std::size_t>(language)]) {
        for (int image : kAdaptedImages)
          if (entry.path == device.m_intern.GetImagePath(image, language)) queued[language].push_back(image);
      }
    }
    return queued;
  }

  qvtest::TempFolder root;
  qvtest::RecorderRig rig;
  CQVDevice device{rig.Library()};
};

TEST_F(Adaption, ByFirmwareVersion) {
  const struct {
    float version;
    int firstEntry;  // entries from here to 14 are written; 15: none
    Queued queued;
  } cases[] = {
      {1.00f, 15, {}},
      {1.05f, 3, [] { Queued q = Every({10, 0}); q[4] = {17, 10, 0}; return q; }()},
      {1.16f, 3, [] { Queued q = Every({10, 0}); q[4] = {17, 10, 0}; return q; }()},
      {1.17f, 11, Every({10, 0})},
      {1.26f, 12, Every({10, 0})},
      {1.27f, 13, {}},
      {1.28f, 13, {}},
      {1.30f, 14, {}},
      {1.31f, 15, {}},
  };
  for (const auto& c : cases) {
    ResetCopy();
    qv::AdaptToFirmware(device, c.version);
    const CQVInternStruct& intern = device.m_intern;
    for (int entry = kStartCount; entry < qv::kRecorderLanguages; ++entry) {
      const Entry expected = entry >= c.firstEntry ? kNewEntries.at(entry) : Unused(static_cast<std::size_t>(entry));
      EXPECT_EQ(intern.m_languages[static_cast<std::size_t>(entry)], expected) << c.version << " entry " << entry;
    }
    EXPECT_EQ(intern.m_languageCount, c.firstEntry < qv::kRecorderLanguages ? qv::kRecorderLanguages : kStartCount)
        << c.version;
    EXPECT_EQ(QueuedImages(), c.queued) << c.version;
    int bytes = 0;
    for (const auto& [language, images] : c.queued)
      for (int image : images) bytes += ImageSize(image);
    EXPECT_EQ(device.m_uploadBytes, bytes) << c.version;
    // The encoded record carries the new list, so that it reaches the recorder.
    CTMLItemParameters encoded;
    encoded.m_version = intern.m_version;
    ASSERT_TRUE(encoded.Decode(intern.Data())) << c.version;
    EXPECT_EQ(encoded.m_languages, intern.m_languages) << c.version;
    EXPECT_EQ(encoded.m_languageCount, intern.m_languageCount) << c.version;
  }
}

// A tile the image lists queued stays queued; an image queued again goes up once.
TEST_F(Adaption, KeepsWhatIsStillQueued) {
  const std::filesystem::path tile = qv::UserDefinitionFolder() / "USRDF161.USR";
  device.AddLanguageUploadFile(2, tile, 40);
  device.AddLanguageUploadFile(2, device.m_intern.GetImagePath(10, 2), 16);
  qv::AdaptToFirmware(device, 1.20f);
  const auto& queue = device.m_langUploadFiles[2];
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0].path, tile);
  EXPECT_EQ(queue[1].path, device.m_intern.GetImagePath(10, 2));
  EXPECT_EQ(queue[2].path, device.m_intern.GetImagePath(0, 2));
  EXPECT_EQ(device.m_uploadBytes, 40 + qv::kRecorderLanguages * (ImageSize(10) + ImageSize(0)));
}

}  // namespace
