#include "platform/posix/posix_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brontel::platform::posix {

namespace {

class HeldFolder : public FolderLock {
 public:
  explicit HeldFolder(int fd) : fd_(fd) {}
  ~HeldFolder() override { ::close(fd_); }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// Why `host` could not be opened as a folder, errno telling what open said. A link at the name
// fails as ELOOP, or as ENOTDIR where the kernel checks for a folder first.
std::error_code OpenError(const std::string& host) {
  const int code = errno;
  struct stat info {};
  if ((code == ELOOP || code == ENOTDIR) && ::lstat(host.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode))
      return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  }
  return {code, std::generic_category()};
}

// Whether `fd` is still the folder that `host` names: a holder may have removed it, or put
// another in its place, between the open and the lock.
bool StillNamed(int fd, const std::string& host) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(host.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<FolderLock> LockHostFolder(const std::string& host, std::error_code& error) {
  error.clear();
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      error = OpenError(host);
      return nullptr;
    }
    auto lock = std::make_unique<HeldFolder>(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      error = std::make_error_code(std::errc::device_or_resource_busy);
      return nullptr;
    }
    // A lock on a folder that is gone would keep nobody out: the name is locked afresh.
    if (StillNamed(lock->fd(), host)) return lock;
  }
  // The folder changed under every attempt: someone is busy with it.
  error = std::make_error_code(std::errc::device_or_resource_busy);
  return nullptr;
}

}  // namespace brontel::platform::posix
