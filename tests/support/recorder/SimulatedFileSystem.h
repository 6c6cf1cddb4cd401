// The recorder's file system as the simulated recorder keeps it: folders and files with
// case-insensitive names, and the folder the recorder is in. Tests fill and inspect it by
// paths such as "M0000000/A.TML".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class SimulatedFileSystem {
 public:
  using Bytes = std::vector<std::uint8_t>;
  struct Folder {
    std::map<std::string, Bytes, CaseInsensitiveLess> files;
    std::map<std::string, std::unique_ptr<Folder>, CaseInsensitiveLess> folders;
  };

  // The recorder's own layout: "M0000000", "FEDRESU", "000" to "014", and "INDEX.000" to
  // "INDEX.014" of `indexFileSize` bytes in the root.
  void AddStandardLayout(std::size_t indexFileSize = 2976);

  // Folders on the way are created.
  void AddFolder(std::string_view path);
  void AddFile(std::string_view path, Bytes content);
  bool HasFolder(std::string_view path) const;
  // Null when there is no such file.
  const Bytes* File(std::string_view path) const;
  std::vector<std::string> FileNames(std::string_view folderPath) const;
  std::vector<std::string> FolderNames(std::string_view folderPath) const;
  // Every folder (its path ending in '/', size 0) and every file with its size, by its path
  // from the root.
  std::map<std::string, std::size_t> Tree() const;

  // The recorder's current folder.
  Folder& Current();
  std::string CurrentPath() const;
  bool Enter(const std::string& name);
  bool Leave();
  void ToRoot() { m_current.clear(); }

 private:
  const Folder* Find(std::string_view path) const;
  Folder& Make(std::string_view path);

  Folder m_root;
  std::vector<std::string> m_current;
};

}  // namespace qvtest
