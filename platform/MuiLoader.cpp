// The MUI loader over dlopen: the container's files are data-only shared objects, mapped by
// absolute path; their resources are exported objects found by name and measured by their
// symbol sizes, so every read stays inside what the file declares.
#include "platform/MuiLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/Utf16.h"
#include "platform/ElfFile.h"
#include "platform/MuiResources.h"

namespace platform {
namespace {

// Per thread, so each thread's GetLastError sees only the error its own calls set through Fail,
// NoString or Free.
thread_local std::uint32_t t_lastError = 0;
// Null means the system loader is used. InstallMuiLoader swaps in another one, such as a test
// fake.
MuiLoader* g_loader = nullptr;

// One mapped file; unmapped when dropped unless Close() was asked first.
class SharedObject {
 public:
  // A file shorter than its headers say is refused before the system's loader maps it.
  static std::optional<SharedObject> Open(const std::filesystem::path& file) {
    if (!IsWholeElfFile(file)) return std::nullopt;
    // RTLD_NOW resolves everything at load time, and RTLD_LOCAL keeps the file's exported resource
    // names out of other objects' symbol lookups.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    return SharedObject(handle);
  }
  // The moved-from object is left null, so only one of the two ever calls dlclose.
  SharedObject(SharedObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  SharedObject& operator=(SharedObject&&) = delete;
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;
  ~SharedObject() {
    if (m_handle != nullptr) dlclose(m_handle);
  }

  // Afterwards the destructor does nothing. Returns false when already closed or when dlclose
  // reports an error.
  bool Close() {
    void* handle = std::exchange(m_handle, nullptr);
    return handle != nullptr && dlclose(handle) == 0;
  }

  // The bytes of the exported data object `symbol`; nothing when the file exports no such object.
  std::optional<std::span<const std::uint8_t>> Resource(const std::string& symbol) const {
    void* address = dlsym(m_handle, symbol.c_str());
    if (address == nullptr) return std::nullopt;
    Dl_info info{};
    void* symbolEntry = nullptr;
    // RTLD_DL_SYMENT yields the symbol's ELF entry. dli_saddr must equal the address so that the
    // entry describes the symbol starting there, not an enclosing one.
    if (dladdr1(address, &info, &symbolEntry, RTLD_DL_SYMENT) == 0 || symbolEntry == nullptr || info.dli_saddr != address)
      return std::nullopt;
    const auto* entry = static_cast<const ElfW(Sym)*>(symbolEntry);
    // Only data objects count: the symbol's size is trusted as the resource's byte length.
    if (ELF64_ST_TYPE(entry->st_info) != STT_OBJECT) return std::nullopt;
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(address), entry->st_size);
  }

  std::optional<MuiConfig> Config() const {
    const auto bytes = Resource(ResourceSymbol(kMuiTypeName, kMuiConfigId));
    if (!bytes) return std::nullopt;
    return ReadMuiConfig(*bytes);
  }

 private:
  explicit SharedObject(void* handle) : m_handle(handle) {}
  void* m_handle;
};

}  // namespace

class MuiModule {
 public:
  // m_satellite is declared after m_mainFile, so on destruction the satellite is unmapped before
  // the main file.
  MuiModule(SharedObject mainFile, SharedObject satellite) : m_mainFile(std::move(mainFile)), m_satellite(std::move(satellite)) {}

  const SharedObject& Satellite() const { return m_satellite; }
  // Both files are unmapped whatever happens to the first.
  bool Close() {
    // Both calls run before the results are combined; a plain && would skip the second close after
    // a failed first.
    const bool satelliteClosed = m_satellite.Close();
    const bool mainClosed = m_mainFile.Close();
    return satelliteClosed && mainClosed;
  }

