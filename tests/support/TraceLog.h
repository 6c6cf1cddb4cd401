// The trace lines of a test: installed for its lifetime, it keeps every line written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Trace.h"

namespace qvtest {

class TraceLog : public platform::TraceSink {
 public:
  TraceLog() : m_previous(platform::InstallTraceSink(this)) {}
  ~TraceLog() override { platform::InstallTraceSink(m_previous); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void Write(std::string_view line) override { m_lines.emplace_back(line); }
  const std::vector<std::string>& Lines() const { return m_lines; }
  // The lines' texts, without their "<file>(<line>): ".
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const std::string& line : m_lines) {
      const std::size_t end = line.find("): ");
      texts.push_back(end == std::string::npos ? line : line.substr(end + 3));
    }
    return texts;
  }
  // Whether a line ends in `text` (the part after "<file>(<line>): ").
  bool Has(std::string_view text) const {
    for (const std::string& line : m_lines)
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }

 private:
  platform::TraceSink* m_previous;
  std::vector<std::string> m_lines;
};

}  // namespace qvtest
