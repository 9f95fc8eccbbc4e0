// An open Windows file behind the FileHandle contract.
#pragma once

#include <cstdint>

#include "base/file_stream.h"

namespace brontel::platform::win32 {

// Owns `handle` (a Windows HANDLE to a file opened for synchronous access) and closes it on
// destruction. Failures set errno to the generic value of the Windows error, as the contract
// asks of every handle.
class Win32FileHandle : public FileHandle {
 public:
  explicit Win32FileHandle(void* handle) : handle_(handle) {}
  ~Win32FileHandle() override;
  Win32FileHandle(const Win32FileHandle&) = delete;
  Win32FileHandle& operator=(const Win32FileHandle&) = delete;

  // Moves as many bytes as it can; a failure after some bytes returns those, before the first
  // one -1.
  std::int32_t Read(void* buffer, std::int32_t count) override;
  // A full disk returns the bytes written so far (possibly 0) with errno ENOSPC, so that callers
  // see a short write; any other failure before the first byte gives -1.
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Size() override;
  // Sets the last-write time (creation and access times stay); false for an impossible date or
  // a failing system call.
  bool SetDosDateTime(std::uint32_t dos_date_time) override;
  bool Flush() override;

 private:
  void* handle_;
};

}  // namespace brontel::platform::win32
