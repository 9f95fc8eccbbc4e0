#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/strings.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_file_handle.h"
#include "platform/win32/win32_folder_lock.h"

namespace brontel::platform {

FileSystem* FileSystem::Default() {
  static win32::Win32FileSystem instance;
  return &instance;
}

namespace win32 {

namespace {

constexpr DWORD kReportedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT;
static_assert(FILE_ATTRIBUTE_REPARSE_POINT == kAttrLink);
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

std::error_code Error(std::errc code) { return std::make_error_code(code); }

std::optional<DWORD> RawAttributes(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool IsFolder(const std::wstring& path) {
  const std::optional<DWORD> attributes = RawAttributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The failure of a call that cannot open a folder as a file: Windows says access denied, the
// system says what it is.
std::error_code FileOnlyError(const std::wstring& path) {
  const std::error_code error = LastWin32Error();
  if (error == std::errc::permission_denied && IsFolder(path)) {
    return Error(std::errc::is_a_directory);
  }
  return error;
}

bool IsReadOnlyFile(const std::wstring& path) {
  const std::optional<DWORD> attributes = RawAttributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_READONLY) &&
         !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether someone holds `path` open: an open that shares nothing conflicts with every handle.
bool InUse(const std::wstring& path) {
  HANDLE handle = ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(handle);
  return false;
}

enum class OpenMode { kCreate, kCreateNew, kReadWrite, kRead };

std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode, std::error_code& error) {
  error.clear();
  const std::wstring wide = WidePath(path);
  if (wide.empty()) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  // Windows refuses these itself; said here too, since a host that emulates the attribute
  // with permission bits lets its superuser through.
  if ((mode == OpenMode::kCreate || mode == OpenMode::kReadWrite) && IsReadOnlyFile(wide)) {
    error = Error(std::errc::permission_denied);
    return nullptr;
  }
  DWORD access = GENERIC_READ;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  DWORD disposition = OPEN_EXISTING;
  if (mode != OpenMode::kRead) access |= GENERIC_WRITE;
  if (mode == OpenMode::kCreate) {
    share = 0;
    // Not CREATE_ALWAYS, which refuses a hidden or system file and resets its attributes.
    disposition = OPEN_ALWAYS;
  }
  if (mode == OpenMode::kCreateNew) {
    share = 0;
    // Refused when anything has the name, a link that leads nowhere included.
    disposition = CREATE_NEW;
  }
  HANDLE handle = ::CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = FileOnlyError(wide);
    return nullptr;
  }
  auto file = std::make_unique<Win32FileHandle>(handle);
  // Emptied only now, so that a file someone else holds open keeps its contents.
  if (mode == OpenMode::kCreate && !::SetEndOfFile(handle)) {
    error = LastWin32Error();
    return nullptr;
  }
  return file;
}

// "X:\" for drive 1 (A) to 26 (Z), the current folder's root for 0; empty otherwise.
std::wstring DriveRoot(int drive) {
  if (drive >= 1 && drive <= 26) return {static_cast<wchar_t>(L'A' + drive - 1), L':', L'\\'};
  if (drive != 0) return {};
  const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring current(length, L'\0');
  if (length == 0 || ::GetCurrentDirectoryW(length, current.data()) == 0) return {};
  current.resize(std::wcslen(current.c_str()));
  if (current.size() >= 2 && current[1] == L':') return current.substr(0, 2) + L"\\";
  return {};
}

}  // namespace

std::optional<std::uint32_t> Win32FileSystem::GetAttributes(const std::string& path) {
  const std::optional<DWORD> attributes = RawAttributes(WidePath(path));
  if (!attributes) return std::nullopt;
  return *attributes & kReportedAttributes;
}

std::error_code Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  DWORD wanted = attributes & kSettableAttributes;
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  if (!::SetFileAttributesW(WidePath(path).c_str(), wanted)) return LastWin32Error();
  return {};
}

std::error_code Win32FileSystem::CreateDir(const std::string& path) {
  if (!::CreateDirectoryW(WidePath(path).c_str(), nullptr)) return LastWin32Error();
  return {};
}

std::unique_ptr<FileHandle> Win32FileSystem::CreateWritableFile(const std::string& path,
                                                                std::error_code& error) {
  return Open(path, OpenMode::kCreate, error);
}

std::unique_ptr<FileHandle> Win32FileSystem::CreateNewFile(const std::string& path,
                                                           std::error_code& error) {
  return Open(path, OpenMode::kCreateNew, error);
}

std::unique_ptr<FileHandle> Win32FileSystem::CreateOrEmptyPlainFile(const std::string& path,
                                                                    std::error_code& error) {
  error.clear();
  const std::wstring wide = WidePath(path);
  if (wide.empty()) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  // Not CREATE_ALWAYS, which refuses a hidden or system file and resets its attributes.
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = FileOnlyError(wide);
    return nullptr;
  }
  auto file = std::make_unique<Win32FileHandle>(handle);
  // A device or a pipe by that name is no file to empty.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    error = Error(std::errc::permission_denied);
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) {
    error = LastWin32Error();
    return nullptr;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    error = Error(std::errc::too_many_symbolic_link_levels);
    return nullptr;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    error = Error(std::errc::is_a_directory);
    return nullptr;
  }
  // Windows refuses to write a read-only file itself; a host that emulates the attribute with
  // permission bits lets its superuser through.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    error = Error(std::errc::permission_denied);
    return nullptr;
  }
  // Emptying a file that has another name would empty that one too.
  if (info.nNumberOfLinks > 1) {
    error = Error(std::errc::too_many_links);
    return nullptr;
  }
  if (!::SetEndOfFile(handle)) {
    error = LastWin32Error();
    return nullptr;
  }
  return file;
}

