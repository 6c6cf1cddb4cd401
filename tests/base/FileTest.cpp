// Saving and moving files without losing what was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/StagedFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t value) { return std::vector<std::uint8_t>(count, value); }

// Counts files, folders and links alike without recursing. The tests use it to prove that no
// temporary file or staging folder is left behind.
std::size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

}  // namespace

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  qvtest::TempFolder folder;
  const auto target = folder.Path() / "a.tml";
  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(10, 1)));
  // The second, shorter save must replace the first, not extend it: 3 bytes of 2, not 10.
  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(3, 2)));
  EXPECT_EQ(qv::ReadWholeFile(target, 100), Bytes(3, 2));
  // A single entry means the temporary file of each save is gone.
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(AtomicFile, AWriteThatFailsPartWayKeepsTheOldFileWhole) {
  qvtest::TempFolder folder;
  const auto target = folder.Path() / "a.tml";
  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(100, 7)));
  {
    // With a limit of 4096 in force, 100000 bytes cannot be written, so Commit has to report the
    // failure.
    qvtest::FileSizeLimit limit(4096);
    qv::AtomicFile file(target);
    ASSERT_TRUE(file.IsOpen());
    file.Write(Bytes(100000, 9));
    EXPECT_FALSE(file.Commit());
  }
  // The old 100 bytes of 7 are intact, so a failed commit never touched the target.
  EXPECT_EQ(qv::ReadWholeFile(target, 1000), Bytes(100, 7));
  EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "the temporary file is removed";
}

TEST(AtomicFile, AnUnwritableTargetReportsFailure) {
  qvtest::TempFolder folder;
  // The target's folder does not exist, so no file can be made there.
  EXPECT_FALSE(qv::SaveFileAtomic(folder.Path() / "missing" / "a.tml", Bytes(3, 1)));
  std::filesystem::create_directories(folder.Path() / "dir" / "child");
  // The target names an existing folder. The final rename must not put the file in its place, as
  // the surviving child shows.
  EXPECT_FALSE(qv::SaveFileAtomic(folder.Path() / "dir", Bytes(3, 1)));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "dir" / "child"));
  // The single entry is "dir" itself, since "missing" was never created.
  EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "the temporary file of the refused rename is removed";
}

// Each failing step keeps the system's reason, so that the user can be told why.
TEST(AtomicFile, AFailureKeepsItsReason) {
  qvtest::TempFolder folder;
  const std::filesystem::path dir = folder.Path() / "dir";
  std::filesystem::create_directories(dir / "child");
  const struct {
    const char* name;
    std::filesystem::path target;
    std::size_t bytes;
    std::errc reason;
  } cases[] = {
      {"no folder", folder.Path() / "missing" / "a.tml", 3, std::errc::no_such_file_or_directory},
      {"a file full as it is written", folder.Path() / "a.tml", 100000, std::errc::file_too_large},
      {"a file full as it is flushed", folder.Path() / "a.tml", 200, std::errc::file_too_large},
      {"a folder in the target's place", dir, 3, std::errc::is_a_directory},
  };
  // Every case runs under a 100-byte limit. 100000 bytes run out while writing, while 200 bytes
  // get past Write and only fail on the flush inside Commit, so both steps must record
  // file_too_large.
  for (const auto& c : cases) {
    qvtest::FileSizeLimit limit(100);
    qv::AtomicFile file(c.target);
    file.Write(Bytes(c.bytes, 1));
    EXPECT_FALSE(file.Commit()) << c.name;
    // Error() is a std::error_code, so comparing it with a std::errc value compares error
    // conditions. message() prints the system's text whenever the comparison fails.
    EXPECT_TRUE(file.Error() == c.reason) << c.name << ": " << file.Error().message();
  }
  qv::AtomicFile written(folder.Path() / "b.tml");
  ASSERT_TRUE(written.Write(Bytes(3, 1)) && written.Commit());
  // After a successful write and commit, Error() is false, meaning it holds no error.
  EXPECT_FALSE(written.Error());
}

