// A removal nobody watches (the uninstaller's /S): nothing the user changed or added is removed,
// what happens goes to the log, and the exit code says how it ended.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/env.h"
#include "setup/core/command_line.h"
#include "setup/core/install_log.h"
#include "setup/core/run_request.h"
#include "setup/core/unattended.h"
#include "setup/core/uninstallation.h"

namespace brontel {

// Keeps what the user changed or added; a file in use is tried again as UnattendedRetries says.
class UnattendedUninstallObserver : public UninstallObserver {
 public:
  // `log` must outlive this object.
  UnattendedUninstallObserver(InstallLog& log, Sleeper sleep);

  bool AskRemoveKept(const RemovalOffer&) override { return false; }
  bool AskRetryRemove(const std::string& path, std::error_code error) override;
  void Note(const std::string& line) override { log_.Line(line); }

 private:
  InstallLog& log_;
  UnattendedRetries retries_;
};

// The installation folder of the uninstaller at `self` (ExecutablePath): its folder, without
// the trailing "\".
std::string UninstallFolder(const std::string& self);

// Logs what stays after `uninstallation` ran in `folder`: "Kept <path>" for each file kept, and
// that the folder stays when it holds files that are not Brontel's.
void LogWhatStays(InstallLog& log, const Uninstallation& uninstallation,
                  const std::string& folder);

// The removal that `request` asks for (the uninstaller's front end kSilent): starts as RunStart
// says (the log, the lock held to the end, the recovery), removes Brontel from the uninstaller's
// own folder and logs every step, what stays, every error and the exit code (those of the
// installer: 0 removed, 1 cancelled, 2 failed or the lock cannot be made, 3 a refused line, 4
// another installation running). Raises nothing but std::bad_alloc.
int RunSilentUninstall(platform::Env& env, const RunRequest& request, const Sleeper& sleep);

}  // namespace brontel
