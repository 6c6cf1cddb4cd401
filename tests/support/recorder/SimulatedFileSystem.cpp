// Folders and files of the simulated recorder.
#include "tests/support/recorder/SimulatedFileSystem.h"

#include <algorithm>

#include "base/FolderPaths.h"
#include "base/Utf16.h"

namespace qvtest {
namespace {

// Empty parts from leading, doubled or trailing slashes are skipped: "/A//B/" gives {"A", "B"},
// and "" gives none, which means the root.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    if (slash != 0) parts.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

// Both names are compared uppercased, so "a.tml" and "A.TML" are one key; a map keeps the spelling
// it first stored.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
  return qv::AsciiUpper(a) < qv::AsciiUpper(b);
}

// Each index file is uppercased, filled with zero bytes and put in the root, beside one folder per
// language code.
void SimulatedFileSystem::AddStandardLayout(std::size_t indexFileSize) {
  AddFolder("M0000000");
  AddFolder("FEDRESU");
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    AddFolder(qv::LanguageCode(language));
    AddFile(qv::AsciiUpper(qv::IndexFileName(language)), Bytes(indexFileSize, 0));
  }
}

// An empty path finds the root; a part that names a file, or nothing, gives null.
const SimulatedFileSystem::Folder* SimulatedFileSystem::Find(std::string_view path) const {
  const Folder* folder = &m_root;
  for (const std::string& part : SplitPath(path)) {
    const auto it = folder->folders.find(part);
    if (it == folder->folders.end()) return nullptr;
    folder = it->second.get();
  }
  return folder;
}

// Missing folders along the path are created; existing ones, and their contents, are kept.
SimulatedFileSystem::Folder& SimulatedFileSystem::Make(std::string_view path) {
  Folder* folder = &m_root;
  for (const std::string& part : SplitPath(path)) {
    // operator[] inserts an empty pointer for a new name, which the next line fills.
    auto& child = folder->folders[part];
    if (!child) child = std::make_unique<Folder>();
    folder = child.get();
  }
  return *folder;
}

void SimulatedFileSystem::AddFolder(std::string_view path) { Make(path); }

void SimulatedFileSystem::AddFile(std::string_view path, Bytes content) {
  const std::size_t slash = path.rfind('/');
  // A path without '/' puts the file in the root; otherwise its folder is created if needed.
  Folder& folder = slash == std::string_view::npos ? m_root : Make(path.substr(0, slash));
  // An existing file of the same name, in any case, has its content replaced, and its stored
  // spelling is kept.
  folder.files[std::string(slash == std::string_view::npos ? path : path.substr(slash + 1))] = std::move(content);
}

bool SimulatedFileSystem::HasFolder(std::string_view path) const { return Find(path) != nullptr; }

const SimulatedFileSystem::Bytes* SimulatedFileSystem::File(std::string_view path) const {
  const std::size_t slash = path.rfind('/');
  // The folder part must already exist; nothing is created here.
  const Folder* folder = slash == std::string_view::npos ? &m_root : Find(path.substr(0, slash));
  if (folder == nullptr) return nullptr;
  const auto it = folder->files.find(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  return it == folder->files.end() ? nullptr : &it->second;
}

std::vector<std::string> SimulatedFileSystem::FileNames(std::string_view folderPath) const {
  std::vector<std::string> names;
  if (const Folder* folder = Find(folderPath))
    for (const auto& [name, content] : folder->files) names.push_back(name);
  return names;
}

std::vector<std::string> SimulatedFileSystem::FolderNames(std::string_view folderPath) const {
  std::vector<std::string> names;
  if (const Folder* folder = Find(folderPath))
    for (const auto& [name, child] : folder->folders) names.push_back(name);
  // As for files, missing folders give an empty list, and the order ignores case.
  return names;
}

namespace {

// Keys are full paths from the root, so "M0000000/" comes with size 0 and then the files below it,
// such as "M0000000/A.TML".
void AddToTree(const SimulatedFileSystem::Folder& folder, const std::string& path, std::map<std::string, std::size_t>& tree) {
  for (const auto& [name, content] : folder.files) tree[path + name] = content.size();
  for (const auto& [name, child] : folder.folders) {
    tree[path + name + "/"] = 0;
    AddToTree(*child, path + name + "/", tree);
  }
}

}  // namespace

std::map<std::string, std::size_t> SimulatedFileSystem::Tree() const {
  std::map<std::string, std::size_t> tree;
  AddToTree(m_root, "", tree);
  return tree;
}

SimulatedFileSystem::Folder& SimulatedFileSystem::Current() {
  Folder* folder = &m_root;
  // at() throws std::out_of_range if a folder on the current path is no longer there.
  for (const std::string& part : m_current) folder = folder->folders.at(part).get();
  return *folder;
}

std::string SimulatedFileSystem::CurrentPath() const {
  std::string path;
  // Parts are joined with '/'; at the root the path is "".
  for (const std::string& part : m_current) path += (path.empty() ? "" : "/") + part;
  return path;
}

bool SimulatedFileSystem::Enter(const std::string& name) {
  const auto it = Current().folders.find(name);
  if (it == Current().folders.end()) return false;
  // The stored key is pushed rather than `name`, so CurrentPath shows the folder's own spelling.
  m_current.push_back(it->first);
  return true;
}

bool SimulatedFileSystem::Leave() {
  // At the root there is nothing to leave.
  if (m_current.empty()) return false;
  m_current.pop_back();
  return true;
}

}  // namespace qvtest