std::unique_ptr<FileHandle> Win32FileSystem::OpenFile(const std::string& path,
                                                      std::error_code& error) {
  return Open(path, OpenMode::kReadWrite, error);
}

std::unique_ptr<FileHandle> Win32FileSystem::OpenFileForReading(const std::string& path,
                                                                std::error_code& error) {
  return Open(path, OpenMode::kRead, error);
}

std::error_code Win32FileSystem::Copy(const std::string& from, const std::string& to) {
  const std::wstring source = WidePath(from);
  const std::wstring target = WidePath(to);
  const std::optional<DWORD> source_attributes = RawAttributes(source);
  if (!source_attributes) return LastWin32Error();
  if (*source_attributes & FILE_ATTRIBUTE_DIRECTORY) return Error(std::errc::is_a_directory);
  if (IsFolder(target)) return Error(std::errc::is_a_directory);
  if (IsReadOnlyFile(target)) return Error(std::errc::permission_denied);
  // Copying a file onto itself would empty it before reading it.
  const std::wstring full_source = FullWidePath(source);
  if (!full_source.empty() &&
      EqualsIgnoreCaseAscii(WideToUtf8(full_source), WideToUtf8(FullWidePath(target)))) {
    return Error(std::errc::device_or_resource_busy);
  }
  if (!::CopyFileW(source.c_str(), target.c_str(), FALSE)) return FileOnlyError(target);
  {
    // A copy that a rename puts in place must be on the device first; the copy itself may still
    // be read-only, and is opened for writing before its attributes are set.
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    const HANDLE copy =
        ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (copy == INVALID_HANDLE_VALUE) return LastWin32Error();
    const bool flushed = ::FlushFileBuffers(copy);
    const std::error_code error = flushed ? std::error_code() : LastWin32Error();
    ::CloseHandle(copy);
    if (error) return error;
  }
  // Not every host's copy carries the attributes over.
  if (!::SetFileAttributesW(target.c_str(), *source_attributes & kSettableAttributes)) {
    return LastWin32Error();
  }
  return {};
}

std::error_code Win32FileSystem::Rename(const std::string& from, const std::string& to) {
  const std::wstring source = WidePath(from);
  const std::wstring target = WidePath(to);
  const std::string full_source = WideToUtf8(FullWidePath(source));
  const std::string full_target = WideToUtf8(FullWidePath(target));
  if (full_source != full_target && EqualsIgnoreCaseAscii(full_source, full_target)) {
    // A change of letter case only. Not every host renames a name onto itself, so the name
    // goes through a temporary one in the same folder.
    if (!RawAttributes(source)) return LastWin32Error();
    const std::wstring step = source + L".brontel-rename";
    if (!::MoveFileExW(source.c_str(), step.c_str(), 0)) return LastWin32Error();
    if (!::MoveFileExW(step.c_str(), target.c_str(), 0)) {
      const std::error_code error = LastWin32Error();
      ::MoveFileExW(step.c_str(), source.c_str(), 0);
      return error;
    }
    return {};
  }
  // Never a copy between volumes, which would not be one step; written through, as a folder
  // cannot be flushed afterwards.
  if (!::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return LastWin32Error();
  }
  return {};
}

