// Update runs against the simulated recorder: the image lists, the order of deletions,
// uploads, flash and restart by firmware version, index files, the queues after a failure and
// the retry that completes them, and the firmware image that is missing or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "recorder/DeviceImages.h"
#include "recorder/QVDevice.h"
#include "tests/recorder/ScopedDataRoot.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/ScriptedResources.h"
#include "tests/support/TraceLog.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/IntelHexBuilder.h"
#include "tests/support/recorder/ProgressLog.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Direction;
using qvtest::Fault;
using Strings = std::vector<std::string>;

constexpr int kImages[] = {0, 1, 161, 162};  // the display images of these tests, in every language
const std::string kUserFile = "write FEDRESU/SWGLEAR.DAT 48707";

// A display image file of two pixels of one colour: 16 bytes.
Bytes ImageFile(int image, int language) {
  return {2, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, static_cast<std::uint8_t>(image * 15 + language), 0xF8};
}

std::string Folder(int language) { return qv::LanguageCode(language); }

// The recorder's name of image `image` in `language`.
std::string RecorderName(int image, int language) {
  return qv::AsciiUpper(qv::Utf16ToAscii(DeviceImageFileName(image, language)));
}

std::string IndexName(int language) { return qv::AsciiUpper(qv::IndexFileName(language)); }

Strings Concat(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The folders a run changed into and out of, from the framed commands on the wire.
Strings FolderChanges(const qvtest::SimulatedLine& line) {
  Strings names;
  for (const Bytes& write : line.Writes(Direction::ToRecorder)) {
    if (write.size() < 5 || write[0] != 'u' || write[2] != 0x02 || write[3] != ' ') continue;
    names.emplace_back(write.begin() + 4, write.end() - 1);
  }
  return names;
}

class UpdateRun : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    std::filesystem::create_directories(qv::UserDefinitionFolder());
    HoldOwnRecord(device, rig);
    for (int image : kImages) {
      for (int language = 0; language < qv::kRecorderLanguages; ++language) {
        const std::u16string name = DeviceImageFileName(image, language);
        ASSERT_TRUE(qv::SaveFileAtomic(root.LanguageFolder(language) / std::filesystem::path(name),
                                       ImageFile(image, language)));
      }
    }
    LoadImages(device.m_intern);
    PutImagesOn(Files());
  }
  // The program holds the settings of the recorder it updates, as after a read: the copy's
  // factory record, which the recorder holds too.
  static void HoldOwnRecord(CQVDevice& device, qvtest::RecorderRig& rig) {
    const auto data = std::as_const(device.m_intern).Data();
    rig.recorder.parameterRecord.assign(data.begin(), data.end());
    ASSERT_TRUE(device.TakeRecord(rig.recorder.parameterRecord, 1.42f));
    device.m_settingsRead = true;
  }
  // The display images of the tests in the parameter copy, loaded from the data root.
  static void LoadImages(CQVInternStruct& intern) {
    intern.m_imageVersions.assign(kImageVersionRows.begin(), kImageVersionRows.end());
    intern.m_imagesInUse = kDeviceImageCount;
    for (int image : kImages)
      for (int language = 0; language < qv::kRecorderLanguages; ++language)
        ASSERT_TRUE(ReloadImage(intern.m_images[static_cast<std::size_t>(image)], language,
                                DeviceImageFileName(image, language)));
  }
  // The recorder already holds every image in every language folder.
  static void PutImagesOn(qvtest::SimulatedFileSystem& files) {
    for (int image : kImages)
      for (int language = 0; language < qv::kRecorderLanguages; ++language)
        files.AddFile(Folder(language) + "/" + RecorderName(image, language), ImageFile(image, language));
  }
  qvtest::SimulatedFileSystem& Files() { return rig.recorder.Files(); }
  void RemoveFromRecorder(int image, int language) {
    Files().Enter(Folder(language));
    Files().Current().files.erase(RecorderName(image, language));
    Files().ToRoot();
  }
  void UseFirmwareImage(const qvtest::IntelHexBuilder& builder) { resources.Set(326, "FLASHFILE", builder.Bytes()); }
  // The recorder's file equals the local one.
  void ExpectOnRecorder(const std::string& recorderPath, const std::filesystem::path& local) {
    const Bytes* file = Files().File(recorderPath);
    ASSERT_NE(file, nullptr) << recorderPath;
    EXPECT_EQ(*file, qv::ReadWholeFile(local, 1 << 20)) << recorderPath;
  }
  std::filesystem::path LocalIndex(int language) const {
    return qv::LanguageImageFolder(language) / qv::IndexFileName(language);
  }
  std::size_t QueuedFiles() const {
    std::size_t count = device.m_uploadFiles.size();
    for (const auto& queue : device.m_langUploadFiles) count += queue.size();
    return count;
  }

  qvtest::ScopedDataRoot root;
  qvtest::RecorderRig rig;
  CQVDevice device{rig.Library()};
  qvtest::ScriptedPrompt prompt;
  qvtest::ScriptedResources resources;
  qvtest::ProgressLog progress;
};

