// Our stand-in for the MUI resource loader: maps a language container (a data-only main file
// and the satellite of a language, "<folder>/<language>/<main file name>.mui") by absolute path,
// checks that the satellite belongs to the main file, and loads strings from the satellite.
// Failures leave a last-error code with the system's values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform {

// Languages are named ("en-US"); the only convention the loader knows.
inline constexpr std::uint32_t MUI_LANGUAGE_NAME = 0x8;

// The last-error codes the loader leaves.
enum : std::uint32_t {
  kErrorInvalidHandle = 6,
  kErrorInvalidData = 13,
  kErrorInvalidParameter = 87,
  kErrorModuleNotFound = 126,
  kErrorBadExeFormat = 193,
  kErrorResourceNameNotFound = 1814,
  kErrorMuiFileNotFound = 15100,
  kErrorMuiInvalidFile = 15101,
  kErrorMuiInvalidRcConfig = 15102,
  kErrorMuiInvalidLocaleName = 15103,
  kErrorMuiInvalidUltimateFallbackName = 15104,
  kErrorMuiFileNotLoaded = 15105,
};

// A loaded container; only the loader looks inside.
class MuiModule;

// Loads the container whose main file is `mainFile`, which must be an absolute path (a bare
// or relative name is refused, so no search path is ever asked), and its satellite for
// `language`, or, when that is empty, for the first of the user's UI languages that has one,
// else for the main file's ultimate fallback. nullptr and the last error on failure.
MuiModule* LoadMUILibrary(const std::filesystem::path& mainFile, std::uint32_t languageConvention, std::u16string_view language = {});

// Copies string `id` of the container's string table into `buffer`, cut after
// buffer.size() - 1 code units and zero-terminated; returns the units copied, or 0 and the last
// error when there is no such string (an empty string counts as missing).
int LoadString(const MuiModule* module, unsigned id, std::span<char16_t> buffer);

// Unmaps the container; false and the last error when it cannot be freed. The handle is gone
// either way.
bool FreeMUILibrary(MuiModule* module);

// The error code of the loader's last failure on this thread.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t error);

// What LoadMUILibrary and FreeMUILibrary do; tests install one that counts or fails.
class MuiLoader {
 public:
  virtual ~MuiLoader() = default;
  virtual MuiModule* Load(const std::filesystem::path& mainFile, std::uint32_t languageConvention, std::u16string_view language) = 0;
  virtual bool Free(MuiModule* module) = 0;
};

// The loader that maps the files, which an installed loader may pass its calls on to.
MuiLoader& SystemMuiLoader();

// Installs `loader` (nullptr restores the system loader); returns the previous one.
MuiLoader* InstallMuiLoader(MuiLoader* loader);

// Holds a loaded container: Free() frees it and tells whether that worked; the destructor frees
// quietly whatever is still held.
class MuiLibrary {
 public:
  MuiLibrary() = default;
  explicit MuiLibrary(MuiModule* module) : m_module(module) {}
  ~MuiLibrary();
  MuiLibrary(MuiLibrary&& other) noexcept;
  MuiLibrary& operator=(MuiLibrary&& other) noexcept;
  MuiLibrary(const MuiLibrary&) = delete;
  MuiLibrary& operator=(const MuiLibrary&) = delete;

  const MuiModule* Get() const { return m_module; }
  explicit operator bool() const { return m_module != nullptr; }
  // FreeMUILibrary on the held container; true when nothing was held.
  bool Free();

 private:
  MuiModule* m_module = nullptr;
};

}  // namespace platform
