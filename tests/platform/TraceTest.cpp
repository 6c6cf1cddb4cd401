// The trace seam: lines carry the source file's name and line, reach an installed sink, and go
// nowhere when nothing is installed and the environment names no target.
#include <gtest/gtest.h>

#include "platform/Trace.h"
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