TEST_F(UpdateRun, TheImageListsQueueWhatEachLanguageFolderLacks) {
  RemoveFromRecorder(1, 3);
  RemoveFromRecorder(0, 14);
  Files().AddFolder("003/SUB");
  ASSERT_TRUE(device.UpdateImageLists(&progress));
  EXPECT_EQ(progress.texts, std::vector<std::u16string>{u"Lese Sprachdateien"});
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const auto& queue = device.m_langUploadFiles[static_cast<std::size_t>(language)];
    const int missing = language == 3 ? 1 : language == 14 ? 0 : -1;
    if (missing < 0) {
      EXPECT_TRUE(queue.empty()) << language;
      continue;
    }
    ASSERT_EQ(queue.size(), 1u) << language;
    EXPECT_EQ(queue[0].path, device.m_intern.GetImagePath(missing, language));
    EXPECT_EQ(queue[0].size, 16);
  }
  EXPECT_EQ(device.m_uploadBytes, 32);
  EXPECT_TRUE(device.m_restartNeeded);
  EXPECT_FALSE(rig.recorder.FileMode());
  EXPECT_EQ(Files().CurrentPath(), "");
  EXPECT_TRUE(rig.recorder.Events().empty()) << "every language folder was there";
}

// An upload that broke off leaves the recorder's file short or empty: an image held at another
// size than the program sends is queued as if it were missing, and so is one whose size the
// recorder does not tell. Each size is asked in the image's folder, once for every image listed.
TEST_F(UpdateRun, TheImageListsQueueAnImageHeldAtAnotherSize) {
  struct Case {
    const char* name;
    std::optional<Bytes> held;       // what folder 000 holds as image 1, when not as it is sent
    std::optional<Fault> sizeFault;  // on the recorder's answer to the size query of image 1
    bool queued;
  };
  const Bytes sent = ImageFile(1, 0);
  Bytes longer = sent;
  longer.resize(20, 0x11);
  const Case cases[] = {
      {"held as sent", std::nullopt, std::nullopt, false},
      {"empty", Bytes{}, std::nullopt, true},
      {"cut short", Bytes(sent.begin(), sent.begin() + 10), std::nullopt, true},
      {"longer", longer, std::nullopt, true},
      {"its size not told", std::nullopt, Fault::ReplyText("NE\r"), true},
  };
  for (const Case& c : cases) {
    qvtest::RecorderRig caseRig;
    caseRig.recorder.Files().AddStandardLayout();
    PutImagesOn(caseRig.recorder.Files());
    if (c.held) caseRig.recorder.Files().AddFile("000/" + RecorderName(1, 0), *c.held);
    const std::string sizeQuery = "\x01 " + RecorderName(1, 0);
    if (c.sizeFault) caseRig.recorder.InjectFaultOn(sizeQuery, {*c.sizeFault});
    CQVDevice caseDevice{caseRig.Library()};
    LoadImages(caseDevice.m_intern);
    ASSERT_TRUE(caseDevice.UpdateImageLists(nullptr)) << c.name;
    EXPECT_EQ(caseRig.recorder.PendingFaultsOn(sizeQuery), 0u) << c.name;
    for (int language = 0; language < qv::kRecorderLanguages; ++language) {
      const auto& queue = caseDevice.m_langUploadFiles[static_cast<std::size_t>(language)];
      if (language != 0 || !c.queued) {
        EXPECT_TRUE(queue.empty()) << c.name << " " << language;
        continue;
      }
      ASSERT_EQ(queue.size(), 1u) << c.name;
      EXPECT_EQ(queue[0].path, caseDevice.m_intern.GetImagePath(1, 0)) << c.name;
      EXPECT_EQ(queue[0].size, 16) << c.name;
    }
    EXPECT_EQ(caseDevice.m_restartNeeded, c.queued) << c.name;
    std::size_t sizeQueries = 0;
    for (const Bytes& write : caseRig.line.Writes(Direction::ToRecorder))
      if (write.size() > 4 && write[0] == 'u' && write[2] == 0x01 && write[3] == ' ') ++sizeQueries;
    EXPECT_EQ(sizeQueries, std::size(kImages) * qv::kRecorderLanguages) << c.name;
  }
}

