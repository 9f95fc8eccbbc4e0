#include "platform/library_search.h"

#include <windows.h>

namespace brontel::platform {

void RestrictLibrarySearch() {
  // SetDefaultDllDirectories came with an update to Windows 7; looked up, not imported, so that
  // the program still starts where it is missing.
  using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
  HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  const auto set_default = reinterpret_cast<SetDefaultDllDirectoriesCall>(
      reinterpret_cast<void*>(::GetProcAddress(kernel32, "SetDefaultDllDirectories")));
  if (set_default != nullptr && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  // Without it, at least the current folder leaves the search.
  ::SetDllDirectoryW(L"");
}

}  // namespace brontel::platform
