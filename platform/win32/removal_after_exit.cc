// A running program's file cannot be removed on Windows, so the uninstaller hands its own file,
// and the folder it leaves empty, to a copy of itself in the temporary folder. The copy waits on
// a handle of the uninstaller's process that it inherits (a process id could be reused), so it
// starts removing only once the uninstaller has ended, whatever its exit code.
//
// The uninstaller runs with administrator rights, and for SYSTEM the temporary folder may be one
// that every user can create names in. So the copy goes into a folder made new under a name
// nobody can guess, and it is written from the program file that this process has held since
// it started, never read again by name, where another file may lie by now.
#include <windows.h>
// After windows.h, which it needs.
#include <ntsecapi.h>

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
// Random bytes in the folder's name, and tries at a name that is free.
constexpr int kNameBytes = 16;
constexpr int kNameTries = 8;

// The account's temporary folder with its "\" at the end; empty when the system will not say.
// GetTempPath2W came with a later update of Windows 10 and 11: looked up, not imported, so that
// the program still starts where it is missing.
std::wstring TemporaryFolder() {
  using GetTempPath2Call = DWORD(WINAPI*)(DWORD, LPWSTR);
  const auto get_temp_path2 = reinterpret_cast<GetTempPath2Call>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W")));
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = get_temp_path2 != nullptr ? get_temp_path2(MAX_PATH + 1, temp)
                                                 : ::GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(temp, length);
}

// kRemovalFolderPrefix and kNameBytes bytes of the system's random generator in hexadecimal;
// empty when the generator fails.
std::wstring RandomFolderName() {
  unsigned char bytes[kNameBytes];
  if (!::RtlGenRandom(bytes, sizeof bytes)) return {};
  std::wstring name = Utf8ToWide(win32::kRemovalFolderPrefix);
  for (const unsigned char byte : bytes) {
    name += L"0123456789abcdef"[byte >> 4];
    name += L"0123456789abcdef"[byte & 0xF];
  }
  return name;
}

// Whether `name` is one that RandomFolderName gives.
bool IsRemovalFolderName(const std::wstring& name) {
  const std::wstring prefix = Utf8ToWide(win32::kRemovalFolderPrefix);
  if (name.size() != prefix.size() + 2 * kNameBytes ||
      name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!((name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f'))) {
      return false;
    }
  }
  return true;
}

// Makes a new folder with a random name in `temp`; its full path, or empty when none could be
// made. A name that exists already is never used, whoever made it.
std::wstring MakeRemovalFolder(const std::wstring& temp) {
  for (int i = 0; i < kNameTries; ++i) {
    const std::wstring name = RandomFolderName();
    if (name.empty()) return {};
    const std::wstring folder = temp + name;
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

// Writes everything `source` holds, from its start, into the new file `copy` and flushes it to
// the device. False when anything fails; `copy` may then be left, for the caller to remove.
bool WriteCopy(HANDLE source, const std::wstring& copy) {
  const LARGE_INTEGER start{};
  if (!::SetFilePointerEx(source, start, nullptr, FILE_BEGIN)) return false;
  // CREATE_NEW: whatever appeared at the name is never opened or written through.
  HANDLE target = ::CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
      ok = false;
      break;
    }
    if (read == 0) break;
    DWORD written = 0;
    if (!::WriteFile(target, buffer.data(), read, &written, nullptr) || written != read) {
      ok = false;
      break;
    }
  }
  // The copy is started right away: what it runs must be on the device, not only in a cache.
  ok = ok && ::FlushFileBuffers(target);
  ::CloseHandle(target);
  return ok;
}

}  // namespace

bool win32::Win32Process::RemoveAfterExit(const std::string& file,
                                          const std::vector<std::string>& folders) {
  if (own_file_ == INVALID_HANDLE_VALUE) return false;
  const std::wstring temp = TemporaryFolder();
  if (temp.empty()) return false;
  const std::wstring folder = MakeRemovalFolder(temp);
  if (folder.empty()) return false;
  const std::wstring copy = folder + L"\\" + Utf8ToWide(kRemovalCopyName);
  const auto give_up = [&] {
    ::DeleteFileW(copy.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return false;
  };
  if (!WriteCopy(own_file_, copy)) return give_up();

  HANDLE self = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self,
                         SYNCHRONIZE, TRUE, 0)) {
    return give_up();
  }
  std::vector<std::string> argv = {
      WideToUtf8(copy), kSwitch + std::to_string(reinterpret_cast<std::uintptr_t>(self)), file};
  argv.insert(argv.end(), folders.begin(), folders.end());
  std::wstring line = Utf8ToWide(JoinCommandLine(argv));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // The copy's current folder is the temporary one, so that it holds nothing of the folder it
  // removes, nor its own.
  const BOOL ok = ::CreateProcessW(copy.c_str(), line.data(), nullptr, nullptr, TRUE,
                                   DETACHED_PROCESS | CREATE_NO_WINDOW, nullptr, temp.c_str(),
                                   &startup, &started);
  ::CloseHandle(self);
  if (!ok) return give_up();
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

  // The copy and its folder can only go once the copy has ended: at the next restart (which
  // the system grants administrators only), the file first, then the folder it leaves empty.
  // Only a copy in a folder that RemoveAfterExit made does this, never a program started with
  // the switch from anywhere else.
  wchar_t self[MAX_PATH + 1];
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return 0;
  const std::wstring copy(self, length);
  const std::size_t slash = copy.rfind(L'\\');
  if (slash == std::wstring::npos) return 0;
  const std::wstring folder = copy.substr(0, slash);
  const std::size_t above = folder.rfind(L'\\');
  if (above == std::wstring::npos || !IsRemovalFolderName(folder.substr(above + 1))) return 0;
  ::MoveFileExW(copy.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  ::MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return 0;
}

}  // namespace brontel::platform
