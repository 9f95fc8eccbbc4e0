#include <windows.h>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/testing/run_program.h"
#include "platform/win32/command_line.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform::testing {

int RunProgramAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& unset) {
  if (argv.empty()) return -1;
  // The child takes this process's environment: the variables go for the start, and come back.
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
  for (const std::string& name : unset) {
    const std::wstring wide = Utf8ToWide(name);
    std::optional<std::wstring> value;
    if (const DWORD size = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0); size > 0) {
      std::wstring text(size, L'\0');
      text.resize(::GetEnvironmentVariableW(wide.c_str(), text.data(), size));
      value = text;
    }
    saved.emplace_back(wide, value);
    ::SetEnvironmentVariableW(wide.c_str(), nullptr);
  }
  const std::wstring program = Utf8ToWide(argv[0]);
  std::wstring command_line = Utf8ToWide(win32::JoinCommandLine(argv));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Under Wine a start right after an earlier child of the same program ended abruptly fails
  // now and then (about once in two hundred starts of the crash test); a later try succeeds.
  // A start that keeps failing is reported with the system's error code.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(100);
    started = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process) != 0;
    if (!started) error = ::GetLastError();
  }
  for (const auto& [name, value] : saved) {
    ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
  }
  if (!started) {
    std::fprintf(stderr, "RunProgramAndWait: cannot start %s (system error %lu)\n", argv[0].c_str(),
                 static_cast<unsigned long>(error));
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