// A recorder that goes away while a size is asked ends the listing as a failure.
TEST_F(UpdateRun, TheImageListsFailWhenTheRecorderGoesAwayWhileASizeIsAsked) {
  rig.recorder.InjectFaultOn("\x01 " + RecorderName(1, 0), {Fault::Disconnect()});
  EXPECT_FALSE(device.UpdateImageLists(nullptr));
}

TEST_F(UpdateRun, TheImageListsMakeMissingLanguageFolders) {
  Files().Current().folders.erase("012");
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  EXPECT_EQ(rig.recorder.Events(), Strings{"mkdir 012"});
  EXPECT_EQ(device.m_langUploadFiles[12].size(), std::size(kImages)) << "all of its images";
}

// Sets 161 and 162 whose tiles are still to be sent for language 0 are queued for folder 000
// even where the recorder holds a tile of that name. Their flags are cleared once the tiles
// went up, not when they are queued.
TEST_F(UpdateRun, FlaggedUserTilesAreQueuedAndTheirFlagsClearedOnceSent) {
  CQVInternStruct& intern = device.m_intern;
  intern.m_limitSetCount = 8;
  intern.m_limitSets[6].number = 161;
  intern.m_limitSets[7].number = 162;
  intern.m_limitSets[6].tileFlags[0] = 1;
  intern.m_limitSets[7].tileFlags[0] = 1;
  intern.m_limitSets[7].tileFlags[5] = 1;
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  ASSERT_EQ(device.m_langUploadFiles[0].size(), 2u);
  EXPECT_EQ(device.m_langUploadFiles[0][0].path, intern.GetImagePath(161, 0));
  EXPECT_EQ(device.m_langUploadFiles[0][1].path, intern.GetImagePath(162, 0));
  EXPECT_EQ(device.m_langUploadFiles[5].size(), 1u);
  EXPECT_EQ(QueuedFiles(), 3u);
  EXPECT_EQ(intern.m_limitSets[6].tileFlags[0], 1);
  EXPECT_EQ(intern.m_limitSets[7].tileFlags[0], 1);
  EXPECT_EQ(intern.m_limitSets[7].tileFlags[5], 1);
  EXPECT_TRUE(device.m_restartNeeded);

  ASSERT_TRUE(device.UpdateDevice(false, nullptr));
  EXPECT_EQ(intern.m_limitSets[6].tileFlags[0], 0);
  EXPECT_EQ(intern.m_limitSets[7].tileFlags[0], 0);
  EXPECT_EQ(intern.m_limitSets[7].tileFlags[5], 0);
  for (const auto& [image, language] : {std::pair{161, 0}, std::pair{162, 0}, std::pair{162, 5}})
    ExpectOnRecorder(Folder(language) + "/" + RecorderName(image, language), intern.GetImagePath(image, language));
}

