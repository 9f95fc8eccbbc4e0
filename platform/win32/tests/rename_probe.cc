// Started by the file system tests: rename_probe FROM TO. Tries, from a process of its own, to
// rename the file or folder FROM to TO (MoveFileExW, never a copy). Exits with 0 when it moved,
// 1 when the system refused (its error on the standard error), 2 for a wrong call.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/program_arguments.h"
#include "platform/win32/wide_path.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = brontel::platform::ProgramArguments(argc, argv);
  if (arguments.size() != 2) return 2;
  const std::wstring from = brontel::platform::win32::WidePath(arguments[0]);
  const std::wstring to = brontel::platform::win32::WidePath(arguments[1]);
  if (::MoveFileExW(from.c_str(), to.c_str(), 0)) return 0;
  std::fprintf(stderr, "rename refused: error %lu\n", ::GetLastError());
  return 1;
}
