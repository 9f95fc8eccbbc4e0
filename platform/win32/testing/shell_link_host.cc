#include "platform/testing/shell_link_host.h"

#include <windows.h>

namespace brontel::platform::testing {

namespace {

// Wine's own system library exports its version; Windows' does not.
bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

ShellLinkHostLimits HostShellLinkLimits() {
  if (!RunningUnderWine()) return {};
  return {.show_command_not_loaded = true, .target_path_is_8bit = true};
}

}  // namespace brontel::platform::testing
