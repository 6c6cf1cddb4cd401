// The program's data resources for a test: installed for its lifetime, the program carries
// exactly the resources the test gives it (none at first), whatever the build embedded.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Resources.h"

namespace qvtest {

class ScriptedResources : public platform::ResourceSource {
 public:
  ScriptedResources() : m_previous(platform::InstallResourceSource(this)) {}
  ~ScriptedResources() override { platform::InstallResourceSource(m_previous); }
  ScriptedResources(const ScriptedResources&) = delete;
  ScriptedResources& operator=(const ScriptedResources&) = delete;

  void Set(int id, std::string type, std::vector<std::uint8_t> bytes) {
    m_data[{id, std::move(type)}] = std::move(bytes);
  }

  std::optional<std::vector<std::uint8_t>> Data(int id, std::string_view type) override {
    const auto it = m_data.find({id, std::string(type)});
    if (it == m_data.end()) return std::nullopt;
    return it->second;
  }

 private:
  platform::ResourceSource* m_previous;
  std::map<std::pair<int, std::string>, std::vector<std::uint8_t>> m_data;
};

}  // namespace qvtest
