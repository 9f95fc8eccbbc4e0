/*
 * Reads a host file's write, access and creation times as Windows FILETIME values through statx,
 * and passes file errors on to callers through errno.
 */
#include "platform/shell_link_host_calls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace brontel::platform {

namespace {

// Seconds from 1601-01-01 (the FILETIME epoch) to 1970-01-01.
constexpr std::int64_t kFileTimeEpochOffset = 11644473600;

// FILETIME counts 100-nanosecond units since 1601; for example, tv_sec 0 gives 116444736000000000,
// and times before 1601 come out as 0.
std::uint64_t ToFileTime(const struct statx_timestamp& time) {
  const std::int64_t since_1601 = time.tv_sec + kFileTimeEpochOffset;
  if (since_1601 < 0) return 0;
  return static_cast<std::uint64_t>(since_1601) * 10000000u + time.tv_nsec / 100;
}

}  // namespace

std::optional<HostFileTimes> ReadHostFileTimes(const std::string& host_path) {
  struct statx info {};
  if (host_path.empty() ||
      ::statx(AT_FDCWD, host_path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    return std::nullopt;
  }
  HostFileTimes times;
  times.write = ToFileTime(info.stx_mtime);
  times.access = ToFileTime(info.stx_atime);
  // Not every host file system keeps a birth time.
  times.creation = (info.stx_mask & STATX_BTIME) ? ToFileTime(info.stx_btime) : times.write;
  return times;
}

void SetLastFileError(const std::error_code& error) {
  // Only errno-style codes are copied; a code of any other category leaves errno as it was.
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    errno = error.value();
  }
}

}  // namespace brontel::platform
