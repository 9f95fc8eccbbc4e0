// The opening that every run of the installer and of the uninstaller shares, in this order: the
// log that /LOG= names and its first lines; a refused command line; the install lock
// (install_lock.h); the end of the changes that runs which died left in the folders concerned
// (start_recovery.h). The log has every word of it; the front end shows them through its sinks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/process.h"
#include "setup/core/install_log.h"
#include "setup/core/run_request.h"

namespace brontel {

// How a front end shows what the start says, each a sentence; an empty one shows nothing (the
// log is all an unattended run has).
struct StartSinks {
  // What the recovery did (with windows, an Information box).
  std::function<void(const std::string& text)> tell;
  // What failed without ending the run (a Warning box).
  std::function<void(const std::string& text)> warn;
  // Why the run ends here: `warning` when waiting may mend it (another run holds the lock), an
  // error otherwise.
  std::function<void(const std::string& text, bool warning)> refuse;
};

class RunStart {
 public:
  // `env`, `request` and `log` must outlive this object; `log` receives the log that Open makes.
  RunStart(platform::Env& env, const RunRequest& request, InstallLog& log, StartSinks sinks);
  RunStart(const RunStart&) = delete;
  RunStart& operator=(const RunStart&) = delete;

  // Opens the log (/LOG=) and writes the program's name and version and the command line.
  // Returns the exit code when the run ends here, said through `refuse`: kExitBadCommandLine for
  // a log that cannot be made (in no log) and for a refused line (logged, with the exit code);
  // nullopt to go on.
  std::optional<int> Open();

  // Takes the install lock and ends the changes left in `given` (the folder the run is about;
  // empty ones are left out), the default folder and the entry's, each once (FoldersToRecover),
  // telling and warning through the sinks and the log. The wizard's windows then let the lock
  // go (Continue takes it again), and a lock another run holds only skips the recovery; every
  // other run holds it to its end, and ends when it cannot: returns kExitAlreadyRunning or
  // kExitFailed, logged with the exit code and refused. nullopt to go on.
  std::optional<int> Recover(const std::vector<std::string>& given);

 private:
  // The wizard alone holds the lock only while it recovers.
  bool LocksOnlyToRecover() const;
  void Refuse(const std::string& text, bool warning) const;

  platform::Env& env_;
  const RunRequest& request_;
  InstallLog& log_;
  StartSinks sinks_;
  std::unique_ptr<platform::InstanceLock> lock_;
};

}  // namespace brontel
