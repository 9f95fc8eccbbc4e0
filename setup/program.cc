#include "setup/program.h"

#include <string>
#include <system_error>
#include <utility>

#include "base/error_text.h"
#include "setup/core/exit_codes.h"
#include "setup/core/install_log.h"
#include "setup/core/product.h"
#include "setup/core/start_recovery.h"
#include "setup/main_form.h"
#include "setup/wizard_observer.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

// /P: the extraction dialog shows the progress, and everything the wizard would ask or say goes
// to the unattended run instead.
class PassiveObserver : public WizardObserver {
 public:
  PassiveObserver(ui::Application& app, TfrmCopy*& dialog, UnattendedObserver& unattended)
      : WizardObserver(app, dialog), unattended_(unattended) {}

  bool Cancelled() override { return false; }
  bool AskKeepSiteDatabase() override { return unattended_.AskKeepSiteDatabase(); }
  bool AskAddShortcut() override { return unattended_.AskAddShortcut(); }
  bool AskViewReadme() override { return unattended_.AskViewReadme(); }
  bool AskRetryReplace(const std::string& path, std::error_code error) override {
    return unattended_.AskRetryReplace(path, error);
  }
  void Note(const std::string& line) override { unattended_.Note(line); }
  void Warn(const std::string& text) override { unattended_.Warn(text); }

 private:
  UnattendedObserver& unattended_;
};

// What a start does first: when no other run holds the lock, ends the changes that runs which
// died left behind, and says so in boxes and the log. The lock is let go again: the wizard takes
// it when the user has chosen a folder.
void RecoverWithBoxes(platform::Env& env, const CommandLine& line, InstallLog& log) {
  const platform::LockAttempt attempt = env.Processes().LockInstance(kInstallLockName);
  if (attempt.state != platform::LockAttempt::State::kTaken) return;
  std::vector<std::string> given;
  if (line.Destination) given.push_back(*line.Destination);
  RecoverAtStart(
      env, FoldersToRecover(env, given),
      [&log](const std::string& text) {
        log.Line(text);
        ui::MessageDlg(text, ui::MsgDlgType::kInformation, ui::mbOK);
      },
      [&log](const std::string& text) {
        log.Line("Warning: " + text);
        ui::MessageDlg(text, ui::MsgDlgType::kWarning, ui::mbOK);
      });
}

}  // namespace

int RunSetup(ProgramModules& modules, platform::Env& env, const BackendFactory& make_backend,
             const std::function<void(ui::Application&)>& ready) {
  return RunWizard(modules, env, CommandLine(), "brontel-setup", make_backend, ready);
}

int RunWizard(ProgramModules& modules, platform::Env& env, const CommandLine& line,
              const std::string& command_text, const BackendFactory& make_backend,
              const std::function<void(ui::Application&)>& ready) {
  // Outside the run, so that it outlives the main window, which writes to it.
  InstallLog log;
  return RunProgram(modules, env, make_backend, "Setup", [&](ProgramRun& run) {
    ui::Application& app = run.App();
    if (line.Log) {
      std::error_code error;
      log = InstallLog(env.Files(), *line.Log, error);
      if (error) {
        if (ready) ready(app);
        ui::MessageDlg("The log file " + *line.Log + " cannot be made: " + ErrorText(error) + ".",
                       ui::MsgDlgType::kError, ui::mbOK);
        return static_cast<int>(kExitBadCommandLine);
      }
    }
    log.Line(std::string("Brontel Setup ") + kProductVersion);
    log.Line("Command line: " + command_text);
    int exit_code = kExitFailed;
    bool created = false;
    try {
      app.CreateForm(frmMain);
      created = true;
    } catch (const std::exception& error) {
      log.Line(std::string("Error: ") + error.what() + ".");
      app.HandleException(error);
    }
    if (created) {
      frmMain->SetLog(log);
      if (line.Destination) frmMain->SetFirstFolder(*line.Destination);
      if (ready) ready(app);
      RecoverWithBoxes(env, line, log);
      app.Run();
      exit_code = frmMain->ExitCode();
    }
    log.Exit(exit_code);
    return exit_code;
  });
}

bool NeedsWindows(const CommandLine& line) {
  return line.mode == RunMode::kInteractive ||
         (line.mode == RunMode::kPassive && line.error.empty());
}

int RunInstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                 const std::string& command_text, const BackendFactory& make_backend,
                 const Sleeper& sleep, const std::function<void(ui::Application&)>& ready) {
  if (line.mode == RunMode::kInteractive && line.error.empty()) {
    return RunWizard(modules, env, line, command_text, make_backend, ready);
  }
  return RunProgram(modules, env, make_backend, "Setup", [&](ProgramRun& run) {
    if (line.mode == RunMode::kInteractive) {
      if (ready) ready(run.App());
      ui::MessageDlg("The command line is refused: " + line.error + ".", ui::MsgDlgType::kError,
                     ui::mbOK);
      return static_cast<int>(kExitBadCommandLine);
    }
    if (!NeedsWindows(line)) {
      return RunUnattended(env, line, command_text, sleep,
                           [&env](const InstallPlan& plan, UnattendedObserver& observer) {
                             return InstallWithoutWindows(env, plan, observer);
                           });
    }
    ui::Application& app = run.App();
    if (ready) ready(app);
    return RunUnattended(env, line, command_text, sleep,
                         [&env, &app](const InstallPlan& plan, UnattendedObserver& unattended) {
                           TfrmCopy* dialog = nullptr;
                           app.CreateForm(dialog);
                           dialog->btnCopyCancel->Hide();
                           dialog->Show();
                           InstallOutcome outcome;
                           {
                             PassiveObserver observer(app, dialog, unattended);
                             Installation installation(env, *dialog->Vondral1, plan, observer);
                             outcome = installation.Run();
                           }
                           if (dialog != nullptr) app.DestroyForm(dialog);
                           return outcome;
                         });
  });
}

}  // namespace brontel