// Links planted beside the target under every name a counter could give the temporary file:
// the save neither writes through them nor replaces the target by one of them.
TEST(AtomicFile, LinksPlantedBesideTheTargetRedirectNothing) {
  qvtest::TempFolder folder;
  qvtest::TempFolder elsewhere;
  const auto victim = elsewhere.Path() / "victim";
  ASSERT_TRUE(qv::SaveFileAtomic(victim, Bytes(5, 0xAA)));
  const auto target = folder.Path() / "a.tml";
  qvtest::PlantTemporaryNameLinks(target, victim);

  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(3, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(4, 2)));
  // The victim keeps its 5 bytes, so neither save wrote through a planted link.
  EXPECT_EQ(qv::ReadWholeFile(victim, 100), Bytes(5, 0xAA));
  // The target itself must not have become one of the links.
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(qv::ReadWholeFile(target, 100), Bytes(4, 2));
  // The folder holds the planted links plus the target, so the two saves added nothing else.
  EXPECT_EQ(EntriesIn(folder.Path()), static_cast<std::size_t>(qvtest::kPlantedLinks) + 1);
}

TEST(AtomicFile, AnUncommittedFileLeavesNothing) {
  qvtest::TempFolder folder;
  {
    // Destroying an AtomicFile without Commit removes its temporary file and creates no target.
    qv::AtomicFile file(folder.Path() / "a.tml");
    ASSERT_TRUE(file.Write(Bytes(3, 1)));
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 0u);
}

TEST(FileSystem, MoveRefusesToOverwrite) {
  qvtest::TempFolder folder;
  const auto a = folder.Path() / "a.tml";
  const auto b = folder.Path() / "b.tml";
  ASSERT_TRUE(qv::SaveFileAtomic(a, Bytes(1, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(b, Bytes(1, 2)));
  // b exists, so the move is refused and both files stay as they were.
  EXPECT_FALSE(qv::MoveFileNoOverwrite(a, b));
  EXPECT_EQ(qv::ReadWholeFile(b, 10), Bytes(1, 2));
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_TRUE(qv::MoveFileNoOverwrite(a, folder.Path() / "c.tml"));
  EXPECT_FALSE(std::filesystem::exists(a));
  // a has already moved to c.tml, so this move has no source.
  EXPECT_FALSE(qv::MoveFileNoOverwrite(a, folder.Path() / "d.tml")) << "a missing source is a failure";
}

TEST(FileSystem, RemovingTheFilesOfAFolderKeepsItsSubFoldersAndWhatLinksPointAt) {
  qvtest::TempFolder folder, outside;
  const auto target = outside.Path() / "kept.tml";
  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(1, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "a.tml", Bytes(1, 2)));
  std::filesystem::create_directory(folder.Path() / "sub");
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "sub" / "b.tml", Bytes(1, 3)));
  std::filesystem::create_symlink(target, folder.Path() / "link.tml");
  std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "linkedfolder");

  // The regular file and both links are removed, but not what the links point at. The subfolder
  // and its file stay.
  EXPECT_TRUE(qv::RemoveFilesIn(folder.Path()));
  std::vector<std::string> left;
  // recursive_directory_iterator does not follow directory links by default, and linkedfolder is
  // already gone here. Sorting is needed because the iteration order is unspecified.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
    left.push_back(std::filesystem::relative(entry.path(), folder.Path()).generic_string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"sub", "sub/b.tml"}));
  EXPECT_EQ(qv::ReadWholeFile(target, 10), Bytes(1, 1));
  // A folder that does not exist counts as a failure, not as nothing to remove.
  EXPECT_FALSE(qv::RemoveFilesIn(folder.Path() / "none"));
}

