// The uninstaller: the installer's own program, copied into the installation folder as
// kUninstallerName, runs as the uninstaller when its file name begins with "uninstall".
#pragma once

#include <functional>
#include <string>

#include "platform/env.h"
#include "setup/core/command_line.h"
#include "setup/core/unattended.h"
#include "setup/modules.h"
#include "setup/program.h"
#include "ui/application.h"

namespace brontel {

// Whether `line` (ParseUninstallCommandLine) needs the toolkit: everything but /S.
bool UninstallNeedsWindows(const CommandLine& line);

// Removes Brontel from the folder of the running program as `line` asks and returns the exit
// code (as the installer's: kExitInstalled for removed). /S, and a refused line with /S, go to
// RunSilentUninstall without any window. Otherwise `modules` start, an application titled
// "Uninstall" is made (`make_backend`; `ready` is called with it when given) and boxes ask: a
// refused line is said in an Error box; an installation that holds the lock in a Warning box
// (kExitAlreadyRunning), a lock that cannot be made in an Error box (kExitFailed);
// "Remove Brontel from <folder>?" (No: kExitCancelled);
// what the user changed or added, when there is any (No keeps it); a file that cannot be
// removed (Retry/Cancel); failures in an Error box (kExitFailed); at the end a box says what
// was removed and what stays. `sleep` waits between tries of a file in use under /S.
int RunUninstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                   const std::string& command_text, const BackendFactory& make_backend,
                   const Sleeper& sleep, const std::function<void(ui::Application&)>& ready = {});

}  // namespace brontel
