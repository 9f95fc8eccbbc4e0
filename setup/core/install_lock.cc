/*
 * Tries the session lock once and turns the platform's three outcomes into either the lock or a
 * refusal with its exit code, log line and box text.
 */
#include "setup/core/install_lock.h"

#include <utility>

#include "setup/core/exit_codes.h"
#include "setup/core/lock_texts.h"

namespace brontel {

InstallLockAttempt TryInstallLock(platform::Env& env, const std::string& then) {
  platform::LockAttempt attempt = env.Processes().LockInstance(kInstallLockName);
  InstallLockAttempt result;
  switch (attempt.state) {
    case platform::LockAttempt::State::kTaken:
      result.lock = std::move(attempt.lock);
      break;
    case platform::LockAttempt::State::kHeld:
      result.refusal.held = true;
      result.refusal.exit_code = kExitAlreadyRunning;
      result.refusal.line = "another installation of Brontel is running.";
      result.refusal.box_text =
          "Another installation of Brontel is running. Let it finish, then " + then + ".";
      break;
    case platform::LockAttempt::State::kCannotBeMade:
      result.refusal.exit_code = kExitFailed;
      result.refusal.line = LockCannotBeMadeText(attempt.error);
      // Only here does `held` stay false, marking an error rather than a wait; the box shows the
      // log line unchanged.
      result.refusal.box_text = result.refusal.line;
      break;
  }
  return result;
}

}  // namespace brontel
