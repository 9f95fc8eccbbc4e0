// The words for an installation lock that the system cannot make, and for a folder that another
// run is changing.
#pragma once

#include <string>
#include <system_error>

namespace brontel {

// "The lock that keeps two installations of Brontel apart cannot be made: <reason>.", the
// reason being `error`'s text (ErrorText). Waiting does not mend it, so every mode ends with
// kExitFailed on it, where a lock held by another installation ends with kExitAlreadyRunning.
std::string LockCannotBeMadeText(const std::error_code& error);

// "Another run of the installer or the uninstaller is changing <folder>", without the full stop
// that a box or a log line adds: a run that finds the lock of its folder held (folder_guard.h)
// ends with kExitAlreadyRunning, as with the installation lock held.
std::string FolderInUseText(const std::string& folder);

}  // namespace brontel
