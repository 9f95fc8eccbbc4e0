/*
 * Converts UTF-8 paths to UTF-16 for the wide file API, turning paths that are too long into the
 * "\\?\" form by way of GetFullPathNameW.
 */
#include "platform/win32/wide_path.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/wide_string.h"

namespace brontel::platform::win32 {

namespace {

// CreateDirectoryW refuses a path that leaves no room for an 8.3 file name below it.
constexpr std::size_t kPlainLimit = MAX_PATH - 12;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

}  // namespace

// A buffer that is too small makes GetFullPathNameW return the size it needs including the NUL, so
// the loop grows to that size and retries; a call that fits returns the length without the NUL.
std::wstring FullWidePath(const std::wstring& path) {
  if (path.empty()) return {};
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  // Paths under 248 units (MAX_PATH 260 less 12) pass through unchanged.
  if (wide.size() < kPlainLimit || StartsWith(wide, L"\\\\?\\")) return wide;
  std::wstring full = FullWidePath(wide);
  if (full.empty()) return wide;
  if (StartsWith(full, L"\\\\.\\")) return full;  // a device name
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace brontel::platform::win32
