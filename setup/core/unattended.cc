#include "setup/core/unattended.h"

#include <exception>
#include <memory>
#include <utility>

#include "base/exception.h"
#include "setup/core/destination.h"
#include "setup/core/payload_names.h"
#include "setup/core/replace_refusal.h"

namespace brontel {

namespace {

constexpr int kReplaceRetries = 10;
constexpr char kDefaultDestination[] = "C:\\Program Files\\Brontel";

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

// The exit code, logged as the last line.
int Ending(InstallLog& log, int code) {
  log.Line("Exit code " + std::to_string(code));
  return code;
}

}  // namespace

UnattendedObserver::UnattendedObserver(InstallLog& log, Sleeper sleep)
    : log_(log), sleep_(std::move(sleep)) {}

bool UnattendedObserver::AskRetryReplace(const std::string& path, std::error_code error) {
  if (path != retried_path_) {
    retried_path_ = path;
    retries_ = 0;
  }
  if (retries_ == kReplaceRetries) {
    std::string refusal = ReplaceRefusal(path, error);
    refusal.pop_back();  // its full stop: the log line adds its own
    throw EInOutError(refusal + " (tried for " + std::to_string(kReplaceRetries) + " seconds)");
  }
  ++retries_;
  log_.Line(ReplaceRefusal(path, error) + " Trying again in a second.");
  sleep_(std::chrono::seconds(1));
  return true;
}

InstallOutcome InstallWithoutWindows(platform::Env& env, const InstallPlan& plan,
                                     InstallObserver& observer) {
  TVondral archive(&env.Files());
  Installation installation(env, archive, plan, observer);
  return installation.Run();
}

int RunUnattended(platform::Env& env, const CommandLine& line, const std::string& command_text,
                  const Sleeper& sleep, const InstallRunner& run) {
  platform::FileSystem& files = env.Files();
  InstallLog log;
  if (line.Log) {
    std::error_code error;
    log = InstallLog(files, *line.Log, error);
    if (error) return kExitBadCommandLine;  // nowhere to say so: the code alone tells
  }
  log.Line("Brontel Setup 2.02");
  log.Line("Command line: " + command_text);
  if (!line.error.empty()) {
    log.Line("Error: " + line.error + ".");
    return Ending(log, kExitBadCommandLine);
  }

  const std::unique_ptr<platform::InstanceLock> lock =
      env.Processes().LockInstance(kInstallLockName);
  if (!lock) {
    log.Line("Error: another installation of Brontel is running.");
    return Ending(log, kExitAlreadyRunning);
  }

  try {
    const std::string typed = line.Destination.value_or(kDefaultDestination);
    const Destination destination = ResolveDestination(files, typed, LongestPayloadName(files));
    if (destination.path.empty()) {
      log.Line("Error: " + destination.error);
      return Ending(log, kExitBadCommandLine);
    }
    InstallPlan plan;
    plan.DestDir = destination.path;
    plan.BackupReplaced = line.Backup.value_or(true);
    plan.KeepSiteDatabase = line.KeepSites.value_or(true);
    plan.AddShortcut = line.Shortcut.value_or(true);
    plan.ViewReadme = false;
    log.Line("Destination: " + plan.DestDir);
    log.Line("Back up replaced files: " + YesNo(plan.BackupReplaced) +
             "; keep an existing site database: " + YesNo(*plan.KeepSiteDatabase) +
             "; Start Menu shortcut: " + YesNo(*plan.AddShortcut));

    UnattendedObserver observer(log, sleep);
    if (run(plan, observer) == InstallOutcome::kCancelled) {
      log.Line("Cancelled.");
      return Ending(log, kExitCancelled);
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    log.Line(std::string("Error: ") + error.what() + ".");
    return Ending(log, kExitFailed);
  }
  log.Line("Brontel is installed.");
  return Ending(log, kExitInstalled);
}

}  // namespace brontel
