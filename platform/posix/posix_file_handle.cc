/*
 * Implements FileHandle over a POSIX descriptor. Read and Write loop until the count is met and
 * retry on EINTR. Seek maps SeekOrigin onto lseek's whence, and a DOS date and time is converted
 * before it is set as the modification time.
 */
#include "platform/posix/posix_file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_time.h"

namespace brontel::platform::posix {

PosixFileHandle::~PosixFileHandle() { ::close(fd_); }

std::int32_t PosixFileHandle::Read(void* buffer, std::int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    // A zero-byte read means end of file, so a short count comes back; for example, asking for 100
    // bytes with 40 left gives 40.
    if (n == 0) break;
    done += static_cast<std::int32_t>(n);
  }
  return done;
}

std::int32_t PosixFileHandle::Write(const void* buffer, std::int32_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Running out of space returns the partial count rather than -1, for example 0 when the
      // first write already fails.
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return done;
      return done > 0 ? done : -1;
    }
    // A zero-byte write would otherwise loop forever, so it is reported as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      return done;
    }
    done += static_cast<std::int32_t>(n);
  }
  return done;
}

std::int64_t PosixFileHandle::Seek(std::int64_t offset, SeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == SeekOrigin::kCurrent) whence = SEEK_CUR;
  if (origin == SeekOrigin::kEnd) whence = SEEK_END;
  return ::lseek(fd_, static_cast<off_t>(offset), whence);
}

std::int64_t PosixFileHandle::Size() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return -1;
  return info.st_size;
}

bool PosixFileHandle::SetDosDateTime(std::uint32_t dos_date_time) {
  const std::optional<std::time_t> time = DosDateTimeToTime(dos_date_time);
  if (!time) return false;
  timespec times[2] = {};
  // UTIME_OMIT leaves the access time as it is; index 1 is the modification time, whole seconds
  // with tv_nsec at zero.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = *time;
  return ::futimens(fd_, times) == 0;
}

// fsync waits until data and metadata reach the device, not just the kernel's cache.
bool PosixFileHandle::Flush() { return ::fsync(fd_) == 0; }

}  // namespace brontel::platform::posix
