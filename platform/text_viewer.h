// Which program shows a text file to the user on this host.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"

namespace brontel::platform {

// The program start (for Process::StartDetached) that opens the text file at the Windows path
// `path` in the desktop's viewer. On POSIX the desktop's opener, "xdg-open" (found on PATH),
// with the host path that `file_system` gives for `path` (empty when no drive holds it). On
// Windows the system folder's Notepad by its full path, with arguments that make the command
// line "notepad " followed by the path unquoted (a path that would not survive that is passed
// quoted). Neither the file nor the program is looked for. Does not raise.
ProgramStart TextViewerCommand(FileSystem& file_system, const std::string& path);

}  // namespace brontel::platform