std::error_code Win32FileSystem::RenameReplacing(const std::string& from, const std::string& to) {
  const std::wstring source = WidePath(from);
  const std::wstring target = WidePath(to);
  if (const std::optional<DWORD> attributes = RawAttributes(target)) {
    if (*attributes & FILE_ATTRIBUTE_DIRECTORY) return Error(std::errc::is_a_directory);
    if (*attributes & FILE_ATTRIBUTE_READONLY) return Error(std::errc::permission_denied);
  }
  // Without MOVEFILE_COPY_ALLOWED: a copy between volumes would not be one step.
  if (!::MoveFileExW(source.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const std::error_code error = LastWin32Error();
    // Windows says access denied for a target that is open; the caller needs to know it is
    // only in use, and may be free again in a moment.
    if (error == std::errc::permission_denied && InUse(target)) {
      return Error(std::errc::device_or_resource_busy);
    }
    return error;
  }
  return {};
}

std::error_code Win32FileSystem::CheckReplaceable(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const std::optional<DWORD> attributes = RawAttributes(wide);
  if (!attributes) return {};
  if (*attributes & FILE_ATTRIBUTE_DIRECTORY) return Error(std::errc::is_a_directory);
  if (*attributes & FILE_ATTRIBUTE_READONLY) return Error(std::errc::permission_denied);
  if (InUse(wide)) return Error(std::errc::device_or_resource_busy);
  return {};
}

std::error_code Win32FileSystem::RemoveFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (IsReadOnlyFile(wide)) return Error(std::errc::permission_denied);
  if (!::DeleteFileW(wide.c_str())) return FileOnlyError(wide);
  return {};
}

