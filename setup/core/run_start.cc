/*
 * Handles the start of one run. Open makes the log the command line names, writes its heading and
 * refuses a bad line. Recover takes the installation lock, recovers the folders FoldersToRecover
 * finds, and then keeps or releases the lock. Messages go to the log and to whichever sinks are
 * set.
 */
#include "setup/core/run_start.h"

#include <system_error>
#include <utility>

#include "base/error_text.h"
#include "setup/core/exit_codes.h"
#include "setup/core/install_lock.h"
#include "setup/core/product.h"
#include "setup/core/start_recovery.h"

namespace brontel {

RunStart::RunStart(platform::Env& env, const RunRequest& request, InstallLog& log, StartSinks sinks)
    : env_(env), request_(request), log_(log), sinks_(std::move(sinks)) {}

bool RunStart::LocksOnlyToRecover() const {
  // This is true only for the interactive installer; every other program or front end keeps the
  // lock that Recover takes.
  return request_.program == Program::kInstaller && request_.front_end == FrontEnd::kWindows;
}

void RunStart::Refuse(const std::string& text, bool warning) const {
  // Without a refuse sink nothing is shown; any log line is the caller's to write.
  if (sinks_.refuse) sinks_.refuse(text, warning);
}

std::optional<int> RunStart::Open() {
  const CommandLine& line = request_.line;
  if (line.log) {
    std::error_code error;
    log_ = InstallLog(env_.Files(), *line.log, error);
    // This refusal is not logged, because the log the line asked for could not be made, and the
    // exit does not go through log_.Exit.
    if (error) {
      Refuse("The log file " + *line.log + " cannot be made: " + ErrorText(error) + ".", false);
      return kExitBadCommandLine;
    }
  }
  const char* const name =
      request_.program == Program::kUninstaller ? "Brontel Uninstall " : "Brontel Setup ";
  log_.Line(name + std::string(kProductVersion));
  log_.Line("Command line: " + request_.command_text);
  if (!line.error.empty()) {
    log_.Line("Error: " + line.error + ".");
    Refuse("The command line is refused: " + line.error + ".", false);
    return log_.Exit(kExitBadCommandLine);
  }
  return std::nullopt;
}

std::optional<int> RunStart::Recover(const std::vector<std::string>& given) {
  const bool only_to_recover = LocksOnlyToRecover();
  InstallLockAttempt attempt =
      TryInstallLock(env_, request_.program == Program::kUninstaller ? "start the uninstaller again"
                                                                     : "start the installer again");
  if (!attempt.lock) {
    // The wizard goes on to its folder panel, whose Continue tries the lock again and says why.
    if (only_to_recover) return std::nullopt;
    log_.Line("Error: " + attempt.refusal.line);
    Refuse(attempt.refusal.box_text, attempt.refusal.held);
    return log_.Exit(attempt.refusal.exit_code);
  }
  // Recovery's lines go to the log and the tell sink; its warnings go to the log after "Warning: "
  // and to the warn sink.
  RecoverAtStart(
      env_, FoldersToRecover(env_, given),
      [this](const std::string& text) {
        log_.Line(text);
        if (sinks_.tell) sinks_.tell(text);
      },
      [this](const std::string& text) {
        log_.Line("Warning: " + text);
        if (sinks_.warn) sinks_.warn(text);
      });
  if (only_to_recover) {
    // The wizard's lock ends with recovery; otherwise lock_ keeps it held.
    attempt.lock.reset();
  } else {
    lock_ = std::move(attempt.lock);
  }
  return std::nullopt;
}

}  // namespace brontel
