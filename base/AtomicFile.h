// Saves a file so that a failure never leaves it half written: the bytes go to a temporary
// file beside the target, which replaces the target only when everything was written. The
// temporary file gets a name nobody can foresee and is created exclusively, never through a
// link, so that nothing planted beside the target can redirect the bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

namespace qv {

class AtomicFile {
 public:
  // IsOpen() is false when no temporary file could be created beside `target`.
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();  // removes the temporary file unless Commit succeeded
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool IsOpen() const { return m_file != nullptr; }
  // False on any short write; once one write failed, Commit fails too.
  bool Write(std::span<const std::uint8_t> bytes);
  // Flushes, closes and renames over the target. False leaves the old target untouched.
  bool Commit();
  // Why the first step that failed did: the system's error; empty while nothing failed.
  std::error_code Error() const { return m_error; }

 private:
  void Discard();
  // Keeps the system's error of the first failure.
  void Failed(std::error_code error);

  std::filesystem::path m_target;
  std::filesystem::path m_temporary;
  std::FILE* m_file = nullptr;
  bool m_failed = false;
  std::error_code m_error;
};

// One-call form: writes `bytes` to `target` atomically.
bool SaveFileAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// As SaveFileAtomic, but a target that already holds exactly `bytes` is left as it is, so
// files rewritten at every start cost no new file when nothing changed; a target that does
// not exist yet is written directly and removed again when the write fails.
bool SaveFileAtomicIfChanged(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Copies the file `source` to `target` atomically: the target, replaced or new, appears only
// once every byte was copied. False when the source cannot be read or the target written.
bool CopyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace qv
