// What the installer must start to show the README, written out for this host, so that tests
// compare with the command a person expects rather than with the code that makes it.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

namespace brontel::testing {

// Checks that `start`, a program start the installer asked for, shows the text file whose
// Windows path is `path` and whose host path (as the test's disk names it) is `host_path`.
// POSIX: the desktop's opener found on PATH with the host path, {"xdg-open", host_path}.
// Windows: the Notepad of the system folder (%SystemRoot%\system32) by its full path, started
// with the command line "notepad " followed by `path` as it is. Adds a failure otherwise.
void ExpectShowsTextFile(const platform::ProgramStart& start, const std::string& path,
                         const std::string& host_path);

}  // namespace brontel::testing
