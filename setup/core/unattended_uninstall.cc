#include "setup/core/unattended_uninstall.h"

#include <exception>
#include <memory>
#include <utility>

#include "archive/path_parts.h"
#include "setup/core/replace_refusal.h"

namespace brontel {

UnattendedUninstallObserver::UnattendedUninstallObserver(InstallLog& log, Sleeper sleep)
    : log_(log), retries_(log, std::move(sleep)) {}

bool UnattendedUninstallObserver::AskRetryRemove(const std::string& path, std::error_code error) {
  return retries_.Again(path, RemoveRefusal(path, error));
}

std::string UninstallFolder(const std::string& self) {
  std::string folder = FolderPart(self);
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

int RunSilentUninstall(platform::Env& env, const CommandLine& line, const std::string& command_text,
                       const Sleeper& sleep) {
  InstallLog log;
  if (line.Log) {
    std::error_code error;
    log = InstallLog(env.Files(), *line.Log, error);
    if (error) return kExitBadCommandLine;  // nowhere to say so: the code alone tells
  }
  log.Line("Brontel Uninstall 2.02");
  log.Line("Command line: " + command_text);
  if (!line.error.empty()) {
    log.Line("Error: " + line.error + ".");
    return log.Exit(kExitBadCommandLine);
  }
  const std::unique_ptr<platform::InstanceLock> lock =
      env.Processes().LockInstance(kInstallLockName);
  if (!lock) {
    log.Line("Error: an installation of Brontel is running.");
    return log.Exit(kExitAlreadyRunning);
  }

  try {
    UninstallPlan plan;
    plan.folder = UninstallFolder(env.Processes().ExecutablePath());
    plan.RemoveKept = false;
    log.Line("Folder: " + plan.folder);
    UnattendedUninstallObserver observer(log, sleep);
    Uninstallation uninstallation(env, plan, observer);
    if (uninstallation.Run() == UninstallOutcome::kCancelled) {
      log.Line("Cancelled.");
      return log.Exit(kExitCancelled);
    }
    for (const std::string& path : uninstallation.Kept()) log.Line("Kept " + path);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    log.Line(std::string("Error: ") + error.what() + ".");
    return log.Exit(kExitFailed);
  }
  log.Line("Brontel is removed.");
  return log.Exit(kExitInstalled);
}

}  // namespace brontel
