/*
 * Runs an installation with no window. RunUnattended opens the run through RunStart and recovers
 * any interrupted change in the resolved destination. It then builds an InstallPlan from
 * command-line options, with yes as the default, and hands it to an InstallRunner with an
 * UnattendedObserver. That observer answers every question no and sends replace failures to
 * UnattendedRetries, which waits a second between tries. Every way the run can end becomes a
 * logged exit code.
 */
#include "setup/core/unattended.h"

#include <exception>
#include <memory>
#include <utility>

#include "base/exception.h"
#include "setup/core/destination.h"
#include "setup/core/folder_guard.h"
#include "setup/core/payload_names.h"
#include "setup/core/replace_refusal.h"
#include "setup/core/run_start.h"
#include "setup/core/start_recovery.h"

namespace brontel {

namespace {

constexpr int kRetries = 10;

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

}  // namespace

UnattendedRetries::UnattendedRetries(InstallLog& log, Sleeper sleep)
    : log_(log), sleep_(std::move(sleep)) {}

bool UnattendedRetries::Again(const std::string& path, const std::string& refusal) {
  // The count restarts only when another path is asked about, so failures of one path with no
  // other path between them share a single count.
  if (path != path_) {
    path_ = path;
    tries_ = 0;
  }
  // Calls one to ten log and sleep; the eleventh call for the same path lands here and raises,
  // after ten one-second sleeps.
  if (tries_ == kRetries) {
    // Without its full stop: the log line adds its own.
    throw EInOutError(refusal.substr(0, refusal.size() - 1) + " (tried for " +
                      std::to_string(kRetries) + " seconds)");
  }
  ++tries_;
  log_.Line(refusal + " Trying again in a second.");
  sleep_(std::chrono::seconds(1));
  return true;
}

UnattendedObserver::UnattendedObserver(InstallLog& log, Sleeper sleep)
    : log_(log), retries_(log, std::move(sleep)) {}

bool UnattendedObserver::AskRetryReplace(const std::string& path, std::error_code error) {
  return retries_.Again(path, ReplaceRefusal(path, error));
}

InstallOutcome InstallWithoutWindows(platform::Env& env, const InstallPlan& plan,
                                     InstallObserver& observer) {
  TVondral archive(&env.Files());
  Installation installation(env, archive, plan, observer);
  return installation.Run();
}

int RunUnattended(platform::Env& env, const RunRequest& request, const Sleeper& sleep,
                  const InstallRunner& run) {
  platform::FileSystem& files = env.Files();
  const CommandLine& line = request.line;
  InstallLog log;
  RunStart start(env, request, log, StartSinks());
  // Open and Recover return an exit code when the run must end at that step, and that code is
  // returned as it is.
  if (const auto ended = start.Open()) return *ended;

  try {
    const std::string typed = line.destination.value_or(kDefaultDestination);
    const Destination destination = ResolveDestination(files, typed, LongestPayloadName(files));
    // Recovery runs on the resolved path before an unresolved destination is reported.
    if (const auto ended = start.Recover({destination.path})) return *ended;
    if (destination.path.empty()) {
      log.Line("Error: " + destination.error);
      return log.Exit(kExitBadCommandLine);
    }
    InstallPlan plan;
    plan.DestDir = destination.path;
    plan.BackupReplaced = line.backup.value_or(true);
    plan.KeepSiteDatabase = line.keep_sites.value_or(true);
    plan.AddShortcut = line.shortcut.value_or(true);
    plan.ViewReadme = false;
    log.Line("Destination: " + plan.DestDir);
    log.Line("Back up replaced files: " + YesNo(plan.BackupReplaced) +
             "; keep an existing site database: " + YesNo(*plan.KeepSiteDatabase) +
             "; Start Menu shortcut: " + YesNo(*plan.AddShortcut));

    UnattendedObserver observer(log, sleep);
    // Any outcome but kCancelled falls through to the installed line below.
    if (run(plan, observer) == InstallOutcome::kCancelled) {
      log.Line("Cancelled.");
      return log.Exit(kExitCancelled);
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const EFolderInUse& error) {
    log.Line("Error: " + error.Message() + ".");
    return log.Exit(kExitAlreadyRunning);
  } catch (const std::exception& error) {
    // The full stop is added here, matching the refusal that Again trims before raising.
    log.Line(std::string("Error: ") + error.what() + ".");
    return log.Exit(kExitFailed);
  }
  log.Line("Brontel is installed.");
  return log.Exit(kExitInstalled);
}

}  // namespace brontel