TEST(FileSystem, FindsNamesAndExtensionsIgnoringCase) {
  qvtest::TempFolder folder;
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "SWGLEAR.DAT", Bytes(1, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "b.TML", Bytes(1, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "a.tml", Bytes(1, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "c.tmlx", Bytes(1, 1)));
  // The lookup ignores case but returns the name as it is stored on disk.
  EXPECT_EQ(qv::FindFileCaseInsensitive(folder.Path(), "swglear.dat"), folder.Path() / "SWGLEAR.DAT");
  // The result is empty both when no name matches and when the folder itself is missing.
  EXPECT_FALSE(qv::FindFileCaseInsensitive(folder.Path(), "other.dat"));
  EXPECT_FALSE(qv::FindFileCaseInsensitive(folder.Path() / "none", "a.tml"));
  // The extension match ignores case but must be exact: b.TML is listed, c.tmlx and SWGLEAR.DAT
  // are not.
  const auto files = qv::ListFilesWithExtension(folder.Path(), ".tml");
  ASSERT_TRUE(files);
  // The list must come back as a.tml then b.TML, whatever the order of creation.
  EXPECT_EQ(*files, (std::vector<std::filesystem::path>{folder.Path() / "a.tml", folder.Path() / "b.TML"}));
  EXPECT_FALSE(qv::ListFilesWithExtension(folder.Path() / "none", ".tml"));
}

TEST(FileSystem, ReadWholeFileRefusesOversizedFiles) {
  qvtest::TempFolder folder;
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "a", Bytes(11, 1)));
  // The limit is the largest size accepted: 11 bytes are refused with a limit of 10 and read with
  // a limit of 11.
  EXPECT_FALSE(qv::ReadWholeFile(folder.Path() / "a", 10));
  EXPECT_EQ(qv::ReadWholeFile(folder.Path() / "a", 11), Bytes(11, 1));
  // A folder is refused even though its size is below the limit.
  EXPECT_FALSE(qv::ReadWholeFile(folder.Path(), 11)) << "a folder is not a file";
}

