/*
 * Reads, replaces, removes and looks up files by name in one folder, checking each name with
 * IsSafeFileName before it becomes part of a path. Both read functions share ReadFile, which
 * examines the opened descriptor and caps the size. WriteAtomic fills a temporary file, syncs it
 * and renames it over the target, so the target name leads to either the old content or the new.
 * Failures come back as text, and an empty text from a write or removal means success.
 */
#include "platform/net/data_folder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace rc {

namespace {

constexpr std::size_t kMaxNameLength = 64;

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  // Takes ownership of `fd`. The -1 of a failed open is accepted: valid() is then false and
  // nothing is closed.
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string Errno() {
  return std::strerror(errno);
}

// A name no safe file name can take (it starts with a dot) and no other writer picks.
std::string TemporaryName(std::string_view name) {
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  // The pid separates processes and the counter separates calls within one; the random part covers
  // a pid used again while an old temporary file remains.
  return fmt::format(".{}.{}-{}-{:x}.tmp", name, ::getpid(), ++counter, random());
}

}  // namespace

// write() may accept only part of the data: if it takes 4 of 10 bytes, the loop goes on with the
// other 6. On false, the bytes already written stay in the file.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool IsSafeFileName(std::string_view name) {
  // Refusing a leading dot rules out "." and ".." as well as temporary names. With no slash among
  // the allowed characters, the name stays a single path component.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string CacheFileName(std::string_view address, std::string_view extension) {
  // 64-bit FNV-1a, which gives an address the same name in every run. Reading bytes as unsigned
  // char keeps values above 127 from being sign-extended in the XOR.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : address) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return fmt::format("{:016x}.{}", hash, extension);
}

namespace {

// `flags` adds to the open mode: DataFolder::Read passes O_NOFOLLOW, ReadRegularFile passes 0 and
// follows links. `bytes` is filled only on success, and `missing` is set only when the open fails
// with ENOENT.
FileReadResult ReadFile(const std::filesystem::path& path, std::size_t max_bytes, int flags) {
  FileReadResult result;
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags));
  if (!fd.valid()) {
    result.missing = errno == ENOENT;
    result.error = fmt::format("{}: {}", path.string(), Errno());
    return result;
  }
  struct stat info {};
  // Checks the open descriptor rather than the path, so the file examined is the file read even if
  // the name is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = fmt::format("{}: not a regular file", path.string());
    return result;
  }
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    result.error = fmt::format("{}: larger than {} bytes", path.string(), max_bytes);
    return result;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = fmt::format("{}: {}", path.string(), Errno());
      return result;
    }
    if (n == 0) break;
    // The file can grow after fstat, so the limit is tested again before each append. With a limit
    // of 20000, a block of 16384 fits and a further 4000 is refused.
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      result.error = fmt::format("{}: larger than {} bytes", path.string(), max_bytes);
      return result;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t max_bytes) {
  return ReadFile(path, max_bytes, 0);
}

FileReadResult DataFolder::Read(std::string_view name, std::size_t max_bytes) const {
  if (!IsSafeFileName(name)) {
    FileReadResult refused;
    refused.error = fmt::format("refused file name \"{}\"", name);
    return refused;
  }
  return ReadFile(folder_ / std::string(name), max_bytes, O_NOFOLLOW);
}

std::string DataFolder::WriteAtomic(std::string_view name, std::string_view bytes) const {
  if (!IsSafeFileName(name)) return fmt::format("refused file name \"{}\"", name);
  // The temporary file, the rename and the cleanup all go through this descriptor, so they stay in
  // the same directory even if its path changes.
  Fd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return fmt::format("{}: {}", folder_.string(), Errno());
  const std::string temporary = TemporaryName(name);
  const std::string target(name);
  {
    Fd file(::openat(folder.get(), temporary.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid()) return fmt::format("{}: {}", (folder_ / temporary).string(), Errno());
    // The data must reach the disk before the rename; otherwise a crash could leave the target
    // name on incomplete content.
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
      // Copied first because unlinkat may overwrite errno.
      const std::string error = Errno();
      ::unlinkat(folder.get(), temporary.c_str(), 0);
      return fmt::format("{}: {}", (folder_ / target).string(), error);
    }
  }
  // rename() replaces a link named `target` itself, never what it points to.
  if (::renameat(folder.get(), temporary.c_str(), folder.get(), target.c_str()) != 0) {
    const std::string error = Errno();
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return fmt::format("{}: {}", (folder_ / target).string(), error);
  }
  // Makes the rename itself durable. If this fails, an error is returned although the new content
  // already stands under the target name.
  if (::fsync(folder.get()) != 0) return fmt::format("{}: {}", folder_.string(), Errno());
  return {};
}

std::string DataFolder::Remove(std::string_view name) const {
  if (!IsSafeFileName(name)) return fmt::format("refused file name \"{}\"", name);
  const auto path = folder_ / std::string(name);
  // A file that is already absent counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return fmt::format("{}: {}", path.string(), Errno());
  }
  return {};
}

bool DataFolder::Exists(std::string_view name) const {
  if (!IsSafeFileName(name)) return false;
  const auto path = folder_ / std::string(name);
  struct stat info {};
  // lstat does not follow links, so a link gives false, in line with Read, which will not open
  // one.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace rc
