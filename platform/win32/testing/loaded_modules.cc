#include "platform/testing/loaded_modules.h"

#include <windows.h>

#include <filesystem>

#include "platform/win32/wide_string.h"

namespace brontel::platform::testing {

namespace {

std::string ModuleFileName(HMODULE module) {
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0) return "<none>";
  path.resize(length);
  return WideToUtf8(std::filesystem::path(path).filename().wstring());
}

}  // namespace

std::string ImageHolding(const void* address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module)) {
    return "<none>";
  }
  return ModuleFileName(module);
}

std::string ExecutableName() { return ModuleFileName(nullptr); }

bool LibraryLoaded(const std::string& file_name) {
  return ::GetModuleHandleW(Utf8ToWide(file_name).c_str()) != nullptr;
}

std::string HostLibraryWithoutOurResources() { return "kernel32.dll"; }

}  // namespace brontel::platform::testing
