// The display image tool run as a program: a failure says why on standard error, ends with code
// 1 and leaves no folder it made; an install into a fresh data root says nothing and succeeds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "base/FolderPaths.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string errors;  // what the tool wrote to standard error
};

// The tool's own last line; Qt may say things of its own before it ("XDG_RUNTIME_DIR not set").
std::string LastLine(const std::string& text) {
  const std::size_t start = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
  return start == std::string::npos ? text : text.substr(start + 1);
}

// Runs the tool in `temp` with `arguments`, standard error into a file.
ToolRun RunTool(const qvtest::TempFolder& temp, const std::string& arguments) {
  const fs::path errors = temp.Path() / "stderr.txt";
  // Qt's font libraries keep caches until exit; their leak reports are no failure of the tool.
  const std::string command = "cd '" + temp.Path().string() + "' && ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen '" QV_IMAGE_TOOL "' " +
                              arguments + " 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ToolRun run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream in(errors, std::ios::binary);
  run.errors = std::string(std::istreambuf_iterator<char>(in), {});
  return run;
}

}  // namespace

// A data root below a plain file cannot be made, for either command.
TEST(DisplayImageToolTest, AFolderThatCannotBeMadeIsNamedOnStandardError) {
  for (const char* command : {"install", "generate"}) {
    SCOPED_TRACE(command);
    qvtest::TempFolder temp;
    std::ofstream(temp.Path() / "file") << "in the way";
    const fs::path dataRoot = temp.Path() / "file" / "Quorvantrix";

    const ToolRun run = RunTool(temp, std::string(command) + " " + dataRoot.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.errors), std::string(QV_IMAGE_TOOL) + ": cannot create " +
                                        qv::LanguageImageFolder(0, dataRoot).string() + ": " +
                                        std::make_error_code(std::errc::not_a_directory).message() + "\n");
    EXPECT_FALSE(fs::exists(dataRoot));
  }
}

// Languages 0 to 2 are made and written; language 3's folder is a plain file: the images of
// the first three go again with their folders, and only what was there stays.
TEST(DisplayImageToolTest, AGenerateThatFailsPartWayLeavesNoFolderItMade) {
  qvtest::TempFolder temp;
  const fs::path dataRoot = temp.Path() / "data";
  fs::create_directories(qv::WorkingFolder(dataRoot));
  std::ofstream(qv::LanguageImageFolder(3, dataRoot)) << "in the way";

  const ToolRun run = RunTool(temp, "generate " + dataRoot.string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(LastLine(run.errors), std::string(QV_IMAGE_TOOL) + ": cannot create " +
                                      qv::LanguageImageFolder(3, dataRoot).string() + ": " +
                                      std::make_error_code(std::errc::not_a_directory).message() + "\n");
  for (int language : {0, 1, 2, 4}) EXPECT_FALSE(fs::exists(qv::LanguageImageFolder(language, dataRoot))) << language;
  EXPECT_TRUE(fs::is_regular_file(qv::LanguageImageFolder(3, dataRoot)));
}

// A script's unset variable ("install \"$ROOT\"") hands the tool an empty data root: that names
// no folder, and nothing is written into the folder the tool runs in.
TEST(DisplayImageToolTest, AnEmptyDataRootIsRefusedAndWritesNothing) {
  for (const char* command : {"install", "generate"}) {
    SCOPED_TRACE(command);
    qvtest::TempFolder temp;
    const ToolRun run = RunTool(temp, std::string(command) + " ''");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(LastLine(run.errors), "usage: " + std::string(QV_IMAGE_TOOL) + " generate <data root> | install [<data root>]\n");
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(temp.Path()), {}), std::vector<fs::path>{temp.Path() / "stderr.txt"});
  }
}

TEST(DisplayImageToolTest, AnInstallIntoAFreshDataRootSucceedsSilently) {
  qvtest::TempFolder temp;
  const fs::path dataRoot = temp.Path() / "Quorvantrix";

  const ToolRun run = RunTool(temp, "install " + dataRoot.string());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    EXPECT_FALSE(fs::is_empty(qv::LanguageImageFolder(language, dataRoot))) << language;
  }
}
