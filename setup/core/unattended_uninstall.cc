/*
 * Runs a removal with no window, in the folder the running uninstaller sits in. RunSilentUninstall
 * opens the run through RunStart, recovers any interrupted change there, and drives an
 * Uninstallation. Its observer logs notes and retries locked files through UnattendedRetries.
 * Changed files and the backup are kept without asking, and each outcome is logged and mapped to
 * an exit code.
 */
#include "setup/core/unattended_uninstall.h"

#include <exception>
#include <memory>
#include <utility>

#include "archive/path_parts.h"
#include "setup/core/exit_codes.h"
#include "setup/core/folder_guard.h"
#include "setup/core/paths.h"
#include "setup/core/removal_texts.h"
#include "setup/core/replace_refusal.h"
#include "setup/core/run_start.h"

namespace brontel {

UnattendedUninstallObserver::UnattendedUninstallObserver(InstallLog& log, Sleeper sleep)
    : log_(log), retries_(log, std::move(sleep)) {}

bool UnattendedUninstallObserver::AskRetryRemove(const std::string& path, std::error_code error) {
  return retries_.Again(path, RemoveRefusal(path, error));
}

std::string UninstallFolder(const std::string& self) {
  return WithoutTrailingBackslash(FolderPart(self));
}

void LogWhatStays(InstallLog& log, const Uninstallation& uninstallation,
                  const std::string& folder) {
  for (const std::string& path : uninstallation.Kept()) log.Line("Kept " + path);
  if (uninstallation.HoldsOthers()) {
    log.Line("The folder " + folder + " stays: it holds files that are not Brontel's.");
  }
}

int RunSilentUninstall(platform::Env& env, const RunRequest& request, const Sleeper& sleep) {
  InstallLog log;
  RunStart start(env, request, log, StartSinks());
  if (const auto ended = start.Open()) return *ended;

  try {
    UninstallPlan plan;
    plan.folder = UninstallFolder(env.Processes().ExecutablePath());
    // Set rather than left empty, so Uninstallation keeps changed files and the backup without
    // ever calling AskRemoveKept.
    plan.remove_kept = false;
    if (const auto ended = start.Recover({plan.folder})) return *ended;
    log.Line("Folder: " + plan.folder);
    UnattendedUninstallObserver observer(log, sleep);
    Uninstallation uninstallation(env, plan, observer);
    switch (uninstallation.Run()) {
      case UninstallOutcome::kRemoved:
        break;
      case UninstallOutcome::kCancelled:
        log.Line("Cancelled.");
        return log.Exit(kExitCancelled);
      case UninstallOutcome::kNotInstalled:
        // A folder holding neither a record nor an unchanged payload file ends with the
        // refused-line code, not the failure code.
        log.Line("Error: " + NotInstalledText(plan.folder));
        return log.Exit(kExitBadCommandLine);
    }
    // Reached only after kRemoved, because the other outcomes return above.
    LogWhatStays(log, uninstallation, plan.folder);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const EFolderInUse& error) {
    log.Line("Error: " + error.Message() + ".");
    return log.Exit(kExitAlreadyRunning);
  } catch (const std::exception& error) {
    log.Line(std::string("Error: ") + error.what() + ".");
    return log.Exit(kExitFailed);
  }
  log.Line("Brontel is removed.");
  return log.Exit(kExitInstalled);
}

}  // namespace brontel
