#include "platform/win32/win32_process.h"

#include <windows.h>

#include <cctype>

#include "platform/win32/command_line.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_error.h"

namespace brontel::platform::win32 {

namespace {

// The mutex handle; the object goes when its last handle is closed, or its process ends.
class MutexLock : public InstanceLock {
 public:
  explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
  ~MutexLock() override { ::CloseHandle(mutex_); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  HANDLE mutex_;
};

}  // namespace

namespace {

// "C:\..." or "\\server\...": a path that CreateProcessW takes as it is.
bool IsFullPath(const std::string& path) {
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && path[2] == '\\';
  return drive || path.starts_with("\\\\");
}

}  // namespace

bool Win32Process::StartDetached(const ProgramStart& start) {
  if (start.argv.empty() || !IsFullPath(start.program)) return false;
  const std::wstring program = Utf8ToWide(start.program);
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::wstring line = Utf8ToWide(JoinCommandLine(start.argv));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  // With the program named apart from the command line, nothing is searched for.
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                        &started)) {
    return false;
  }
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return true;
}

namespace {

// GetModuleFileNameW of the executable, without a "\\?\" prefix; empty on failure.
std::string ExecutableFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
    path = L"\\\\" + path.substr(8);
  } else if (path.compare(0, 4, L"\\\\?\\") == 0) {
    path = path.substr(4);
  }
  return WideToUtf8(path);
}

}  // namespace

Win32Process::Win32Process() : own_file_(INVALID_HANDLE_VALUE) {
  const std::string path = ExecutableFile();
  if (path.empty()) return;
  // Read sharing only: the system's own mapping of the program reads, and nothing else may
  // write, rename or remove the file while it is held. Not inherited by the programs started.
  own_file_ = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

Win32Process::~Win32Process() {
  if (own_file_ != INVALID_HANDLE_VALUE) ::CloseHandle(own_file_);
}

std::string Win32Process::ExecutablePath() { return ExecutableFile(); }

LockAttempt Win32Process::LockInstance(const std::string& name) {
  const std::wstring wide = Utf8ToWide("Local\\" + name);
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, wide.c_str());
  const DWORD error = ::GetLastError();
  if (mutex == nullptr) {
    // A mutex that an elevated process made refuses others access: it is there, so it is held.
    if (error == ERROR_ACCESS_DENIED) return LockAttempt::Held();
    return LockAttempt::CannotBeMade(ErrorFromWin32(error));
  }
  // The name existed: someone, maybe this process, holds it.
  if (error == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return LockAttempt::Held();
  }
  return LockAttempt::Taken(std::make_unique<MutexLock>(mutex));
}

}  // namespace brontel::platform::win32
