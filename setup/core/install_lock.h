// The lock that keeps two installations of Brontel apart within one session (kInstallLockName).
// Every start takes it here, and so does the wizard's Continue, with one set of words for what
// keeps it from being taken.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"
#include "platform/process.h"

namespace brontel {

// Why the lock was not taken.
struct InstallLockRefusal {
  // Another run holds it: waiting mends that (a warning), where a lock the system cannot make
  // is an error.
  bool held = false;
  // kExitAlreadyRunning while another run holds it, kExitFailed when it cannot be made.
  int exit_code = 0;
  // A sentence for a log, after its "Error: " or "Warning: ".
  std::string line;
  // A sentence for a box, saying what the user may do.
  std::string box_text;
};

struct InstallLockAttempt {
  // Null when the lock was not taken; destroying it lets the lock go.
  std::unique_ptr<platform::InstanceLock> lock;
  // Set when `lock` is null.
  InstallLockRefusal refusal;
};

// Tries the lock once. `then` ends the box text of a held lock: "Another installation of
// Brontel is running. Let it finish, then <then>."
InstallLockAttempt TryInstallLock(platform::Env& env, const std::string& then);

}  // namespace brontel
