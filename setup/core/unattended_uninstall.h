// A removal nobody watches (the uninstaller's /S): nothing the user changed or added is removed,
// what happens goes to the log, and the exit code says how it ended.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/env.h"
#include "setup/core/command_line.h"
#include "setup/core/install_log.h"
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

// The removal that `line` (mode kSilent, or a refused line) asks for, `command_text` being the
// command line as the log shows it: opens the log (/LOG=), takes the installation lock, removes
// Brontel from the uninstaller's own folder and logs every step, what stays, every error and
// the exit code (those of the installer: 0 removed, 1 cancelled, 2 failed or the lock cannot be
// made, 3 a refused line, 4 another installation running). Raises nothing but std::bad_alloc.
int RunSilentUninstall(platform::Env& env, const CommandLine& line, const std::string& command_text,
                       const Sleeper& sleep);

}  // namespace brontel