// A tile that did not go up whole, because its local file was emptied after it was queued or
// because the recorder refused the close, fails the run and stays queued and flagged; the
// recorder keeps the tile it had. The next run sends it and clears the flag.
TEST_F(UpdateRun, ATileThatDidNotGoUpWholeStaysQueuedAndFlaggedUntilItIsSent) {
  const std::string onRecorder = Folder(3) + "/" + RecorderName(161, 3);
  const std::string indexFile = IndexName(3);
  struct Case {
    const char* what;
    bool emptied;  // else the close is refused
    Strings events;
  };
  const Case cases[] = {
      {"the local file emptied", true, {"parameters", kUserFile, "restart"}},
      {"the close refused", false, {"delete " + onRecorder, "parameters", kUserFile, "restart"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::RecorderRig caseRig;
    caseRig.recorder.firmwareVersion = "1.20";  // from 1.28 on a failed upload runs a second time
    CQVDevice caseDevice{caseRig.Library()};
    HoldOwnRecord(caseDevice, caseRig);
    LoadImages(caseDevice.m_intern);
    PutImagesOn(caseRig.recorder.Files());
    CQVInternStruct& intern = caseDevice.m_intern;
    intern.m_limitSetCount = 7;
    intern.m_limitSets[6].number = 161;
    intern.m_limitSets[6].tileFlags[3] = 1;
    ASSERT_TRUE(caseDevice.UpdateImageLists(nullptr));
    const std::filesystem::path local = intern.GetImagePath(161, 3);
    const Bytes whole = ImageFile(161, 3);
    if (c.emptied) {
      ASSERT_TRUE(qv::SaveFileAtomic(local, Bytes{}));
    } else {
      caseRig.recorder.refusedCloses.insert(RecorderName(161, 3));
    }

    EXPECT_FALSE(caseDevice.UpdateDevice(false, nullptr));
    EXPECT_EQ(caseRig.recorder.Events(), c.events);
    ASSERT_EQ(caseDevice.m_langUploadFiles[3].size(), 1u);
    EXPECT_EQ(caseDevice.m_langUploadFiles[3][0].path, local);
    EXPECT_EQ(intern.m_limitSets[6].tileFlags[3], 1);
    EXPECT_TRUE(caseDevice.m_settingsChanged);
    if (c.emptied) {
      EXPECT_EQ(*caseRig.recorder.Files().File(onRecorder), whole);
    }

    ASSERT_TRUE(qv::SaveFileAtomic(local, whole));
    caseRig.recorder.refusedCloses.clear();
    ASSERT_TRUE(caseDevice.UpdateDevice(false, nullptr));
    EXPECT_EQ(*caseRig.recorder.Files().File(onRecorder), whole);
    EXPECT_EQ(intern.m_limitSets[6].tileFlags[3], 0);
    EXPECT_TRUE(caseDevice.m_langUploadFiles[3].empty());
    EXPECT_TRUE(caseDevice.m_uploadFiles.empty());
    EXPECT_FALSE(caseDevice.m_settingsChanged);
  }
}

TEST_F(UpdateRun, QueuesKeepEachPathOnceAndTheRootQueueNoEmptyEntry) {
  const std::filesystem::path a = root.Path() / "a", b = root.Path() / "b";
  device.AddUploadFile(a, 100);
  device.AddUploadFile(b, 20);
  device.AddUploadFile(a, 50);
  device.AddUploadFile({}, 10);
  device.AddUploadFile(b / "c", 0);
  device.AddLanguageUploadFile(4, a, 7);
  device.AddLanguageUploadFile(4, a, 7);
  EXPECT_FALSE(device.AddLanguageUploadFile(15, a, 7));
  ASSERT_EQ(device.m_uploadFiles.size(), 2u);
  EXPECT_EQ(device.m_uploadFiles[0].path, a);
  EXPECT_EQ(device.m_uploadFiles[0].size, 50);
  EXPECT_EQ(device.m_langUploadFiles[4].size(), 1u);
  EXPECT_EQ(device.m_uploadBytes, 50 + 20 + 7);
}

// Firmware 1.30, nothing marked, every index file whole, nothing queued.
TEST_F(UpdateRun, ARunWithNothingToDoVisitsEachLanguageFolderAndWritesTheSettings) {
  rig.recorder.firmwareVersion = "1.30";
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  rig.line.ClearTranscript();
  device.m_settingsChanged = true;

  ASSERT_TRUE(device.UpdateDevice(false, &progress));
  EXPECT_EQ(rig.recorder.Events(), (Strings{"parameters", kUserFile}));
  Strings changes;
  for (int language = 0; language < qv::kRecorderLanguages; ++language)
    changes.insert(changes.end(), {Folder(language), ".."});
  changes.insert(changes.end(), {"FEDRESU", ".."});
  EXPECT_EQ(FolderChanges(rig.line), changes);
  EXPECT_EQ(rig.recorder.Restarts(), 0);
  EXPECT_FALSE(device.m_restartNeeded);
  EXPECT_FALSE(device.m_settingsChanged);
  EXPECT_EQ(progress.texts, (std::vector<std::u16string>{u"Lade Einstellungen", u"Schreibe Parameter",
                                                         u"Schreibe Benutzereinstellungen"}));
  EXPECT_EQ(prompt.Asked().size(), 0u);
}

// An index file of an older image count is rewritten and the recorder restarted.
TEST_F(UpdateRun, AnIndexFileOf2960BytesIsRewrittenAndTheRecorderRestarted) {
  rig.recorder.firmwareVersion = "1.30";
  Files().AddFile(IndexName(5), Bytes(2960, 0));
  ASSERT_TRUE(device.UpdateImageLists(nullptr));

  ASSERT_TRUE(device.UpdateDevice(false, nullptr));
  EXPECT_EQ(rig.recorder.Events(),
            (Strings{"delete INDEX.005", "write INDEX.005 2976", "parameters", kUserFile, "restart"}));
  ExpectOnRecorder(IndexName(5), LocalIndex(5));
  EXPECT_EQ(Files().File(IndexName(5))->size(), 2976u);
  EXPECT_TRUE(device.m_restartNeeded);
  EXPECT_TRUE(device.m_uploadFiles.empty());
}

// Stray files in the root are deleted; images queued for language 3 go into folder 003, and
// INDEX.003 is rewritten although the recorder's copy has the right size.
TEST_F(UpdateRun, AQueueForLanguage3UploadsItsImagesAndRewritesINDEX003) {
  rig.recorder.firmwareVersion = "1.30";
  Files().AddFile("X.DAT", {1});
  Files().AddFile("Y.DAT", {2});
  RemoveFromRecorder(0, 3);
  RemoveFromRecorder(161, 3);
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  ASSERT_EQ(device.CountMarkedFiles(), 2);

  ASSERT_TRUE(device.UpdateDevice(false, &progress));
  EXPECT_EQ(rig.recorder.Events(), (Strings{"delete X.DAT", "delete Y.DAT", "write 003/" + RecorderName(0, 3) + " 16",
                                            "write 003/" + RecorderName(161, 3) + " 16", "delete INDEX.003",
                                            "write INDEX.003 2976", "parameters", kUserFile, "restart"}));
  for (int image : kImages)
    ExpectOnRecorder("003/" + RecorderName(image, 3),
                     qv::LanguageImageFolder(3) / std::filesystem::path(DeviceImageFileName(image, 3)));
  ExpectOnRecorder(IndexName(3), LocalIndex(3));
  Strings indexFiles;
  for (int language = 0; language < qv::kRecorderLanguages; ++language) indexFiles.push_back(IndexName(language));
  EXPECT_EQ(Files().FileNames(""), indexFiles);
  const std::u16string upload = u"( 000/002 KBytes ) Übertrage Einstellungen ";
  EXPECT_EQ(progress.texts,
            (std::vector<std::u16string>{u"Lösche Datei 1/2", u"Lösche Datei 2/2", u"Lade Einstellungen", upload,
                                         upload, upload, u"Schreibe Parameter", u"Schreibe Benutzereinstellungen"}));
  EXPECT_EQ(QueuedFiles(), 0u);
  EXPECT_EQ(device.m_uploadBytes, 0);
}

// The recorder is given 300 ms after each file of the root queue: the next command goes out
// that long after the answer that closed the file.
TEST_F(UpdateRun, EachFileOfTheRootQueueIsFollowedBy300Ms) {
  rig.recorder.firmwareVersion = "1.30";
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  for (const char* name : {"A.BIN", "B.BIN"}) {
    ASSERT_TRUE(qv::SaveFileAtomic(root.Path() / name, Bytes(10, 7)));
    device.AddUploadFile(root.Path() / name, 10);
  }
  rig.line.ClearTranscript();
  ASSERT_TRUE(device.UpdateDevice(false, nullptr));
  EXPECT_EQ(rig.recorder.Events(), (Strings{"write A.BIN 10", "write B.BIN 10", "parameters", kUserFile}));

  const auto& transcript = rig.line.Transcript();
  const auto naming = [](const std::string& name) {
    return [name](const qvtest::TranscriptEntry& entry) {
      return entry.direction == Direction::ToRecorder &&
             std::search(entry.bytes.begin(), entry.bytes.end(), name.begin(), name.end()) != entry.bytes.end();
    };
  };
  // The last command about each file, and the first command after it.
  for (const std::string& name : {std::string("A.BIN"), std::string("B.BIN")}) {
    SCOPED_TRACE(name);
    const auto last = std::find_if(transcript.rbegin(), transcript.rend(), naming(name));
    ASSERT_TRUE(last != transcript.rend());
    const auto answer = last.base();  // the entry after it
    ASSERT_TRUE(answer < transcript.end() && answer->direction == Direction::ToHost);
    const auto next = std::find_if(answer, transcript.end(), [](const qvtest::TranscriptEntry& entry) {
      return entry.direction == Direction::ToRecorder;
    });
    ASSERT_TRUE(next < transcript.end());
    const std::uint64_t answered =
        answer->timeMicroseconds + qvtest::SimulatedLine::ByteTimeMicroseconds(answer->bytes.size());
    EXPECT_EQ(next->timeMicroseconds - answered, 300000u);
  }
}

// With firmware: from 1.28 on the files go first, before that the firmware; a recorder that
// gave no version is flashed first as well. Only 1.05 is restarted without being asked to.
TEST_F(UpdateRun, TheOrderOfFlashUploadAndRestartFollowsTheFirmwareVersion) {
  qvtest::IntelHexBuilder image;
  image.ExtendedAddress(0).Data(10, 16).EndOfFile();
  const std::string flash = "flash 12 lines";
  Strings indexFiles;
  for (int language = 0; language < qv::kRecorderLanguages; ++language)
    indexFiles.insert(indexFiles.end(), {"delete " + IndexName(language), "write " + IndexName(language) + " 2976"});
  struct Case {
    const char* version;  // nullptr: switched off, so no version
    Strings events;
    const char* trace;
  };
  const Case cases[] = {
      {"1.05", {"restart", "bootloader", flash, "parameters", kUserFile, "restart"}, "DoFileUpload\n"},
      {"1.20", {"restart", "bootloader", flash, "parameters", kUserFile}, "DoFileUpload\n"},
      {"1.28", {"parameters", kUserFile, "restart", "bootloader", flash}, "DoFileUpload \n"},
      {"1.30", {"parameters", kUserFile, "restart", "bootloader", flash}, "DoFileUpload \n"},
      // Nothing listed the silent recorder's root, so its index files all go up again.
      {nullptr, Concat({{"bootloader", flash}, indexFiles, {"parameters", kUserFile, "restart"}}), "DoFileUpload\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "no version");
    qvtest::RecorderRig caseRig;
    CQVDevice caseDevice{caseRig.Library()};
    HoldOwnRecord(caseDevice, caseRig);
    LoadImages(caseDevice.m_intern);
    PutImagesOn(caseRig.recorder.Files());
    UseFirmwareImage(image);
    qvtest::TraceLog trace;
    if (c.version != nullptr) {
      caseRig.recorder.firmwareVersion = c.version;
      ASSERT_TRUE(caseDevice.UpdateImageLists(nullptr));
    } else {
      caseRig.recorder.bootloader.SwitchOff();
      caseRig.recorder.bootloader.SwitchOnAt(caseRig.clock.NowMicroseconds() + 3'000'000);
    }

    ASSERT_TRUE(caseDevice.UpdateDevice(true, nullptr));
    EXPECT_EQ(caseRig.recorder.Events(), c.events);
    EXPECT_EQ(caseRig.recorder.firmwareVersion, "1.42");
    EXPECT_FALSE(caseDevice.m_settingsChanged);
    EXPECT_TRUE(trace.Has(c.trace));
    EXPECT_FALSE(trace.Has(std::string(c.trace) == "DoFileUpload\n" ? "DoFileUpload \n" : "DoFileUpload\n"));
  }
  EXPECT_EQ(prompt.Asked().size(), 0u);
}

// A flash that fails ends the run there: nothing is uploaded after it, the recorder is not
// restarted again, and whether settings are pending stays as it was.
TEST_F(UpdateRun, AFailedFlashEndsTheRunAtOnce) {
  rig.recorder.firmwareVersion = "1.20";
  rig.recorder.bootloader.listens = false;
  UseFirmwareImage(qvtest::IntelHexBuilder().Data(3, 16).EndOfFile());
  RemoveFromRecorder(0, 3);
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  for (bool pending : {false, true}) {
    device.m_settingsChanged = pending;
    EXPECT_FALSE(device.UpdateDevice(true, nullptr));
    EXPECT_EQ(device.m_settingsChanged, pending);
  }
  EXPECT_EQ(rig.recorder.Events(), (Strings{"restart", "restart"})) << "each time only to catch the bootloader";
  EXPECT_EQ(device.m_langUploadFiles[3].size(), 1u);
}

// From 1.28 on a failed upload before the flash runs once more after it. The first upload's
// settings write listed the user-definition folder in between; the second still knows the
// root's index files from the image lists, finds them whole and sends none.
TEST_F(UpdateRun, AFailedUploadBeforeTheFlashRunsAgainAfterIt) {
  rig.recorder.firmwareVersion = "1.30";
  qvtest::IntelHexBuilder image;
  image.Data(3, 16).EndOfFile();
  UseFirmwareImage(image);
  Files().AddFile("M0000000/A.TML", {1, 2, 3});
  device.m_copiedFiles = {{u"A.TML", true, false, 3}};
  device.m_markedForDeletion = true;
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  // The version, the wake-up, the folder change, its listing and the size query pass; the deletion is refused once.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 5);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("RO\r"));

  ASSERT_TRUE(device.UpdateDevice(true, nullptr));
  EXPECT_EQ(rig.recorder.Events(),
            (Strings{"parameters", kUserFile, "restart", "bootloader", "flash 4 lines", "delete M0000000/A.TML",
                     "parameters", "delete FEDRESU/SWGLEAR.DAT", kUserFile}));
  EXPECT_TRUE(device.m_uploadFiles.empty());
  EXPECT_FALSE(device.m_restartNeeded);
  EXPECT_FALSE(device.m_markedForDeletion);
  EXPECT_TRUE(device.m_copiedFiles[0].done);
  EXPECT_FALSE(device.m_settingsChanged);
}

// A marked measurement that cannot be deleted stops the deletions and the uploads, but the
// settings are still written; what was queued stays queued.
TEST_F(UpdateRun, AFailedMarkedDeletionStillWritesTheParameterRecord) {
  rig.recorder.firmwareVersion = "1.20";  // from 1.28 on a failed upload runs a second time
  Files().AddFile("M0000000/A.TML", {1});
  Files().AddFile("M0000000/B.TML", {2});
  Files().AddFile("X.DAT", {3});
  RemoveFromRecorder(1, 3);
  device.m_copiedFiles = {{u"A.TML", true, false, 1}, {u"B.TML", true, false, 1}};
  device.m_markedForDeletion = true;
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 5);  // wake-up, folder, listing, A's size
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("RO\r"));

  EXPECT_FALSE(device.UpdateDevice(false, &progress));
  EXPECT_EQ(rig.recorder.Events(), (Strings{"parameters", kUserFile, "restart"})) << "an image was queued";
  EXPECT_TRUE(device.m_markedForDeletion);
  EXPECT_FALSE(device.m_copiedFiles[0].done);
  EXPECT_FALSE(device.m_copiedFiles[1].done);
  EXPECT_NE(Files().File("X.DAT"), nullptr) << "the root's files are left alone";
  EXPECT_EQ(Files().File("003/" + RecorderName(1, 3)), nullptr);
  ASSERT_EQ(device.m_langUploadFiles[3].size(), 1u);
  ASSERT_EQ(device.m_uploadFiles.size(), 1u);
  EXPECT_EQ(device.m_uploadFiles[0].path, LocalIndex(3));
  EXPECT_EQ(device.m_uploadBytes, 16 + 2976);
  EXPECT_TRUE(device.m_settingsChanged);
  EXPECT_TRUE(device.m_restartNeeded);
  EXPECT_EQ(progress.texts.front(), u"Lösche Datei");
}

// The cable is pulled as the recorder takes the close of the second of three images of
// language 3, before its answer comes back: the program cannot know that image arrived, so it
// stays queued with the third. The retry sends those two and the index file, not the first.
TEST_F(UpdateRun, ARunCutOffByADisconnectIsCompletedByTheRetry) {
  rig.recorder.firmwareVersion = "1.30";
  for (int image : {0, 1, 161}) RemoveFromRecorder(image, 3);
  ASSERT_TRUE(device.UpdateImageLists(nullptr));
  const std::string second = "write 003/" + RecorderName(1, 3) + " 16";
  rig.recorder.onEvent = [&](const std::string& event) {
    if (event == second) rig.line.Unplug();
  };

  EXPECT_FALSE(device.UpdateDevice(false, nullptr));
  EXPECT_EQ(rig.recorder.Events(), (Strings{"write 003/" + RecorderName(0, 3) + " 16", second}));
  ASSERT_EQ(device.m_langUploadFiles[3].size(), 2u);
  EXPECT_EQ(device.m_langUploadFiles[3][0].path, device.m_intern.GetImagePath(1, 3));
  EXPECT_EQ(device.m_langUploadFiles[3][1].path, device.m_intern.GetImagePath(161, 3));
  ASSERT_EQ(device.m_uploadFiles.size(), 1u);
  EXPECT_EQ(device.m_uploadBytes, 16 + 16 + 2976);
  EXPECT_TRUE(device.m_settingsChanged);

  rig.recorder.onEvent = nullptr;
  rig.recorder.Reconnect();
  ASSERT_TRUE(device.UpdateDevice(false, nullptr));
  EXPECT_EQ(rig.recorder.Events(),
            (Strings{"write 003/" + RecorderName(0, 3) + " 16", second, "delete 003/" + RecorderName(1, 3), second,
                     "write 003/" + RecorderName(161, 3) + " 16", "delete INDEX.003", "write INDEX.003 2976",
                     "parameters", kUserFile, "restart"}));
  for (int image : kImages)
    ExpectOnRecorder("003/" + RecorderName(image, 3),
                     qv::LanguageImageFolder(3) / std::filesystem::path(DeviceImageFileName(image, 3)));
  ExpectOnRecorder(IndexName(3), LocalIndex(3));
  EXPECT_EQ(QueuedFiles(), 0u);
  EXPECT_EQ(device.m_uploadBytes, 0);
  EXPECT_FALSE(device.m_settingsChanged);
}

// A recorder that gave no version (switched off after a failed flash, say) is updated with the
// copy as it was read: its limit sets and record bytes stay, and so does the limit-set file
// that goes up with them.
TEST_F(UpdateRun, AnUpdateWithoutAVersionKeepsTheCopyAndTheLimitSetFileItSends) {
  const Bytes record = qvtest::ParameterRecordBuilder().Typical().Build();
  rig.recorder.parameterRecord = record;  // the copy is this recorder's own
  ASSERT_TRUE(device.TakeRecord(record, 1.42f));
  ASSERT_TRUE(device.m_intern.WriteLimitSetFile(false));
  const std::optional<Bytes> limitSetFile = qv::ReadWholeFile(LimitSetFilePath(), 1 << 20);
  ASSERT_TRUE(limitSetFile);
  const auto sets = device.m_intern.m_limitSets;
  UseFirmwareImage(qvtest::IntelHexBuilder().Data(3, 16).EndOfFile());
  rig.recorder.bootloader.SwitchOff();
  rig.recorder.bootloader.SwitchOnAt(rig.clock.NowMicroseconds() + 3'000'000);

  ASSERT_TRUE(device.UpdateDevice(true, nullptr));
  const CQVInternStruct& intern = device.m_intern;
  EXPECT_EQ(intern.m_limitSetCount, 6);
  EXPECT_EQ(intern.m_limitSets, sets);
  const auto data = intern.Data();
  EXPECT_EQ(Bytes(data.begin(), data.end()), record);
  EXPECT_FALSE(intern.m_oldFormat);
  EXPECT_EQ(rig.recorder.parameterRecord, record);
  const Bytes* sent = Files().File("FEDRESU/SWGLEAR.DAT");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(*sent, *limitSetFile);
}

// A recorder that counts more than the sixteen sets it has room for gets the factory sets'
// count back, its active set among them: the run sends the repaired record, and the read-back
// that verifies the write is what the recorder then holds, not the count it had.
TEST_F(UpdateRun, ASetCountAboveTheTableGoesBackToTheRecorderAsTheFactoryCount) {
  rig.recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(789, 20).U8(1003, 18).Build();
  ASSERT_TRUE(device.ReadParameters(nullptr));
  ASSERT_EQ(device.m_intern.m_limitSetCount, 20);
  ASSERT_TRUE(device.UpdateImageLists(nullptr));

  ASSERT_TRUE(device.UpdateDevice(false, nullptr));
  const Bytes& held = rig.recorder.parameterRecord;
  EXPECT_EQ(held, qvtest::ParameterRecordBuilder().Typical().U8(789, 6).U8(1003, 5).Build());
  ASSERT_EQ(held.size(), 1102u);
  EXPECT_EQ(held[789], 6);
  EXPECT_EQ(qvtest::ParameterCheckWord(held, 0, 1039), held[1039] << 8 | held[1040]);
  EXPECT_EQ(device.m_intern.m_limitSetCount, 6);
  EXPECT_FALSE(device.m_settingsChanged);
}

// A build without a firmware image, or with a damaged one, says so and leaves the recorder
// untouched: no version query, no restart into the bootloader, no file.
TEST_F(UpdateRun, AMissingOrDamagedFirmwareImageEndsTheRunBeforeTheRecorderIsTouched) {
  std::string damaged = qvtest::IntelHexBuilder().Data(5, 16).EndOfFile().Text();
  damaged[3 * 45 + 10] = damaged[3 * 45 + 10] == 'A' ? 'B' : 'A';  // a data digit of line 4
  struct Case {
    const char* what;
    std::optional<std::string> image;
    platform::PromptRequest message;
  };
  const Case cases[] = {
      {"no image",
       std::nullopt,
       {u"Dieses Programm enthält keine Firmware für den Quorvantrix.\n"
        u"Die Firmware wurde nicht aktualisiert, am Quorvantrix wurde nichts verändert.",
        u"Hinweis", platform::PromptIcon::Warning, platform::PromptButtons::Ok}},
      {"a wrong checksum in line 4",
       damaged,
       {u"Die Firmware in diesem Programm ist beschädigt (Zeile 4).\n"
        u"Die Firmware wurde nicht aktualisiert, am Quorvantrix wurde nichts verändert.",
        u"Fehler", platform::PromptIcon::Error, platform::PromptButtons::Ok}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::RecorderRig caseRig;
    CQVDevice caseDevice{caseRig.Library()};
    qvtest::ScriptedResources caseResources;
    if (c.image) caseResources.Set(326, "FLASHFILE", Bytes(c.image->begin(), c.image->end()));
    prompt.Clear();
    prompt.Queue(platform::PromptAnswer::Ok);
    caseDevice.AddLanguageUploadFile(3, root.Path() / "x", 16);
    caseDevice.m_settingsChanged = true;

    EXPECT_FALSE(caseDevice.UpdateDevice(true, nullptr));
    EXPECT_EQ(prompt.Asked(), std::vector<platform::PromptRequest>{c.message});
    EXPECT_TRUE(caseRig.line.Transcript().empty());
    EXPECT_TRUE(caseRig.fakeLibrary.Calls().empty()) << "the bridge was not even looked for";
    EXPECT_TRUE(caseDevice.m_settingsChanged);
    EXPECT_EQ(caseDevice.m_langUploadFiles[3].size(), 1u);
  }
}

}  // namespace
