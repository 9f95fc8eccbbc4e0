#include "platform/win32/system_folder.h"

namespace brontel::platform::win32 {

std::wstring SystemFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0) return {};
    if (length < folder.size()) {
      folder.resize(length);
      break;
    }
    folder.resize(length);  // the size it needs, its terminating zero included
  }
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

std::wstring SystemFile(const wchar_t* name) {
  const std::wstring folder = SystemFolder();
  return folder.empty() ? std::wstring() : folder + L"\\" + name;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  const std::wstring path = SystemFile(name);
  if (path.empty()) return nullptr;
  // With a full path the name is not searched for; the flag makes the library's own
  // dependencies come from its folder, the system folder, too.
  return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace brontel::platform::win32
