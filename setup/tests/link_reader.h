// Reads a link file back field by field, for tests of the shortcut: from its bytes, with the
// link file codec, so the check does not depend on the link object that wrote it.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "setup/core/shell_link.h"

namespace brontel::testing {

// Every field of the link at `windows_path` in `files`; records a test failure when it cannot
// be read or is no well-formed link file.
TShellLinkInfo ReadLink(platform::FileSystem& files, const std::string& windows_path);

}  // namespace brontel::testing
