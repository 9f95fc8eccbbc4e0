// How the installer and the uninstaller end, in every mode, and the lock that keeps two of them
// from running at once.
#pragma once

namespace brontel {

// The installer's exit codes, in every mode; the uninstaller's are the same.
enum ExitCode : int {
  kExitInstalled = 0,       // the uninstaller: removed
  kExitCancelled = 1,       // by the user, before or during the extraction
  kExitFailed = 2,          // an error ended the run (also: the lock cannot be made)
  kExitBadCommandLine = 3,  // also a refused destination
  kExitAlreadyRunning = 4,  // another installation holds the lock
};

// The name of the lock that lets one installation or removal run at a time.
inline constexpr char kInstallLockName[] = "Brontel-Setup";

}  // namespace brontel
