// The running program's own command-line arguments as the system's text (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brontel::platform {

// The arguments after the program's name, given `argc` and `argv` as main received them. POSIX
// hands them over as they are; on Windows they are taken from the wide command line instead,
// since main's narrow ones are in the ANSI code page and lose what it cannot hold. Never raises
// (but for std::bad_alloc).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The whole command line as the system keeps it, program name included, where it keeps one: on
// Windows the wide command line as UTF-8; nullopt on POSIX, which has only the argument vector.
std::optional<std::string> RawCommandLine();

}  // namespace brontel::platform
