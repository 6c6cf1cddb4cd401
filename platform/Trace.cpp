// The trace seam: an installed sink, or standard error or a file named by QUORVANTRIX_TRACE.
#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr char kVariable[] = "QUORVANTRIX_TRACE";

// Deleter that leaves stderr open, because the trace only borrows it.
struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr && file != stderr) std::fclose(file);
  }
};

// Where the environment sends the lines, decided once: nowhere, standard error or a file.
class EnvironmentTrace : public TraceSink {
 public:
  // A missing or empty variable leaves m_file null, so On() is false. "stderr" reuses the standard
  // stream, and any other value is a path opened for appending; if that fopen fails, tracing stays
  // off.
  EnvironmentTrace() {
    const char* target = std::getenv(kVariable);
    if (target == nullptr || *target == '\0') return;
    const std::string name(target);
    m_file.reset(name == "stderr" ? stderr : std::fopen(name.c_str(), "a"));
  }
  bool On() const { return m_file != nullptr; }
  void Write(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), m_file.get());
    // Flushed after each line, so lines already written are not left in the buffer if the program
    // stops.
    std::fflush(m_file.get());
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> m_file;
};

// A function-local static: the variable is read on first use only, so later changes to the
// environment have no effect.
EnvironmentTrace& Environment() {
  static EnvironmentTrace trace;
  return trace;
}

TraceSink* g_sink = nullptr;

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// True whenever a sink is installed, even when the environment turns tracing off.
bool TraceOn() { return g_sink != nullptr || Environment().On(); }

void TraceLine(std::string_view sourceFile, int line, std::string_view text) {
  if (!TraceOn()) return;
  // Example: "src/a\\Link.cpp", 42, "x" gives "Link.cpp(42): x", since both slash kinds split the
  // path. No newline is added; callers end their text themselves.
  std::string whole(FileName(sourceFile));
  whole += '(';
  whole += std::to_string(line);
  whole += "): ";
  whole += text;
  if (g_sink != nullptr) {
    g_sink->Write(whole);
  } else {
    Environment().Write(whole);
  }
}

TraceSink* InstallTraceSink(TraceSink* sink) {
  TraceSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

}  // namespace platform