std::error_code Win32FileSystem::RemoveLink(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const std::optional<DWORD> attributes = RawAttributes(wide);
  if (!attributes) return LastWin32Error();
  if (!(*attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return Error(std::errc::invalid_argument);
  // A link to a folder is removed as a folder, which takes the link and leaves its target.
  const BOOL removed = (*attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(wide.c_str())
                                                                : ::DeleteFileW(wide.c_str());
  if (!removed) return LastWin32Error();
  return {};
}

std::optional<std::string> Win32FileSystem::LinkTarget(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const std::optional<DWORD> attributes = RawAttributes(wide);
  if (!attributes || (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return std::nullopt;
  // Opened through the link (no access, only a name to ask for): the system says where it is.
  const HANDLE led =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (led == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring name(32768, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(
      led, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  ::CloseHandle(led);
  if (length == 0 || length >= name.size()) return std::nullopt;
  name.resize(length);
  // "\\?\C:\x" is "C:\x"; "\\?\UNC\server\share" is "\\server\share".
  if (name.starts_with(L"\\\\?\\UNC\\")) {
    name = L"\\\\" + name.substr(8);
  } else if (name.starts_with(L"\\\\?\\")) {
    name = name.substr(4);
  }
  return WideToUtf8(name);
}

std::error_code Win32FileSystem::FlushFolder(const std::string& /*path*/) {
  // A folder cannot be opened for flushing here; the renames are made with
  // MOVEFILE_WRITE_THROUGH instead.
  return {};
}

std::unique_ptr<FolderLock> Win32FileSystem::LockFolder(const std::string& folder,
                                                        std::error_code& error) {
  return LockFolderWithFile(folder, error);
}

std::error_code Win32FileSystem::RemoveDir(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const std::optional<DWORD> attributes = RawAttributes(wide);
  if (attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return Error(std::errc::not_a_directory);
  }
  return holds_.RemoveFolder(path);
}

std::int64_t Win32FileSystem::FreeBytes(int drive) {
  const std::wstring root = DriveRoot(drive);
  ULARGE_INTEGER available;
  if (root.empty() || !::GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) {
    return -1;
  }
  constexpr auto kMax = static_cast<ULONGLONG>(INT64_MAX);
  return static_cast<std::int64_t>(std::min(available.QuadPart, kMax));
}

std::string Win32FileSystem::CurrentDirectory() {
  const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring current(length, L'\0');
  const DWORD written = ::GetCurrentDirectoryW(length, current.data());
  if (written == 0 || written >= length) return {};
  current.resize(written);
  return WideToUtf8(current);
}

std::error_code Win32FileSystem::ChangeDirectory(const std::string& path) {
  if (!::SetCurrentDirectoryW(Utf8ToWide(path).c_str())) return LastWin32Error();
  return {};
}

std::vector<char> Win32FileSystem::Drives() {
  std::vector<char> letters;
  const DWORD mask = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (mask & (DWORD{1} << i)) letters.push_back(static_cast<char>('a' + i));
  }
  return letters;
}

namespace {

// The names in the folder `path` that are folders (`folders`) or are not, sorted without regard
// to case.
std::vector<std::string> NamesIn(const std::wstring& path, bool folders) {
  std::vector<std::string> names;
  std::wstring pattern = path;
  if (pattern.empty()) return names;
  if (pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') {
    pattern += L'\\';
  }
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  HANDLE find = ::FindFirstFileW(pattern.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = entry.cFileName;
    const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder != folders || name == L"." || name == L"..") continue;
    names.push_back(WideToUtf8(name));
  } while (::FindNextFileW(find, &entry));
  ::FindClose(find);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = LowerAscii(a), lb = LowerAscii(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

}  // namespace

std::vector<std::string> Win32FileSystem::Subdirectories(const std::string& path) {
  return NamesIn(WidePath(path), true);
}

std::vector<std::string> Win32FileSystem::FileNames(const std::string& path) {
  return NamesIn(WidePath(path), false);
}

std::string Win32FileSystem::FullPath(const std::string& path) {
  std::wstring full = FullWidePath(Utf8ToWide(path));
  if (full.empty()) return {};
  if (full.size() >= 2 && full[1] == L':' && full[0] >= L'a' && full[0] <= L'z') {
    full[0] = static_cast<wchar_t>(full[0] - L'a' + L'A');
  }
  // "C:\" keeps its separator; "C:\a\" and "\\server\share\" lose theirs.
  while (full.size() > 3 && full.back() == L'\\' && full[full.size() - 2] != L'\\') {
    full.pop_back();
  }
  return WideToUtf8(full);
}

std::string Win32FileSystem::HostPath(const std::string& path) { return path; }

std::string Win32FileSystem::FromHostPath(const std::string& host_path) { return host_path; }

std::optional<FileIdentity> Win32FileSystem::Identity(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return std::nullopt;
  // No access to the contents, so no open handle's sharing is in the way; the reparse point
  // itself rather than where it leads, and a folder as well as a file.
  const HANDLE handle = ::CreateFileW(
      wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity;
  FILE_ID_INFO id{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId.Identifier);
    std::memcpy(halves, id.FileId.Identifier, sizeof halves);
    identity =
        FileIdentity{.volume = id.VolumeSerialNumber, .file = halves[0], .file_high = halves[1]};
  } else if (::GetFileInformationByHandle(handle, &info)) {
    // A system or a file system that does not know FileIdInfo: every path there takes this
    // way, so its identities still compare among themselves.
    identity =
        FileIdentity{.volume = info.dwVolumeSerialNumber,
                     .file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }
  ::CloseHandle(handle);
  return identity;
}

// Folders held for Confine.

class Win32FileSystem::Hold : public FolderHold {
 public:
  Hold(Win32FileSystem* fs, int number) : fs_(fs), number_(number) {}
  ~Hold() override { fs_->holds_.Release(number_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  std::error_code Add(const std::string& folder) override {
    return fs_->holds_.HoldBelow(number_, fs_->FullPath(folder));
  }

 private:
  Win32FileSystem* fs_;
  const int number_;
};

std::unique_ptr<FolderHold> Win32FileSystem::Confine(const std::string& folder,
                                                     std::error_code& error) {
  const std::string full = FullPath(folder);
  if (full.empty()) {
    error = Error(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  const int number = holds_.NewHold();
  error = holds_.HoldPath(number, full);
  if (error) return nullptr;
  return std::make_unique<Hold>(this, number);
}

}  // namespace win32
}  // namespace brontel::platform
