// The Windows file system in the file system's conformance suite: a fresh folder with a
// non-English name in the user's temporary folder.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/tests/file_system_conformance.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform::testing {
namespace {

// Removes a folder with everything in it, read-only files too.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  // A folder that cannot be listed, such as one that is missing, skips straight to
  // RemoveDirectoryW.
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // The listing names the folder itself and its parent, and recursing into them would never
      // end or would climb out of the tree.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(folder.c_str());
}

// The current folder, so that it can be restored; a failed call returns length 0 and so an empty
// string.
std::wstring CurrentFolder() {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = ::GetCurrentDirectoryW(MAX_PATH * 4, buffer);
  return std::wstring(buffer, length);
}

class Win32Maker : public FileSystemMaker {
 public:
  // The current folder is saved before tests can move it into the tree, because the destructor
  // must leave the tree before removing it.
  Win32Maker() : old_current_(CurrentFolder()) {
    // The counter and the process id keep every maker's folder distinct, e.g.
    // "brontel-tëst-4120-3" for the third maker in process 4120.
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH + 1];
    // GetTempPathW's result already ends in a backslash, so the name is appended directly.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    folder_ = std::wstring(temp, length) + L"brontel-t\u00ebst-" +
              std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    // Tests build their paths on root_, the file system's own full UTF-8 form of the folder.
    root_ = Fs().FullPath(WideToUtf8(folder_));
  }
  ~Win32Maker() override {
    ::SetCurrentDirectoryW(old_current_.c_str());
    // Long paths below the folder need the "\\?\" form to be removed.
    RemoveTree(L"\\\\?\\" + win32::FullWidePath(folder_));
  }

  FileSystem& Fs() override { return *FileSystem::Default(); }
  std::string Root() override { return root_; }
  std::optional<std::time_t> LastWriteTime(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(win32::WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
      return std::nullopt;
    }
    // FILETIME counts 100-nanosecond ticks since 1601; dividing by 10^7 gives seconds, and
    // subtracting 11644473600 moves the origin to 1970, so 116444736000000000 ticks gives 0.
    const std::uint64_t ticks = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                data.ftLastWriteTime.dwLowDateTime;
    return static_cast<std::time_t>(ticks / 10000000 - 11644473600);
  }
  // Wine reports archive on every file, whatever was set.
  std::uint32_t KeptAttributes() override {
    const std::string probe = root_ + "\\archive probe";
    std::error_code error;
    Fs().CreateWritableFile(probe, error);
    Fs().SetAttributes(probe, 0);
    // A probe whose attributes were all cleared still reads back archive only when the host forces
    // it, and in that case archive is left out of the attributes the tests expect to keep.
    const bool forced = Fs().GetAttributes(probe).value_or(0) & kAttrArchive;
    Fs().RemoveFile(probe);
    return kAttrHidden | kAttrSystem | (forced ? 0 : kAttrArchive);
  }
  // `path` is the new name and `target` the existing file; a nonzero result from CreateHardLinkW
  // means the link was made.
  bool MakeHardLink(const std::string& path, const std::string& target) override {
    return ::CreateHardLinkW(win32::WidePath(path).c_str(), win32::WidePath(target).c_str(),
                             nullptr);
  }

 private:
  std::wstring old_current_;
  std::wstring folder_;
  std::string root_;
};

// The conformance suite runs twice: on the default file system and on the same system confined at
// its root.
INSTANTIATE_TEST_SUITE_P(
    Win32, FileSystemConformance,
    ::testing::Values(FileSystemImplementation{"Win32", &MakeDefaultFileSystem},
                      FileSystemImplementation{
                          "Win32Confined", [] { return ConfinedAtRoot(MakeDefaultFileSystem()); }}),
    FileSystemImplementationName);

}  // namespace

// Each call makes a fresh folder, which is removed with the maker.
std::unique_ptr<FileSystemMaker> MakeDefaultFileSystem() { return std::make_unique<Win32Maker>(); }

}  // namespace brontel::platform::testing
