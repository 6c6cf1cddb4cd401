// The measurement store's names and moves: numbered names for clashes, backup names, and moves
// that never replace a file nor lose the one they move.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MeasurementStore.h"
#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// One row for NumberedName: a name, a number, and the name expected back. For example, "M0001.TML"
// with 1 gives "M0001_001.TML": the number is padded to three digits and goes before the last dot,
// while 1000 keeps all four digits.
struct NameCase {
  std::u16string name;
  int number;
  std::u16string numbered;
};

// One row for BackupName: a measurement file name and the backup name expected for it.
struct BackupCase {
  std::u16string name;
  std::u16string backup;
};

// Sorted so that comparisons don't depend on the order in which directory_iterator yields entries;
// folders are listed as well as files.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The store folder is the one CMeasurementStore manages, and temp holds files waiting to be taken
// in. The member order matters: measurements is built from store.Path(), so store must be declared
// before it.
class MeasurementStore : public ::testing::Test {
 protected:
  // Every byte of the file is value, so a file's content shows which Put wrote it. A failed
  // ASSERT_TRUE here leaves only Put, not the calling test.
  void Put(const fs::path& path, std::uint8_t value) { ASSERT_TRUE(qv::SaveFileAtomic(path, Bytes(3, value))); }
  std::optional<Bytes> Content(const fs::path& path) { return qv::ReadWholeFile(path, 100); }

  qvtest::TempFolder store;
  qvtest::TempFolder temp;
  CMeasurementStore measurements{store.Path()};
};

}  // namespace

// "ABC" has no dot, so the number goes in front. In "A.B.TML" only the last dot counts.
TEST(MeasurementStoreNames, ANumberGoesBeforeTheLastDotOrInFront) {
  const NameCase cases[] = {
      {u"M0001.TML", 0, u"M0001_000.TML"},
      {u"M0001.TML", 1, u"M0001_001.TML"},
      {u"ABC", 0, u"_000ABC"},
      {u"A.B.TML", 12, u"A.B_012.TML"},
      {u"M0001.BAK", 1000, u"M0001_1000.BAK"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NumberedName(c.name, c.number), c.numbered) << c.number;
}

// Only the last extension is replaced: "a.tml.tml" becomes "A.TML.BAK", not "A.BAK".
TEST(MeasurementStoreNames, ABackupNameUpperCasesTheNameAndReplacesOnlyItsExtension) {
  const BackupCase cases[] = {
      {u"m0001.tml", u"M0001.BAK"},
      {u"Fahrt.Tml", u"FAHRT.BAK"},
      {u"a.tml.tml", u"A.TML.BAK"},
      {u"tmlfahrt.tml", u"TMLFAHRT.BAK"},
  };
  for (const BackupCase& c : cases) EXPECT_EQ(BackupName(c.name), c.backup);
}

// M0001.TML and M0001_000.TML are both taken, so 1 is the first free number. The moved file leaves
// temp, and neither older file changes.
TEST_F(MeasurementStore, AClashTakesTheFirstFreeNumberAndKeepsEveryFile) {
  Put(store.Path() / "M0001.TML", 1);
  Put(store.Path() / "M0001_000.TML", 2);
  Put(temp.Path() / "M0001.TML", 3);

  EXPECT_EQ(measurements.TakeIn(temp.Path() / "M0001.TML"), store.Path() / "M0001_001.TML");
  EXPECT_EQ(Names(store.Path()), (std::vector<std::string>{"M0001.TML", "M0001_000.TML", "M0001_001.TML"}));
  EXPECT_EQ(Content(store.Path() / "M0001.TML"), Bytes(3, 1));
  EXPECT_EQ(Content(store.Path() / "M0001_000.TML"), Bytes(3, 2));
  EXPECT_EQ(Content(store.Path() / "M0001_001.TML"), Bytes(3, 3));
  EXPECT_TRUE(Names(temp.Path()).empty());
}

// A name that differs only in case clashes, so the lower-case file is kept and the new one gets
// _000.
TEST_F(MeasurementStore, ANameTakenInAnotherCaseCountsAsTaken) {
  Put(store.Path() / "m0001.tml", 1);
  Put(temp.Path() / "M0001.TML", 2);
  EXPECT_EQ(measurements.TakeIn(temp.Path() / "M0001.TML"), store.Path() / "M0001_000.TML");
  EXPECT_EQ(Content(store.Path() / "m0001.tml"), Bytes(3, 1));
}

// With no source, or no store folder, TakeIn gives a false result and the source stays where it
// was.
TEST_F(MeasurementStore, AMoveThatFailsForAnotherReasonMovesNothing) {
  EXPECT_FALSE(measurements.TakeIn(temp.Path() / "GONE.TML")) << "the copy is not there";
  EXPECT_TRUE(Names(store.Path()).empty());

  Put(temp.Path() / "M0002.TML", 4);
  const CMeasurementStore missing(store.Path() / "none");
  EXPECT_FALSE(missing.TakeIn(temp.Path() / "M0002.TML")) << "the store is not there";
  EXPECT_EQ(Content(temp.Path() / "M0002.TML"), Bytes(3, 4));
}

// Only the file name is upper-cased; the folder keeps "Messungen". A second backup gets _000
// instead of replacing M0001.BAK.
TEST_F(MeasurementStore, ABackupNeverReplacesAnOlderOne) {
  const fs::path folder = store.Path() / "Messungen";  // the folder keeps its case
  fs::create_directory(folder);
  const CMeasurementStore lower(folder);
  Put(folder / "m0001.tml", 1);
  EXPECT_EQ(lower.MoveToBackup("m0001.tml"), folder / "M0001.BAK");
  Put(folder / "m0001.tml", 2);
  EXPECT_EQ(lower.MoveToBackup("m0001.tml"), folder / "M0001_000.BAK");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"M0001.BAK", "M0001_000.BAK"}));
  EXPECT_EQ(Content(folder / "M0001.BAK"), Bytes(3, 1));
  EXPECT_EQ(Content(folder / "M0001_000.BAK"), Bytes(3, 2));

  EXPECT_FALSE(lower.MoveToBackup("m0001.tml")) << "nothing left to back up";
  EXPECT_EQ(Names(folder).size(), 2u);
}

// The .tml extension matches in any case, but .BAK, .tmlx and a folder named d.tml are left out.
// a.tml comes first although b.TML was written first. A missing folder gives a false result.
TEST_F(MeasurementStore, ListsMeasurementsInAnyCaseAndNothingElse) {
  Put(store.Path() / "b.TML", 1);
  Put(store.Path() / "a.tml", 1);
  Put(store.Path() / "A.BAK", 1);
  Put(store.Path() / "c.tmlx", 1);
  fs::create_directory(store.Path() / "d.tml");
  EXPECT_EQ(measurements.List(), (std::vector<fs::path>{"a.tml", "b.TML"}));
  EXPECT_FALSE(CMeasurementStore(store.Path() / "none").List());
}
