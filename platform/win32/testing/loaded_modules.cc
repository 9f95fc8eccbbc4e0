#include "platform/testing/loaded_modules.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <filesystem>

#include "base/strings.h"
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

// The file name of the mapping that holds `address`: a library mapped for its resources only is
// a mapping of its file, but no module the loader lists.
std::string MappedFileName(const void* address) {
  std::wstring path(32768, L'\0');
  const DWORD length = ::K32GetMappedFileNameW(::GetCurrentProcess(), const_cast<void*>(address),
                                               path.data(), static_cast<DWORD>(path.size()));
  if (length == 0) return "<none>";
  path.resize(length);
  return WideToUtf8(path.substr(path.find_last_of(L"\\/") + 1));
}

}  // namespace

std::string ImageHolding(const void* address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module)) {
    return MappedFileName(address);
  }
  return ModuleFileName(module);
}

std::string ExecutableName() { return ModuleFileName(nullptr); }

bool LibraryLoaded(const std::string& file_name) {
  if (::GetModuleHandleW(Utf8ToWide(file_name).c_str()) != nullptr) return true;
  // Mapped for its resources: look for a mapping of the file among the process's memory.
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; ::VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && (region.Type == MEM_IMAGE || region.Type == MEM_MAPPED) &&
        region.BaseAddress == region.AllocationBase &&
        EqualsIgnoreCaseAscii(MappedFileName(region.BaseAddress), file_name)) {
      return true;
    }
  }
  return false;
}

std::string HostLibraryWithoutOurResources() { return "kernel32.dll"; }

}  // namespace brontel::platform::testing
