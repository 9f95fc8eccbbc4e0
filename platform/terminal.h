// Whether the process's standard error is a terminal (so a progress line may be drawn there).
#pragma once

namespace brontel::platform {

// A console on Windows, a tty on POSIX; a pipe, a file or no handle at all is none. Never raises.
bool StderrIsTerminal();

}  // namespace brontel::platform
