// A program named notepad.exe, as a web page might drop one into the downloads folder beside the
// installer. If it is ever started, it writes its command line into "planted-ran.txt" beside
// itself, and ends.
#include <windows.h>

#include <string>

int main() {
  wchar_t self[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  std::wstring mark(self, length);
  mark = mark.substr(0, mark.rfind(L'\\') + 1) + L"planted-ran.txt";
  HANDLE file = ::CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const wchar_t* line = ::GetCommandLineW();
  DWORD written = 0;
  ::WriteFile(file, line, static_cast<DWORD>(::lstrlenW(line) * sizeof(wchar_t)), &written,
              nullptr);
  ::CloseHandle(file);
  return 0;
}
