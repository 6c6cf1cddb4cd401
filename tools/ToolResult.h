// What a step of a build-time tool came to: success, or why it failed, in words for the person
// who ran the tool.
#pragma once

#include <string>

struct ToolResult {
  std::string error;  // empty on success

  explicit operator bool() const { return error.empty(); }
};
