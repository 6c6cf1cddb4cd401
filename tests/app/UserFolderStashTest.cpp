// The local user-definition folder kept aside during a read: files back after a failed read with
// nothing of the failed copy left, given up after an answered one, sub-folders never moved.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/UserFolderStash.h"
#include "base/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Contents = std::map<std::string, std::string>;

void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The files of `folder` with their contents; sub-folders as "<name>/".
Contents Listing(const fs::path& folder) {
  Contents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      contents[name + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      contents[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return contents;
}

class Stash : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "SUB");
    Put(folder / "SWGLEAR.DAT", "limits");
    Put(folder / "USRDF161.USR", "tile");
  }
  qvtest::TempFolder root;
  const fs::path folder = root.Path() / "Fedresu";
  const Contents before{{"SWGLEAR.DAT", "limits"}, {"USRDF161.USR", "tile"}, {"SUB/", ""}};
};

TEST_F(Stash, RestoreBringsBackTheFilesAndDropsTheNewOnes) {
  for (const bool byDestructor : {false, true}) {
    {
      qv::UserFolderStash stash(folder);
      ASSERT_TRUE(stash.Stash());
      EXPECT_EQ(Listing(folder), (Contents{{"SUB/", ""}}));
      Put(folder / "SWGLEAR.DAT", "half a copy");
      Put(folder / "USRDF170.USR", "other");
      if (!byDestructor) {
        EXPECT_TRUE(stash.Restore().empty());
      }
    }
    EXPECT_EQ(Listing(folder), before) << byDestructor;
    EXPECT_EQ(Listing(root.Path()), (Contents{{"Fedresu/", ""}})) << byDestructor;
  }
}

TEST_F(Stash, DiscardKeepsTheNewCopyOnly) {
  {
    qv::UserFolderStash stash(folder);
    ASSERT_TRUE(stash.Stash());
    Put(folder / "SWGLEAR.DAT", "fresh");
    stash.Discard();
  }
  EXPECT_EQ(Listing(folder), (Contents{{"SWGLEAR.DAT", "fresh"}, {"SUB/", ""}}));
  EXPECT_EQ(Listing(root.Path()), (Contents{{"Fedresu/", ""}}));
}

TEST_F(Stash, FolderThatCannotBeListed) {
  qv::UserFolderStash stash(root.Path() / "missing");
  EXPECT_FALSE(stash.Stash());
  EXPECT_FALSE(qv::RemoveFilesIn(root.Path() / "missing"));
  EXPECT_TRUE(qv::RemoveFilesIn(folder));
  EXPECT_EQ(Listing(folder), (Contents{{"SUB/", ""}}));
}

// A folder that took a kept file's name in the meantime: that file stays kept and is named,
// with the stash that holds it; the others are back.
TEST_F(Stash, AFileThatCannotGoBackIsNamedWhereItIsKept) {
  qv::UserFolderStash stash(folder);
  ASSERT_TRUE(stash.Stash());
  fs::create_directory(folder / "USRDF161.USR");
  const std::vector<fs::path> left = stash.Restore();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].filename(), "USRDF161.USR");
  EXPECT_EQ(left[0].parent_path().filename(), "Fedresu.kept0");
  EXPECT_EQ(Listing(left[0].parent_path()), (Contents{{"USRDF161.USR", "tile"}}));
  EXPECT_EQ(Listing(folder), (Contents{{"SWGLEAR.DAT", "limits"}, {"USRDF161.USR/", ""}, {"SUB/", ""}}));
}

}  // namespace