 private:
  SharedObject m_mainFile;
  SharedObject m_satellite;
};

namespace {

// Returns nullptr so that Load can fail in a single return statement.
std::nullptr_t Fail(std::uint32_t error) {
  t_lastError = error;
  return nullptr;
}

int NoString(std::uint32_t error) {
  t_lastError = error;
  return 0;
}

// The user's UI languages in order of preference, as far as they are proper names.
std::vector<std::u16string> UserUILanguages() {
  std::vector<std::u16string> languages;
  for (const QString& language : QLocale::system().uiLanguages()) {
    std::u16string name = language.toStdU16String();
    if (IsLanguageName(name)) languages.push_back(std::move(name));
  }
  return languages;
}

// ASCII case-insensitive, so "en-us" and "EN-US" match.
bool SameLanguage(std::u16string_view a, std::u16string_view b) { return qv::AsciiUpper(a) == qv::AsciiUpper(b); }

class SystemLoader : public MuiLoader {
 public:
  MuiModule* Load(const std::filesystem::path& mainFile, std::uint32_t languageConvention, std::u16string_view language) override {
    // Only language names are supported, and only absolute paths to a file.
    if (languageConvention != MUI_LANGUAGE_NAME || !mainFile.is_absolute() || !mainFile.has_filename())
      return Fail(kErrorInvalidParameter);
    if (!language.empty() && !IsLanguageName(language)) return Fail(kErrorMuiInvalidLocaleName);

    std::optional<SharedObject> mainObject = SharedObject::Open(mainFile);
    if (!mainObject) {
      std::error_code ignored;
      // Tells a file that exists but was refused apart from one that is absent.
      return Fail(std::filesystem::exists(mainFile, ignored) ? kErrorBadExeFormat : kErrorModuleNotFound);
    }
    const std::optional<MuiConfig> mainConfig = mainObject->Config();
    if (!mainConfig) return Fail(kErrorMuiInvalidRcConfig);
    if (mainConfig->fileType != kMuiFileTypeMain) return Fail(kErrorMuiInvalidFile);
    if (!IsLanguageName(mainConfig->ultimateFallback)) return Fail(kErrorMuiInvalidUltimateFallbackName);

    std::vector<std::u16string> candidates;
    if (language.empty())
      candidates = UserUILanguages();
    else
      candidates.emplace_back(language);
    // The ultimate fallback is tried last, after the requested or preferred languages.
    candidates.push_back(mainConfig->ultimateFallback);

    // For /opt/app/lib.so and candidate en-US, the satellite looked for is
    // /opt/app/en-US/lib.so.mui.
    std::filesystem::path satelliteName = mainFile.filename();
    satelliteName += ".mui";
    for (const std::u16string& candidate : candidates) {
      const std::filesystem::path file = mainFile.parent_path() / qv::Utf16ToUtf8(candidate) / satelliteName;
      std::error_code ignored;
      // A missing candidate moves on to the next one, but a present satellite that fails to load
      // or check ends the search with an error.
      if (!std::filesystem::exists(file, ignored)) continue;
      std::optional<SharedObject> satellite = SharedObject::Open(file);
      if (!satellite) return Fail(kErrorMuiFileNotLoaded);
      const std::optional<MuiConfig> config = satellite->Config();
      if (!config) return Fail(kErrorMuiInvalidRcConfig);
      // A satellite of another language, or of another main file, is not this container's.
      if (config->fileType != kMuiFileTypeSatellite || !SameLanguage(config->languageName, candidate) ||
          config->checksum != mainConfig->checksum)
        return Fail(kErrorMuiInvalidFile);
      // The caller receives ownership and must release it through FreeMUILibrary.
      return std::make_unique<MuiModule>(std::move(*mainObject), std::move(*satellite)).release();
    }
    return Fail(kErrorMuiFileNotFound);
  }

  bool Free(MuiModule* module) override {
    if (module == nullptr) {
      t_lastError = kErrorInvalidHandle;
      return false;
    }
    // Owning the module first means it is deleted even when Close fails.
    const std::unique_ptr<MuiModule> owned(module);
    if (owned->Close()) return true;
    t_lastError = kErrorInvalidHandle;
    return false;
  }
};

MuiLoader& CurrentLoader() { return g_loader != nullptr ? *g_loader : SystemMuiLoader(); }

}  // namespace

MuiModule* LoadMUILibrary(const std::filesystem::path& mainFile, std::uint32_t languageConvention, std::u16string_view language) {
  return CurrentLoader().Load(mainFile, languageConvention, language);
}

int LoadString(const MuiModule* module, unsigned id, std::span<char16_t> buffer) {
  if (module == nullptr) return NoString(kErrorInvalidHandle);
  if (buffer.empty()) return NoString(kErrorInvalidParameter);
  // The string's block is looked up in the satellite only.
  const auto block = module->Satellite().Resource(ResourceSymbol(kResourceTypeString, StringBlockOf(id)));
  if (!block) return NoString(kErrorResourceNameNotFound);
  const std::optional<std::u16string> text = ReadStringFromBlock(*block, id);
  if (!text) return NoString(kErrorInvalidData);
  // An empty string reads as missing, because a returned length of 0 already means failure.
  if (text->empty()) return NoString(kErrorResourceNameNotFound);
  // Leaves room for the terminator. With a 5-unit buffer and an 8-unit text, 4 units and a NUL are
  // written and 4 is returned. The empty-buffer check above keeps size - 1 from wrapping.
  const std::size_t length = std::min(text->size(), buffer.size() - 1);
  std::copy_n(text->begin(), length, buffer.begin());
  buffer[length] = u'\0';
  return static_cast<int>(length);
}

bool FreeMUILibrary(MuiModule* module) { return CurrentLoader().Free(module); }

std::uint32_t GetLastError() { return t_lastError; }

void SetLastError(std::uint32_t error) { t_lastError = error; }

MuiLoader& SystemMuiLoader() {
  static SystemLoader loader;
  return loader;
}

// Returns the previous loader so the caller can restore it. Passing null goes back to the system
// loader.
MuiLoader* InstallMuiLoader(MuiLoader* loader) { return std::exchange(g_loader, loader); }

MuiLibrary::~MuiLibrary() {
  if (m_module != nullptr) FreeMUILibrary(m_module);
}

MuiLibrary::MuiLibrary(MuiLibrary&& other) noexcept : m_module(std::exchange(other.m_module, nullptr)) {}

MuiLibrary& MuiLibrary::operator=(MuiLibrary&& other) noexcept {
  if (this != &other) {
    // The current module is freed before the other's is taken, so it is not leaked.
    if (m_module != nullptr) FreeMUILibrary(m_module);
    m_module = std::exchange(other.m_module, nullptr);
  }
  return *this;
}

bool MuiLibrary::Free() {
  MuiModule* module = std::exchange(m_module, nullptr);
  // Freeing an empty library counts as success.
  return module == nullptr || FreeMUILibrary(module);
}

}  // namespace platform
