// Known ways in which the link object of the host the tests run on falls short of the Windows
// shell's, so that a conformance test checks what that host does instead of failing for ever.
#pragma once

namespace brontel::platform::testing {

struct ShellLinkHostLimits {
  // Load reads every show command back as kSW_SHOWNORMAL, whatever the file holds.
  bool show_command_not_loaded = false;
  // The target path keeps only characters of the 8-bit code page; the others read back as "?".
  bool target_path_is_8bit = false;
};

// None for our own object and for Windows; Wine's link object has both.
ShellLinkHostLimits HostShellLinkLimits();

}  // namespace brontel::platform::testing
