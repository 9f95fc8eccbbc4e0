/*
 * Checks that Windows error codes become generic-category error codes whose messages are the
 * portable text, that unlisted codes fall back to io_error, that zero gives no error, and that
 * errno follows the thread's last system error.
 */
#include "platform/win32/win32_error.h"

#include <windows.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace brontel::platform::win32 {
namespace {

TEST(Win32ErrorTest, SystemCodesBecomePortableErrors) {
  // Each case pairs a system code with the errc it must map to and the exact message the generic
  // category gives for that errc, so the text checks that no system-formatted sentence leaks
  // through.
  const struct {
    DWORD code;
    std::errc expected;
    const char* text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory, "No such file or directory"},
      {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory, "No such file or directory"},
      {ERROR_ACCESS_DENIED, std::errc::permission_denied, "Permission denied"},
      {ERROR_SHARING_VIOLATION, std::errc::device_or_resource_busy, "Device or resource busy"},
      {ERROR_DISK_FULL, std::errc::no_space_on_device, "No space left on device"},
      {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device, "No space left on device"},
      {ERROR_ALREADY_EXISTS, std::errc::file_exists, "File exists"},
      {ERROR_FILE_EXISTS, std::errc::file_exists, "File exists"},
      {ERROR_WRITE_PROTECT, std::errc::read_only_file_system, "Read-only file system"},
      {ERROR_NOT_SAME_DEVICE, std::errc::cross_device_link, "Invalid cross-device link"},
      {ERROR_DIR_NOT_EMPTY, std::errc::directory_not_empty, "Directory not empty"},
      {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long, "File name too long"},
      // Anything else is a device error, never the system's own sentence.
      {ERROR_CRC, std::errc::io_error, "Input/output error"},
      {0xDEADu, std::errc::io_error, "Input/output error"},
  };
  for (const auto& c : cases) {
    const std::error_code error = ErrorFromWin32(c.code);
    EXPECT_EQ(error, c.expected) << c.code;
    // Categories are compared by address because each std::error_category is a single object and
    // its identity is what makes two codes comparable.
    EXPECT_EQ(&error.category(), &std::generic_category()) << c.code;
    EXPECT_EQ(error.message(), c.text) << c.code;
  }
  // ERROR_SUCCESS yields a default error_code, which converts to false.
  EXPECT_FALSE(ErrorFromWin32(ERROR_SUCCESS));
}

TEST(Win32ErrorTest, LastErrorAndErrno) {
  ::SetLastError(ERROR_SHARING_VIOLATION);
  EXPECT_EQ(LastWin32Error(), std::errc::device_or_resource_busy);
  // The conversion reads the last error set two lines above, so nothing that may change it can
  // stand between them.
  SetErrnoFromLastError();
  // The value of a generic errc is the errno constant itself, so device_or_resource_busy arrives
  // as EBUSY.
  EXPECT_EQ(errno, EBUSY);
  ::SetLastError(ERROR_SUCCESS);
  SetErrnoFromLastError();
  EXPECT_EQ(errno, EIO);  // a failure with no reason given is still a failure
}

}  // namespace
}  // namespace brontel::platform::win32
