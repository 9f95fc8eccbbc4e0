/*
 * Implements the file handle over a Windows HANDLE that the object owns and closes. Reads and
 * writes loop until the requested count is done, and each failure sets errno from the last system
 * error, so callers get C-style counts with -1 for failure. Dates are set by converting DOS
 * date-time through time_t into FILETIME ticks.
 */
#include "platform/win32/win32_file_handle.h"

#include <windows.h>

#include <cerrno>

#include "platform/dos_time.h"
#include "platform/win32/win32_error.h"

namespace brontel::platform::win32 {

namespace {

// Seconds between 1601-01-01 (FILETIME's origin) and 1970-01-01 (time_t's).
constexpr std::int64_t kEpochDifference = 11644473600;
// FILETIME ticks are 100 nanoseconds each.
constexpr std::int64_t kTicksPerSecond = 10000000;

// The system reports a full disk under either of these two codes.
bool DiskFull(DWORD code) { return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL; }

}  // namespace

Win32FileHandle::~Win32FileHandle() { ::CloseHandle(handle_); }

std::int32_t Win32FileHandle::Read(void* buffer, std::int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  std::int32_t done = 0;
  // ReadFile may deliver fewer bytes than asked, so the call repeats; a successful read of zero
  // bytes is end of file and ends the loop with the count so far.
  while (done < count) {
    DWORD n = 0;
    if (!::ReadFile(handle_, bytes + done, static_cast<DWORD>(count - done), &n, nullptr)) {
      SetErrnoFromLastError();
      // A failure after some bytes returns the partial count so that those bytes are not lost;
      // errno is set either way, and -1 comes only when nothing was read.
      return done > 0 ? done : -1;
    }
    if (n == 0) break;
    done += static_cast<std::int32_t>(n);
  }
  return done;
}

std::int32_t Win32FileHandle::Write(const void* buffer, std::int32_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    DWORD n = 0;
    if (!::WriteFile(handle_, bytes + done, static_cast<DWORD>(count - done), &n, nullptr)) {
      // The code is kept for the disk-full test below.
      const DWORD code = ::GetLastError();
      SetErrnoFromLastError();
      // A full disk returns the bytes written, even 0, and not -1; writing 100 of 4096 bytes
      // returns 100, with errno carrying the reason.
      if (DiskFull(code)) return done;
      return done > 0 ? done : -1;
    }
    // A write that succeeds but takes no bytes is reported like a full disk, so the loop cannot
    // spin forever.
    if (n == 0) {
      errno = ENOSPC;
      return done;
    }
    done += static_cast<std::int32_t>(n);
  }
  return done;
}

// The result is the new absolute position.
std::int64_t Win32FileHandle::Seek(std::int64_t offset, SeekOrigin origin) {
  DWORD method = FILE_BEGIN;
  if (origin == SeekOrigin::kCurrent) method = FILE_CURRENT;
  if (origin == SeekOrigin::kEnd) method = FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!::SetFilePointerEx(handle_, distance, &position, method)) {
    SetErrnoFromLastError();
    return -1;
  }
  return position.QuadPart;
}

// The size comes from the handle and does not depend on the current position.
std::int64_t Win32FileHandle::Size() {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle_, &size)) {
    SetErrnoFromLastError();
    return -1;
  }
  return size.QuadPart;
}

bool Win32FileHandle::SetDosDateTime(std::uint32_t dos_date_time) {
  // Through the C library's local time, as on every host, so that a date reads back the same
  // wherever it was written.
  const std::optional<std::time_t> time = DosDateTimeToTime(dos_date_time);
  if (!time) return false;
  // For example, time 0 gives 11644473600 × 10^7 = 116444736000000000 ticks.
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(*time) + kEpochDifference) *
      kTicksPerSecond;
  FILETIME written;
  written.dwLowDateTime = static_cast<DWORD>(ticks);
  written.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  // The two null arguments leave the creation and access times as they are; only the last-write
  // time changes.
  if (!::SetFileTime(handle_, nullptr, nullptr, &written)) {
    SetErrnoFromLastError();
    return false;
  }
  return true;
}

// FlushFileBuffers writes the system's buffered data for this file to the device.
bool Win32FileHandle::Flush() {
  if (!::FlushFileBuffers(handle_)) {
    SetErrnoFromLastError();
    return false;
  }
  return true;
}

}  // namespace brontel::platform::win32
