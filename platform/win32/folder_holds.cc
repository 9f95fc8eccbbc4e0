#include "platform/win32/folder_holds.h"

#include <windows.h>

#include <algorithm>

#include "base/strings.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/win32_error.h"

namespace brontel::platform::win32 {

namespace {

std::error_code Error(std::errc code) { return std::make_error_code(code); }

// The folders from the root of the full path `path` down to it: "C:\", "C:\a", "C:\a\b"; for a
// UNC name the share is the root. Empty for anything else.
std::vector<std::string> FolderChain(std::string path) {
  std::vector<std::string> chain;
  if (path.starts_with("\\\\?\\UNC\\")) {
    path = "\\\\" + path.substr(8);
  } else if (path.starts_with("\\\\?\\")) {
    path = path.substr(4);
  }
  std::size_t root_end = 0;  // just after the root's separator
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
    root_end = 3;
  } else if (path.starts_with("\\\\")) {
    const std::size_t server_end = path.find('\\', 2);
    if (server_end == std::string::npos || server_end == 2) return chain;
    if (path.find('\\', server_end + 1) == std::string::npos) path += '\\';
    const std::size_t share_end = path.find('\\', server_end + 1);
    if (share_end == server_end + 1) return chain;
    root_end = share_end + 1;
  } else {
    return chain;
  }
  chain.push_back(path.substr(0, root_end));
  for (std::size_t at = root_end; at < path.size();) {
    std::size_t end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) chain.push_back(path.substr(0, end));
    at = end + 1;
  }
  return chain;
}

}  // namespace

FolderHolds::~FolderHolds() {
  for (const Held& held : held_) ::CloseHandle(held.handle);
}

int FolderHolds::NewHold() {
  std::lock_guard lock(mutex_);
  return ++holds_made_;
}

std::error_code FolderHolds::Open(const std::string& path, Held* held) {
  // Listing rights make the sharing count: an open for attributes alone would not keep others'
  // deleting opens out.
  const HANDLE handle =
      ::CreateFileW(WidePath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastWin32Error();
  BY_HANDLE_FILE_INFORMATION info;
  std::error_code error;
  if (!::GetFileInformationByHandle(handle, &info)) {
    error = LastWin32Error();
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    error = Error(std::errc::too_many_symbolic_link_levels);
  } else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = Error(std::errc::not_a_directory);
  }
  if (error) {
    ::CloseHandle(handle);
    return error;
  }
  held->handle = handle;
  held->path = path;
  held->volume = info.dwVolumeSerialNumber;
  held->index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return {};
}

std::error_code FolderHolds::HoldChainLocked(int hold, const std::vector<std::string>& chain,
                                             std::size_t first) {
  const std::size_t before = held_.size();
  for (std::size_t i = first; i < chain.size(); ++i) {
    Held held{};
    // A folder opens only through those above it, which are held by now: none of them can be
    // swapped between its check and this open.
    if (const std::error_code error = Open(chain[i], &held)) {
      for (std::size_t j = before; j < held_.size(); ++j) ::CloseHandle(held_[j].handle);
      held_.resize(before);
      return error;
    }
    held.hold = hold;
    held.confined = i + 1 == chain.size();
    held_.push_back(std::move(held));
  }
  return {};
}

std::error_code FolderHolds::HoldPath(int hold, const std::string& full_path) {
  const std::vector<std::string> chain = FolderChain(full_path);
  if (chain.empty()) return Error(std::errc::invalid_argument);
  std::lock_guard lock(mutex_);
  return HoldChainLocked(hold, chain, 0);
}

std::error_code FolderHolds::HoldBelow(int hold, const std::string& full_path) {
  const std::vector<std::string> chain = FolderChain(full_path);
  std::lock_guard lock(mutex_);
  // The deepest folder of the hold on the chain; the chain goes on below it.
  std::size_t first = 0;
  for (std::size_t i = chain.size(); i > 0 && first == 0; --i) {
    const bool held = std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
      return h.hold == hold && h.confined && EqualsIgnoreCaseAscii(h.path, chain[i - 1]);
    });
    if (held) first = i;
  }
  if (first == 0) return Error(std::errc::invalid_argument);
  return HoldChainLocked(hold, chain, first);
}

void FolderHolds::Release(int hold) {
  std::lock_guard lock(mutex_);
  std::erase_if(held_, [hold](const Held& held) {
    if (held.hold != hold) return false;
    ::CloseHandle(held.handle);
    return true;
  });
}

std::error_code FolderHolds::RemoveFolder(const std::string& path) {
  const std::wstring wide = WidePath(path);
  std::lock_guard lock(mutex_);
  std::vector<Held> let_go;  // what was held of it, handles closed
  if (!held_.empty()) {
    // The folder is known by its identity, whatever the spelling; asking for no rights at all
    // goes past the sharing that the holds keep.
    const HANDLE probe = ::CreateFileW(
        wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (probe != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(probe, &info)) {
      const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
      std::erase_if(held_, [&](const Held& held) {
        if (held.volume != info.dwVolumeSerialNumber || held.index != index) return false;
        ::CloseHandle(held.handle);
        let_go.push_back(held);
        return true;
      });
    }
    if (probe != INVALID_HANDLE_VALUE) ::CloseHandle(probe);
  }
  if (::RemoveDirectoryW(wide.c_str())) return {};
  const std::error_code error = LastWin32Error();
  // Still there: held again, as long as it is still the folder that was held.
  for (const Held& gone : let_go) {
    Held held{};
    if (Open(gone.path, &held)) continue;
    if (held.volume != gone.volume || held.index != gone.index) {
      ::CloseHandle(held.handle);
      continue;
    }
    held.hold = gone.hold;
    held.confined = gone.confined;
    held_.push_back(std::move(held));
  }
  return error;
}

}  // namespace brontel::platform::win32
