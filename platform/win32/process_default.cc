/*
 * Hands out one Win32Process, made on first call and kept until exit.
 */
#include "platform/win32/win32_process.h"

namespace brontel::platform {

Process* Process::Default() {
  static win32::Win32Process process;
  return &process;
}

}  // namespace brontel::platform
