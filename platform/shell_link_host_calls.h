// What our own link object asks of the host it runs on: the times of its target, and where a
// failure's reason goes for the caller's message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace brontel::platform {

// FILETIMEs: 100 ns steps since 1601-01-01, UTC.
struct HostFileTimes {
  std::uint64_t creation = 0;
  std::uint64_t access = 0;
  std::uint64_t write = 0;
};

// The times of the file or folder at `host_path` (as FileSystem::HostPath gives it); nullopt when
// the path is empty or cannot be read. Where the host keeps no birth time, the creation time is
// the last write. Does not raise.
std::optional<HostFileTimes> ReadHostFileTimes(const std::string& host_path);

// Leaves the reason of a failed file call as the thread's last system error, where
// LastSystemError (platform/com.h) reads it: errno on POSIX (the error's own value), the
// Win32 error code that stands for it on Windows. An error of the system category is the
// host's own code (errno or GetLastError value) and is left as it is.
void SetLastFileError(const std::error_code& error);

}  // namespace brontel::platform
