// Debug trace lines of the recorder link ("Open file not successfull", ...), for diagnosing a
// recorder in the field. Off unless the environment variable QUORVANTRIX_TRACE names "stderr"
// or a file to append to; tests install a sink. Nothing here ever reaches the user.
#pragma once

#include <string_view>

namespace platform {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One whole line: "<source file>(<line>): <text>", the text as the caller gave it.
  virtual void Write(std::string_view line) = 0;
};

// Whether trace lines go anywhere, so callers build their texts only then.
bool TraceOn();

// Writes "<file name>(<line>): <text>" to the installed sink, else where QUORVANTRIX_TRACE says.
void TraceLine(std::string_view sourceFile, int line, std::string_view text);

// Installs `sink` (nullptr: back to the environment's choice); returns the previous one.
TraceSink* InstallTraceSink(TraceSink* sink);

}  // namespace platform

#define QV_TRACE(text)                                                           \
  do {                                                                           \
    if (::platform::TraceOn()) ::platform::TraceLine(__FILE__, __LINE__, (text)); \
  } while (false)
