/*
 * Reports no link-object limits on POSIX hosts: both flags stay false.
 */
#include "platform/testing/shell_link_host.h"

namespace brontel::platform::testing {

ShellLinkHostLimits HostShellLinkLimits() { return {}; }

}  // namespace brontel::platform::testing
