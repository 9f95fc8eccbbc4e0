// The uninstaller with its windows: the installer's own program, copied into the installation
// folder as kUninstallerName, runs as the uninstaller when its file name begins with
// "uninstall" (run_request.h); program.h runs this as one of its modes.
#pragma once

#include "platform/env.h"
#include "setup/core/install_log.h"
#include "setup/core/run_start.h"
#include "ui/application.h"

namespace brontel {

// Removes Brontel from the folder of the running program with boxes, on `app` (made, the modules
// running), and returns the exit code (as the installer's: kExitInstalled for removed). `start`
// (not yet opened; its sinks are boxes) opens the log `log` and holds the install lock to the
// end: a refused line, a lock another installation holds or one that cannot be made end the
// run there, each said in a box. Then: "Remove Brontel from <folder>?" (No: kExitCancelled);
// what the user changed or added, when there is any (No keeps it); a file that cannot be
// removed (Retry/Cancel); failures in an Error box (kExitFailed); at the end a box says what
// was removed and what stays. Notes and warnings go to the log too.
int UninstallWithBoxes(platform::Env& env, ui::Application& app, RunStart& start, InstallLog& log);

}  // namespace brontel
