/*
 * Gives the shell-link code a file's three times as the host keeps them, and sets the thread's
 * last Win32 error from a std::error_code.
 */
#include "platform/shell_link_host_calls.h"

#include <windows.h>

#include "platform/win32/wide_path.h"

namespace brontel::platform {

namespace {

std::uint64_t ToFileTime(const FILETIME& time) {
  // Joins the two 32-bit halves: high 1 and low 2 give 0x100000002, the FILETIME count of
  // 100-nanosecond intervals.
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

std::optional<HostFileTimes> ReadHostFileTimes(const std::string& host_path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // An empty path gives nullopt without asking the system.
  if (host_path.empty() ||
      !::GetFileAttributesExW(win32::WidePath(host_path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  return HostFileTimes{ToFileTime(data.ftCreationTime), ToFileTime(data.ftLastAccessTime),
                       ToFileTime(data.ftLastWriteTime)};
}

void SetLastFileError(const std::error_code& error) {
  // A system-category code already holds a Win32 error and passes unchanged. The generic errors
  // listed below map to Win32 codes, and any other error becomes ERROR_GEN_FAILURE.
  if (error.category() == std::system_category()) {
    ::SetLastError(static_cast<DWORD>(error.value()));
    return;
  }
  DWORD code = ERROR_GEN_FAILURE;
  if (error == std::errc::no_such_file_or_directory) {
    code = ERROR_FILE_NOT_FOUND;
  } else if (error == std::errc::not_a_directory) {
    code = ERROR_PATH_NOT_FOUND;
  } else if (error == std::errc::permission_denied || error == std::errc::is_a_directory ||
             error == std::errc::operation_not_permitted ||
             error == std::errc::read_only_file_system) {
    code = ERROR_ACCESS_DENIED;
  } else if (error == std::errc::device_or_resource_busy) {
    code = ERROR_SHARING_VIOLATION;
  } else if (error == std::errc::no_space_on_device) {
    code = ERROR_DISK_FULL;
  }
  ::SetLastError(code);
}

}  // namespace brontel::platform
