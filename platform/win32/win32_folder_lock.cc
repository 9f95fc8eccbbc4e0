#include "platform/win32/win32_folder_lock.h"

#include <windows.h>

#include "platform/win32/wide_path.h"
#include "platform/win32/win32_error.h"

namespace brontel::platform::win32 {

namespace {

std::error_code Error(std::errc code) { return std::make_error_code(code); }

class HeldFolder : public FolderLock {
 public:
  explicit HeldFolder(HANDLE file) : file_(file) {}
  // Closing the last handle deletes the file, which lets the folder go.
  ~HeldFolder() override { ::CloseHandle(file_); }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

 private:
  HANDLE file_;
};

// Why `folder` cannot be locked as it stands: nothing there, a link, or no folder; none of
// these when it is a plain folder.
std::error_code FolderRefusal(const std::wstring& folder) {
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastWin32Error();
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return Error(std::errc::too_many_symbolic_link_levels);
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Error(std::errc::not_a_directory);
  return {};
}

// Why the open `file` is not what a lock may keep: a link, a folder, or a file with another
// name elsewhere. None of these for a plain file with one link.
std::error_code FileRefusal(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file, &info)) return LastWin32Error();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return Error(std::errc::too_many_symbolic_link_levels);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || info.nNumberOfLinks != 1) {
    return Error(std::errc::file_exists);
  }
  return {};
}

// What lies at the lock's name, where the lock cannot be made: busy when a holder has it open;
// no error when it is gone now, or was a holder's leftover and is deleted now: the lock may be
// tried again.
std::error_code ClearLeftover(const std::wstring& path) {
  // The name itself, never what a link there leads to; without sharing, so a holder's open file
  // refuses.
  const HANDLE found =
      ::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (found == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A holder that has just let go leaves the name pending deletion for a moment, which
    // refuses every open: tried again.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_ACCESS_DENIED) return {};
    if (code == ERROR_SHARING_VIOLATION) return Error(std::errc::device_or_resource_busy);
    return ErrorFromWin32(code);
  }
  std::error_code error = FileRefusal(found);
  if (!error) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(found, FileDispositionInfo, &disposition,
                                      sizeof disposition)) {
      error = LastWin32Error();
    }
  }
  ::CloseHandle(found);
  return error;
}

}  // namespace

std::unique_ptr<FolderLock> LockFolderWithFile(const std::string& folder, std::error_code& error) {
  error.clear();
  const std::wstring wide_folder = WidePath(folder);
  std::string file = folder;
  if (!file.empty() && file.back() != '\\' && file.back() != '/') file += '\\';
  file += kFolderLockFileName;
  const std::wstring path = WidePath(file);
  if (wide_folder.empty() || path.empty()) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  if ((error = FolderRefusal(wide_folder))) return nullptr;

  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Made new, so that nothing someone put at the name is ever opened through; the system
    // deletes it when the handle closes, however the process ends.
    const HANDLE made = ::CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
        error = ErrorFromWin32(code);
        return nullptr;
      }
      if ((error = ClearLeftover(path))) return nullptr;
      continue;
    }
    auto lock = std::make_unique<HeldFolder>(made);
    // The folder may have been swapped for a link before the file was made in it; once the file
    // is open, the folder can no longer be renamed or removed.
    if ((error = FileRefusal(made)) || (error = FolderRefusal(wide_folder))) return nullptr;
    return lock;
  }
  // Made and taken by others under every attempt.
  error = Error(std::errc::device_or_resource_busy);
  return nullptr;
}

}  // namespace brontel::platform::win32
