// Windows error codes as the system reports failures everywhere: portable error conditions in
// the generic category, so that a failure reads the same text on every host and never carries
// the system's own message formatting.
#pragma once

#include <cstdint>
#include <system_error>

namespace brontel::platform::win32 {

// The generic error that stands for Windows error `code` (a GetLastError value); io_error for
// codes without a closer match. Zero gives no error.
std::error_code ErrorFromWin32(std::uint32_t code);

// ErrorFromWin32(GetLastError()).
std::error_code LastWin32Error();

// Sets errno to the generic value of LastWin32Error(), for contracts that report through errno.
void SetErrnoFromLastError();

}  // namespace brontel::platform::win32
