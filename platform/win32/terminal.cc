#include <windows.h>

#include "platform/terminal.h"

namespace brontel::platform {

// A console answers GetConsoleMode; a pipe, a file or nothing does not.
bool StderrIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace brontel::platform
