#include <unistd.h>

#include "platform/terminal.h"

namespace brontel::platform {

// isatty returns 1 only when the descriptor is a terminal.
bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace brontel::platform
