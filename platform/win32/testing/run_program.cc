#include <windows.h>

#include "platform/testing/run_program.h"
#include "platform/win32/command_line.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform::testing {

int RunProgramAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  const std::wstring program = Utf8ToWide(argv[0]);
  std::wstring command_line = Utf8ToWide(win32::JoinCommandLine(argv));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
    return -1;
  }
  ::CloseHandle(process.hThread);
  DWORD code = 0;
  const bool ended = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  return ended ? static_cast<int>(code) : -1;
}

}  // namespace brontel::platform::testing
