// The words for an installation lock that the system cannot make.
#pragma once

#include <string>
#include <system_error>

namespace brontel {

// "The lock that keeps two installations of Brontel apart cannot be made: <reason>.", the
// reason being `error`'s text (ErrorText). Waiting does not mend it, so every mode ends with
// kExitFailed on it, where a lock held by another installation ends with kExitAlreadyRunning.
std::string LockCannotBeMadeText(const std::error_code& error);

}  // namespace brontel
