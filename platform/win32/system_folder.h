// The system folder, and what the programs take from it by full path.
#pragma once

#include <windows.h>

#include <string>

namespace brontel::platform::win32 {

// The system folder (GetSystemDirectoryW, "C:\Windows\system32"), without a trailing "\";
// empty when the system will not say.
std::wstring SystemFolder();

// The file `name` ("notepad.exe") of the system folder, as a full path; empty when the system
// folder is unknown.
std::wstring SystemFile(const wchar_t* name);

// Loads the library `name` ("oleacc.dll") from the system folder by its full path, never by
// search; null when it is missing or cannot be loaded. The caller frees it with FreeLibrary.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace brontel::platform::win32