TEST(AtomicFile, SavingTheSameBytesAgainLeavesTheFileInPlace) {
  qvtest::TempFolder folder;
  const auto target = folder.Path() / "glyph.005";
  ASSERT_TRUE(qv::SaveFileAtomicIfChanged(target, Bytes(40, 1)));
  // Gives the file's inode number from stat. A replacement by rename gives the file a new inode,
  // so an unchanged number shows the same bytes were not rewritten.
  const auto inode = [&] {
    struct stat status{};
    stat(target.c_str(), &status);
    return status.st_ino;
  };
  const auto first = inode();
  ASSERT_TRUE(qv::SaveFileAtomicIfChanged(target, Bytes(40, 1)));
  EXPECT_EQ(inode(), first);
  // A change of content at the same length and a change of length alone must each be written.
  for (const auto& changed : {Bytes(40, 2), Bytes(41, 1)}) {
    ASSERT_TRUE(qv::SaveFileAtomicIfChanged(target, changed));
    EXPECT_EQ(qv::ReadWholeFile(target, 100), changed);
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(AtomicFile, ANewFileWhoseWriteFailsIsNotLeftBehind) {
  qvtest::TempFolder folder;
  const auto target = folder.Path() / "glyph.005";
  {
    qvtest::FileSizeLimit limit(4096);
    // A write that fails on a target that did not exist leaves no file at all, not even an empty
    // one.
    EXPECT_FALSE(qv::SaveFileAtomicIfChanged(target, Bytes(100000, 9)));
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 0u);
  EXPECT_FALSE(qv::SaveFileAtomicIfChanged(folder.Path() / "missing" / "a.005", Bytes(3, 1)));
  // An empty byte list still creates an empty file where none existed.
  ASSERT_TRUE(qv::SaveFileAtomicIfChanged(target, {}));
  EXPECT_EQ(qv::ReadWholeFile(target, 10), Bytes(0, 0));
}

TEST(AtomicFile, ACopyReplacesTheTargetOnlyOnceEveryByteCame) {
  qvtest::TempFolder folder;
  const auto source = folder.Path() / "logo.bmp";
  const auto target = folder.Path() / "copy" / "logo.bmp";
  std::filesystem::create_directories(target.parent_path());
  // i * 7 + i / 256, cut to a byte, does not repeat every 256 bytes, so most misplaced chunks
  // would change the result.
  std::vector<std::uint8_t> bytes(150000);  // more than one chunk of the copy
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  ASSERT_TRUE(qv::SaveFileAtomic(source, bytes));
  ASSERT_TRUE(qv::SaveFileAtomic(target, Bytes(5, 1)));

  // Both a missing source and a folder as source must fail.
  EXPECT_FALSE(qv::CopyFileAtomic(folder.Path() / "missing.bmp", target));
  EXPECT_FALSE(qv::CopyFileAtomic(folder.Path() / "copy", target)) << "a folder is no file to copy";
  {
    qvtest::FileSizeLimit limit(4096);
    EXPECT_FALSE(qv::CopyFileAtomic(source, target));
  }
  // The copy failed under the limit, so the target keeps its 5 bytes and its folder holds no
  // leftover.
  EXPECT_EQ(qv::ReadWholeFile(target, 1000), Bytes(5, 1));
  EXPECT_EQ(EntriesIn(target.parent_path()), 1u);

  // Without the limit, every byte arrives and the old target is replaced.
  EXPECT_TRUE(qv::CopyFileAtomic(source, target));
  EXPECT_EQ(qv::ReadWholeFile(target, bytes.size()), bytes);
  EXPECT_EQ(EntriesIn(target.parent_path()), 1u);
}

// Files of a folder in a named order, with their bytes.
static std::map<std::string, std::vector<std::uint8_t>> FilesOf(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  // Only regular files are listed, so subfolders stay out. Each read is capped at 1024 bytes and
  // dereferenced as given, so it suits only the small files written here.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = *qv::ReadWholeFile(entry.path(), 1 << 10);
  return files;
}

TEST(StagedFolder, ACommitPutsTheNewFilesInPlaceOfTheOldAndKeepsTheSubFolders) {
  qvtest::TempFolder root;
  const auto target = root.Path() / "Fedresu";
  std::filesystem::create_directories(target / "sub");
  ASSERT_TRUE(qv::SaveFileAtomic(target / "OLD.DAT", Bytes(3, 1)));
  ASSERT_TRUE(qv::SaveFileAtomic(target / "KEPT.USR", Bytes(3, 2)));
  ASSERT_TRUE(qv::SaveFileAtomic(target / "sub" / "inner", Bytes(1, 9)));
  {
    qv::StagedFolder staged(target);
    // Ready has to hold before anything is written into the staging path.
    ASSERT_TRUE(staged.Ready());
    ASSERT_TRUE(qv::SaveFileAtomic(staged.Path() / "KEPT.USR", Bytes(4, 5)));
    ASSERT_TRUE(qv::SaveFileAtomic(staged.Path() / "NEW.USR", Bytes(2, 6)));
    ASSERT_TRUE(staged.Commit());
  }
  // After the commit, OLD.DAT is gone, KEPT.USR has its staged content and NEW.USR has been added.
  EXPECT_EQ(FilesOf(target), (std::map<std::string, std::vector<std::uint8_t>>{{"KEPT.USR", Bytes(4, 5)}, {"NEW.USR", Bytes(2, 6)}}));
  EXPECT_EQ(qv::ReadWholeFile(target / "sub" / "inner", 10), Bytes(1, 9));
  // Only Fedresu stands in the root: no staging or spare folder is left beside it.
  EXPECT_EQ(EntriesIn(root.Path()), 1u) << "nothing is left beside the folder";
}

TEST(StagedFolder, FilesNotCommittedLeaveTheFolderAndNothingBesideIt) {
  qvtest::TempFolder root;
  const auto target = root.Path() / "Fedresu";
  std::filesystem::create_directories(target);
  ASSERT_TRUE(qv::SaveFileAtomic(target / "OLD.DAT", Bytes(3, 1)));
  {
    qv::StagedFolder staged(target);
    ASSERT_TRUE(qv::SaveFileAtomic(staged.Path() / "NEW.USR", Bytes(2, 6)));
  }
  // The staged folder was destroyed without Commit, so NEW.USR was dropped and OLD.DAT stayed.
  EXPECT_EQ(FilesOf(target), (std::map<std::string, std::vector<std::uint8_t>>{{"OLD.DAT", Bytes(3, 1)}}));
  EXPECT_EQ(EntriesIn(root.Path()), 1u);
}

TEST(StagedFolder, AMissingFolderIsMadeByTheCommit) {
  qvtest::TempFolder root;
  const auto target = root.Path() / "Fedresu";
  qv::StagedFolder staged(target);
  ASSERT_TRUE(qv::SaveFileAtomic(staged.Path() / "NEW.USR", Bytes(2, 6)));
  // The commit creates the target folder when it does not exist yet.
  ASSERT_TRUE(staged.Commit());
  EXPECT_EQ(FilesOf(target), (std::map<std::string, std::vector<std::uint8_t>>{{"NEW.USR", Bytes(2, 6)}}));
  EXPECT_EQ(EntriesIn(root.Path()), 1u);
}
