// Temporary-file-and-rename saving.
#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/FileSystem.h"

namespace qv {
namespace {

constexpr int kTemporaryNameTries = 16;

// 64 bits from the kernel's random source; should it fail, the clock still varies the name
// (the exclusive create below is what keeps a planted link out).
std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits)) return bits;
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         (static_cast<std::uint64_t>(::getpid()) << 32);
}

// "<target>.~<16 random hex digits>.tmp": a name nobody can foresee and plant a link under.
std::filesystem::path RandomTemporaryName(const std::filesystem::path& target) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t bits = RandomBits();
  std::string suffix = ".~";
  for (int digit = 0; digit < 16; ++digit, bits >>= 4) suffix += kDigits[bits & 0xFu];
  std::filesystem::path temporary = target;
  temporary += suffix + ".tmp";
  return temporary;
}

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

// Creates the temporary file exclusively, never through a link; empty path and null, with the
// reason in `error`, when no fresh name could be made.
std::FILE* CreateTemporaryFile(const std::filesystem::path& target, std::filesystem::path& temporary, std::error_code& error) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary = RandomTemporaryName(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = LastError();
      if (errno == EEXIST) continue;
      break;
    }
    if (std::FILE* file = ::fdopen(fd, "wb")) return file;
    error = LastError();
    ::close(fd);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    break;
  }
  temporary.clear();
  return nullptr;
}

enum class NewFileResult { Written, Failed, AlreadyThere };

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Where no file was, there is no old content to keep: the bytes go straight into a new file,
// which a failure removes again. Saves the temporary file's rename, and a file that appeared
// meanwhile is left to the temporary-file path.
NewFileResult WriteNewFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.c_str(), "wbx"));
  if (file == nullptr) return errno == EEXIST ? NewFileResult::AlreadyThere : NewFileResult::Failed;
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  written = std::fflush(file.get()) == 0 && written;
  written = std::fclose(file.release()) == 0 && written;
  if (written) return NewFileResult::Written;
  std::error_code ignored;
  std::filesystem::remove(target, ignored);
  return NewFileResult::Failed;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : m_target(std::move(target)) {
  std::error_code error;
  m_file = CreateTemporaryFile(m_target, m_temporary, error);
  if (m_file == nullptr) Failed(error);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Failed(std::error_code error) {
  if (!m_error) m_error = error ? error : std::make_error_code(std::errc::io_error);
  m_failed = true;
}

bool AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (m_failed || m_file == nullptr) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) Failed(LastError());
  return !m_failed;
}

bool AtomicFile::Commit() {
  if (m_failed || m_file == nullptr) {
    Discard();
    return false;
  }
  errno = 0;
  const bool flushed = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
  if (!flushed) Failed(LastError());
  errno = 0;
  const bool closed = std::fclose(m_file) == 0;
  if (!closed) Failed(LastError());
  m_file = nullptr;
  if (!flushed || !closed) {
    Discard();
    return false;
  }
  std::error_code error;
  std::filesystem::rename(m_temporary, m_target, error);
  if (error) {
    Failed(error);
    Discard();
    return false;
  }
  m_temporary.clear();
  return true;
}

void AtomicFile::Discard() {
  m_failed = true;
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_temporary.empty()) {
    std::error_code ignored;
    std::filesystem::remove(m_temporary, ignored);
    m_temporary.clear();
  }
}

bool SaveFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  AtomicFile file(target);
  return file.Write(bytes) && file.Commit();
}

bool SaveFileAtomicIfChanged(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  if (std::filesystem::is_regular_file(status)) {
    const auto existing = ReadWholeFile(target, bytes.size());
    if (existing && std::equal(existing->begin(), existing->end(), bytes.begin(), bytes.end())) return true;
  } else if (status.type() == std::filesystem::file_type::not_found) {
    const NewFileResult created = WriteNewFile(target, bytes);
    if (created != NewFileResult::AlreadyThere) return created == NewFileResult::Written;
  }
  return SaveFileAtomic(target, bytes);
}

bool CopyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target) {
  constexpr std::size_t kChunk = 64 * 1024;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(source.c_str(), "rb"));
  if (in == nullptr) return false;
  AtomicFile out(target);
  std::vector<std::uint8_t> chunk(kChunk);
  std::size_t read = 0;
  while ((read = std::fread(chunk.data(), 1, chunk.size(), in.get())) > 0) {
    if (!out.Write(std::span(chunk).first(read))) return false;
  }
  return std::ferror(in.get()) == 0 && out.Commit();
}

}  // namespace qv
