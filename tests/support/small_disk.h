#pragma once
// A small disk of its own for tests of what happens when one fills up or turns read-only: a
// tmpfs of a few megabytes mounted on a fresh folder, unmounted and removed afterwards.
// Mounting needs root (CAP_SYS_ADMIN); where it is refused, mounted() is false and refusal()
// says why, so a test can skip with the reason.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace rc::test {

class SmallDisk {
 public:
  explicit SmallDisk(int megabytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rc-disk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      refusal_ = std::strerror(errno);
      return;
    }
    path_ = pattern;
    const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      refusal_ = std::string("mount: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    Free();
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  /// Writes a file until no byte is left; true once the disk said it is full.
  bool Fill() {
    filler_ = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    return filler_ >= 0 && TakeWhatIsLeft();
  }
  /// Fill(), then keeps the disk full until Free(): space given back (a file cut short) is
  /// taken again within a millisecond or so, as another program filling the disk would.
  bool KeepFull() {
    if (!Fill()) return false;
    keeping_ = true;
    keeper_ = std::thread([this] {
      while (keeping_) {
        TakeWhatIsLeft();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    return true;
  }
  /// Gives the space taken by Fill() back.
  void Free() {
    keeping_ = false;
    if (keeper_.joinable()) keeper_.join();
    if (filler_ >= 0) ::close(filler_);
    filler_ = -1;
    std::error_code ignored;
    std::filesystem::remove(path_ / "filler", ignored);
  }
  /// Turns the disk read-only (or writable again).
  bool SetReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, nullptr) == 0;
  }

 private:
  std::filesystem::path path_;
  bool TakeWhatIsLeft() {
    static const char zeros[65536] = {};
    for (std::size_t chunk = sizeof(zeros); chunk > 0; chunk /= 2) {
      while (::write(filler_, zeros, chunk) == static_cast<ssize_t>(chunk)) {
      }
    }
    return errno == ENOSPC;
  }

  bool mounted_ = false;
  std::string refusal_;
  int filler_ = -1;
  std::atomic<bool> keeping_ = false;
  std::thread keeper_;
};

}  // namespace rc::test
