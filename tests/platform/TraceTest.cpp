// The trace seam: lines carry the source file's name and line, reach an installed sink, go to
// standard error or a file the environment names, and nowhere when it names nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Trace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceLog.h"

TEST(Trace, ALineCarriesTheSourceFileNameAndLine) {
  qvtest::TraceLog log;
  ASSERT_TRUE(platform::TraceOn());
  platform::TraceLine("/somewhere/recorder/QVDevice.cpp", 42, "Open file not successfull\n");
  QV_TRACE("Close Transfer\n");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "QVDevice.cpp(42): Open file not successfull\n");
  EXPECT_EQ(log.Lines()[1].rfind("TraceTest.cpp(", 0), 0u) << log.Lines()[1];
  EXPECT_TRUE(log.Has("Close Transfer\n"));
}

TEST(Trace, WithoutSinkOrVariableTracingIsOff) {
  if (std::getenv("QUORVANTRIX_TRACE") != nullptr) GTEST_SKIP() << "the environment asks for a trace";
  EXPECT_FALSE(platform::TraceOn());
  {
    qvtest::TraceLog log;
    EXPECT_TRUE(platform::TraceOn());
  }
  EXPECT_FALSE(platform::TraceOn());
}

namespace {

// Run in a child process of its own: the environment's choice is read once per process.
[[noreturn]] void TraceThroughTheEnvironment(const char* target) {
  setenv("QUORVANTRIX_TRACE", target, 1);
  std::fprintf(stderr, "on=%d\n", platform::TraceOn() ? 1 : 0);
  platform::TraceLine("/src/recorder/QVDeviceFileSystem.cpp", 7, "Open file not successfull\n");
  std::exit(0);
}

// A file named by the variable keeps what it held and receives the lines after it; the child
// shows the file's whole content on standard error.
[[noreturn]] void TraceIntoAFile() {
  std::string content;
  {
    qvtest::TempFolder folder;
    const std::string file = (folder.Path() / "trace.log").string();
    std::ofstream(file) << "earlier line\n";
    setenv("QUORVANTRIX_TRACE", file.c_str(), 1);
    platform::TraceLine("/src/recorder/QVDeviceFileSystem.cpp", 7, "Open file not successfull\n");
    platform::TraceLine("/src/recorder/QVDeviceTransfer.cpp", 12, "Close Transfer\n");
    std::ifstream in(file, std::ios::binary);
    content.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::fprintf(stderr, "[%s]", content.c_str());
  std::exit(0);
}

}  // namespace

TEST(TraceDeathTest, TheVariableNamesStandardErrorOrAFileAndEmptyMeansOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TraceThroughTheEnvironment("stderr"), testing::ExitedWithCode(0),
              testing::StrEq("on=1\nQVDeviceFileSystem.cpp(7): Open file not successfull\n"));
  EXPECT_EXIT(TraceThroughTheEnvironment(""), testing::ExitedWithCode(0), testing::StrEq("on=0\n"));
  EXPECT_EXIT(TraceIntoAFile(), testing::ExitedWithCode(0),
              testing::StrEq("[earlier line\nQVDeviceFileSystem.cpp(7): Open file not successfull\n"
                             "QVDeviceTransfer.cpp(12): Close Transfer\n]"));
}
