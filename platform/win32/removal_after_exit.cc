// A running program's file cannot be removed on Windows, so the uninstaller hands its own file,
// and the folder it leaves empty, to a copy of itself in the temporary folder. The copy waits on
// a handle of the uninstaller's process that it inherits (a process id could be reused), so it
// starts removing only once the uninstaller has ended, whatever its exit code.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/command_line.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_process.h"

namespace brontel::platform {

namespace {

constexpr char kSwitch[] = "/REMOVE-AFTER-EXIT=";
// How long the copy waits for the uninstaller, and then tries to remove its file, at most.
constexpr DWORD kWaitMilliseconds = 60000;
constexpr int kRemoveTries = 30;

}  // namespace

bool win32::Win32Process::RemoveAfterExit(const std::string& file,
                                          const std::vector<std::string>& folders) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return false;
  const std::wstring copy = std::wstring(temp, length) + L"brontel-remove-" +
                            std::to_wstring(::GetCurrentProcessId()) + L".exe";
  if (!::CopyFileW(Utf8ToWide(ExecutablePath()).c_str(), copy.c_str(), FALSE)) return false;

  HANDLE self = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self,
                         SYNCHRONIZE, TRUE, 0)) {
    ::DeleteFileW(copy.c_str());
    return false;
  }
  std::vector<std::string> argv = {
      WideToUtf8(copy), kSwitch + std::to_string(reinterpret_cast<std::uintptr_t>(self)), file};
  argv.insert(argv.end(), folders.begin(), folders.end());
  std::wstring line = Utf8ToWide(JoinCommandLine(argv));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // The copy's own folder is the temporary one, so that it holds nothing of the folder it removes.
  const BOOL ok =
      ::CreateProcessW(copy.c_str(), line.data(), nullptr, nullptr, TRUE,
                       DETACHED_PROCESS | CREATE_NO_WINDOW, nullptr, temp, &startup, &started);
  ::CloseHandle(self);
  if (!ok) {
    ::DeleteFileW(copy.c_str());
    return false;
  }
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return true;
}

int RunRemovalAfterExit(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2 || !arguments[0].starts_with(kSwitch)) return -1;
  const std::uintptr_t value =
      std::strtoull(arguments[0].c_str() + sizeof kSwitch - 1, nullptr, 10);
  const HANDLE program = reinterpret_cast<HANDLE>(value);
  ::WaitForSingleObject(program, kWaitMilliseconds);
  ::CloseHandle(program);

  const std::wstring file = Utf8ToWide(arguments[1]);
  for (int i = 0; i < kRemoveTries; ++i) {
    if (::DeleteFileW(file.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND) break;
    ::Sleep(1000);
  }
  // Each folder stays when something else is in it, and so do the ones above it.
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (!::RemoveDirectoryW(Utf8ToWide(arguments[i]).c_str())) break;
  }

  // The copy itself can only go once it has ended: at the next restart.
  wchar_t self[MAX_PATH + 1];
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
  if (length > 0 && length <= MAX_PATH) {
    ::MoveFileExW(self, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  return 0;
}

}  // namespace brontel::platform
