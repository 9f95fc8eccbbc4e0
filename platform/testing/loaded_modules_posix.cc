/*
 * Answers the test helpers' loader questions on POSIX with dladdr and dlopen, finding the
 * executable through the /proc/self/exe link.
 */
#include <dlfcn.h>

#include <filesystem>

#include "platform/testing/loaded_modules.h"

namespace brontel::platform::testing {

std::string ImageHolding(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "<none>";
  return std::filesystem::path(info.dli_fname).filename().string();
}

std::string ExecutableName() {
  return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

bool LibraryLoaded(const std::string& file_name) {
  const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / file_name;
  // RTLD_NOLOAD yields a handle only for a library already loaded and never loads one; the dlclose
  // gives back the reference that a successful probe took.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

std::string HostLibraryWithoutOurResources() { return "libm.so.6"; }

}  // namespace brontel::platform::testing
