// Runs a test's helper program as a child process and waits for its end, on every host.
#pragma once

#include <string>
#include <vector>

namespace brontel::platform::testing {

// Starts the program at the host path `argv[0]` with the arguments `argv` (no shell; on Windows
// a command line that splits back into them), waits until it ends and returns its exit code.
// -1 when it could not be started or did not end by exiting (a POSIX signal). The child inherits
// the environment, the current folder and the standard streams, but for the environment
// variables named in `unset` (for a child that must find no display, say). Does not raise.
int RunProgramAndWait(const std::vector<std::string>& argv,
                      const std::vector<std::string>& unset = {});

}  // namespace brontel::platform::testing
