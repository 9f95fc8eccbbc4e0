// An installation nobody watches (/S and /P): the answers come from the command line, what
// happens goes to the log, and the exit code says how it ended.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/env.h"
#include "setup/core/command_line.h"
#include "setup/core/exit_codes.h"
#include "setup/core/install_log.h"
#include "setup/core/install_observer.h"
#include "setup/core/install_plan.h"
#include "setup/core/installation.h"
#include "setup/core/run_request.h"

namespace brontel {

// Waits the given time; tests pass one that only counts.
using Sleeper = std::function<void(std::chrono::milliseconds)>;

// How an unattended run waits for a file that another program holds: it tries again once a
// second, ten times for one path, and then gives up with an error.
class UnattendedRetries {
 public:
  // `log` must outlive this object.
  UnattendedRetries(InstallLog& log, Sleeper sleep);
  // Logs `refusal` (a sentence, "The file ... cannot be ...: it ....") with "Trying again in a
  // second.", sleeps a second and returns true; the eleventh time in a row for `path` raises
  // EInOutError with `refusal` and how long it was tried.
  bool Again(const std::string& path, const std::string& refusal);

 private:
  InstallLog& log_;
  Sleeper sleep_;
  std::string path_;
  int tries_ = 0;
};

// Notes go to the log; a file that cannot be replaced is tried again once a second, ten times,
// then the installation fails naming it. The questions, which an unattended plan answers
// beforehand, are answered no should they come.
class UnattendedObserver : public InstallObserver {
 public:
  // `log` must outlive this object.
  UnattendedObserver(InstallLog& log, Sleeper sleep);

  bool AskKeepSiteDatabase() override { return false; }
  bool AskAddShortcut() override { return false; }
  bool AskViewReadme() override { return false; }
  // Sleeps a second and says retry, ten times for one path; then raises EInOutError with
  // ReplaceRefusal's words.
  bool AskRetryReplace(const std::string& path, std::error_code error) override;
  void Note(const std::string& line) override { log_.Line(line); }

 private:
  InstallLog& log_;
  UnattendedRetries retries_;
};

// Carries out `plan`: makes an Installation over an archive component of its choice, watched by
// `observer` (or by one that passes everything on to it), and returns what Run returns; raises
// what Run raises.
using InstallRunner =
    std::function<InstallOutcome(const InstallPlan& plan, UnattendedObserver& observer)>;

// The unattended installation that `request` asks for (front end kSilent or kProgressOnly):
// starts as RunStart says (the log, the lock held to the end, the recovery), checks the
// destination as the folder panel does (/D=, by default C:\Program Files\Brontel), makes the
// plan (a missing /BACKUP=, /KEEPSITES= or /SHORTCUT= means yes; the README is not shown) and
// has `run` carry it out. Every step, every error with its text, and the exit code go to the
// log. Returns the exit code; raises nothing but std::bad_alloc.
int RunUnattended(platform::Env& env, const RunRequest& request, const Sleeper& sleep,
                  const InstallRunner& run);

// An InstallRunner without any window: an archive component of its own over env's files.
InstallOutcome InstallWithoutWindows(platform::Env& env, const InstallPlan& plan,
                                     InstallObserver& observer);

}  // namespace brontel
