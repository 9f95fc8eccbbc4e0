/*
 * Translates Windows error codes into generic-category std::error_code values through a linear
 * lookup in a fixed table, with io_error for any code the table lacks; the last-error and errno
 * helpers both rest on this one translation.
 */
#include "platform/win32/win32_error.h"

#include <windows.h>

#include <cerrno>

namespace brontel::platform::win32 {

namespace {

struct Mapping {
  DWORD code;
  std::errc error;
};

// Several system codes share one generic error; both disk-full codes, for instance, give
// no_space_on_device. The lookup stops at the first match, so if a code were listed twice only its
// first entry would count.
constexpr Mapping kMappings[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_INVALID_DRIVE, std::errc::no_such_file_or_directory},
    {ERROR_BAD_NETPATH, std::errc::no_such_file_or_directory},
    {ERROR_BAD_NET_NAME, std::errc::no_such_file_or_directory},
    {ERROR_MOD_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_NOT_READY, std::errc::no_such_device},
    {ERROR_BAD_UNIT, std::errc::no_such_device},
    {ERROR_DEV_NOT_EXIST, std::errc::no_such_device},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_NETWORK_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_CANNOT_MAKE, std::errc::permission_denied},
    {ERROR_PRIVILEGE_NOT_HELD, std::errc::operation_not_permitted},
    {ERROR_WRITE_PROTECT, std::errc::read_only_file_system},
    {ERROR_SHARING_VIOLATION, std::errc::device_or_resource_busy},
    {ERROR_LOCK_VIOLATION, std::errc::device_or_resource_busy},
    {ERROR_BUSY, std::errc::device_or_resource_busy},
    {ERROR_CURRENT_DIRECTORY, std::errc::device_or_resource_busy},
    {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_FILE_EXISTS, std::errc::file_exists},
    {ERROR_ALREADY_EXISTS, std::errc::file_exists},
    {ERROR_DIR_NOT_EMPTY, std::errc::directory_not_empty},
    {ERROR_DIRECTORY, std::errc::not_a_directory},
    {ERROR_NOT_SAME_DEVICE, std::errc::cross_device_link},
    {ERROR_TOO_MANY_OPEN_FILES, std::errc::too_many_files_open},
    {ERROR_NOT_ENOUGH_MEMORY, std::errc::not_enough_memory},
    {ERROR_OUTOFMEMORY, std::errc::not_enough_memory},
    {ERROR_INVALID_HANDLE, std::errc::bad_file_descriptor},
    {ERROR_INVALID_PARAMETER, std::errc::invalid_argument},
    {ERROR_INVALID_NAME, std::errc::invalid_argument},
    {ERROR_BAD_PATHNAME, std::errc::invalid_argument},
    {ERROR_NEGATIVE_SEEK, std::errc::invalid_argument},
    {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
    {ERROR_BUFFER_OVERFLOW, std::errc::filename_too_long},
    {ERROR_FILE_TOO_LARGE, std::errc::file_too_large},
    {ERROR_NOT_SUPPORTED, std::errc::not_supported},
    {ERROR_BAD_EXE_FORMAT, std::errc::executable_format_error},
    {ERROR_BROKEN_PIPE, std::errc::broken_pipe},
};

}  // namespace

// Zero is checked first so that it gives a default, false error_code and not io_error.
std::error_code ErrorFromWin32(std::uint32_t code) {
  if (code == ERROR_SUCCESS) return {};
  for (const Mapping& mapping : kMappings) {
    // make_error_code on an errc always gives the generic category, which is why messages read the
    // same on every host.
    if (mapping.code == code) return std::make_error_code(mapping.error);
  }
  return std::make_error_code(std::errc::io_error);
}

// This reads the calling thread's last error, so it must run before any other system call that
// could overwrite it.
std::error_code LastWin32Error() { return ErrorFromWin32(::GetLastError()); }

void SetErrnoFromLastError() {
  const std::error_code error = LastWin32Error();
  // A generic error's value is the errno constant itself, so ERROR_SHARING_VIOLATION sets EBUSY; a
  // last error of zero still sets EIO, so a caller that saw a failure never reads errno 0.
  errno = error ? error.value() : EIO;
}

}  // namespace brontel::platform::win32
