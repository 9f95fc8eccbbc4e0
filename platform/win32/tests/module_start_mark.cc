// The start routine of the resource test module: it leaves a mark in the file that
// BRONTEL_MODULE_MARK names, so a test can tell whether loading the module ran its code.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t mark[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"BRONTEL_MODULE_MARK", mark, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    HANDLE file = ::CreateFileW(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  }
  return TRUE;
}
