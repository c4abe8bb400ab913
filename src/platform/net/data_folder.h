// Files the program keeps in one of its folders (the data or cache folder): read, written
// atomically, removed.
//
// Names are made by the program, never taken from remote text: CacheFileName() turns an
// address into a hash with a fixed extension, and every call refuses a name that is not
// 1 to 64 of [a-z0-9_.-] (and not "." or ".." or hidden). Files are opened with
// O_NOFOLLOW, so a symbolic link planted in the folder is never followed. A write goes to
// a temporary file in the same folder, is fsynced and renamed over the old file, and the
// folder is fsynced, so a crash leaves the old file or the new one, never a mix.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rc {

/// Writes every byte to an open file descriptor, going on after short writes and signals;
/// false on an error (errno says which).
bool WriteAll(int fd, std::string_view bytes);

/// True for 1 to 64 characters of [a-z0-9_.-] that do not start with a dot.
bool IsSafeFileName(std::string_view name);

/// "<16 hex digits of a 64-bit FNV-1a hash of the address>.<extension>"; the extension
/// must itself be a safe name (e.g. "json", "png").
std::string CacheFileName(std::string_view address, std::string_view extension);

struct FileReadResult {
  std::optional<std::string> bytes;  // the whole file, when it could be read
  bool missing = false;              // no such file (not an error for a cache)
  std::string error;                 // why it could not be read; empty on success
};

/// Reads the regular file at `path` (a path the user gave: links are followed) of at most
/// `max_bytes` bytes. It never blocks on what is not a regular file: a FIFO, a device or a
/// folder is refused with "<path>: not a regular file" before anything is read.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t max_bytes);

class DataFolder {
 public:
  /// `folder` is a path the program chose; it is not created here.
  explicit DataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& path() const { return folder_; }

  /// Reads a regular file of at most `max_bytes` bytes.
  FileReadResult Read(std::string_view name, std::size_t max_bytes) const;
  /// Replaces the file with `bytes` atomically; an empty string on success, else the error.
  std::string WriteAtomic(std::string_view name, std::string_view bytes) const;
  /// Removes the file; removing a missing file succeeds. An empty string on success.
  std::string Remove(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace rc
