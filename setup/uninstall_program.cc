#include "setup/uninstall_program.h"

#include <exception>
#include <memory>

#include "setup/core/exit_codes.h"
#include "setup/core/folder_guard.h"
#include "setup/core/lock_texts.h"
#include "setup/core/removal_texts.h"
#include "setup/core/replace_refusal.h"
#include "setup/core/start_recovery.h"
#include "setup/core/unattended_uninstall.h"
#include "setup/core/uninstallation.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

bool AskYes(const std::string& text, ui::MsgDlgType kind) {
  return ui::MessageDlg(text, kind, ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
}

// The uninstaller's questions as boxes.
class BoxUninstallObserver : public UninstallObserver {
 public:
  bool AskRemoveKept(const RemovalOffer& offer) override {
    // Enter and Escape both keep: removing what the user changed is never the default.
    return ui::MessageDlg(RemovalOfferText(offer), ui::MsgDlgType::kWarning, ui::mbYes | ui::mbNo,
                          ui::ModalResult::kNo) == ui::ModalResult::kYes;
  }
  bool AskRetryRemove(const std::string& path, std::error_code error) override {
    return ui::MessageDlg(RemoveRefusalText(path, error), ui::MsgDlgType::kError,
                          ui::mbRetry | ui::mbCancel) == ui::ModalResult::kRetry;
  }
  void Warn(const std::string& text) override {
    ui::MessageDlg(text, ui::MsgDlgType::kWarning, ui::mbOK);
  }
};

// The removal with its boxes; the application is made and the modules are running.
int UninstallWithBoxes(platform::Env& env, ui::Application& app, const CommandLine& line) {
  if (!line.error.empty()) {
    ui::MessageDlg("The command line is refused: " + line.error + ".", ui::MsgDlgType::kError,
                   ui::mbOK);
    return kExitBadCommandLine;
  }
  const platform::LockAttempt lock = env.Processes().LockInstance(kInstallLockName);
  if (lock.state == platform::LockAttempt::State::kHeld) {
    ui::MessageDlg(
        "An installation of Brontel is running. Let it finish, then start the uninstaller again.",
        ui::MsgDlgType::kWarning, ui::mbOK);
    return kExitAlreadyRunning;
  }
  if (lock.state == platform::LockAttempt::State::kCannotBeMade) {
    ui::MessageDlg(LockCannotBeMadeText(lock.error), ui::MsgDlgType::kError, ui::mbOK);
    return kExitFailed;
  }
  UninstallPlan plan;
  plan.folder = UninstallFolder(env.Processes().ExecutablePath());
  try {
    BoxUninstallObserver observer;
    RecoverAtStart(
        env, FoldersToRecover(env, {plan.folder}),
        [](const std::string& text) {
          ui::MessageDlg(text, ui::MsgDlgType::kInformation, ui::mbOK);
        },
        [&observer](const std::string& text) { observer.Warn(text); });
    Uninstallation uninstallation(env, plan, observer);
    if (!uninstallation.Installed()) {
      ui::MessageDlg(NotInstalledText(plan.folder), ui::MsgDlgType::kError, ui::mbOK);
      return kExitBadCommandLine;
    }
    if (!AskYes("Remove Brontel from " + plan.folder + "?", ui::MsgDlgType::kConfirmation)) {
      return kExitCancelled;
    }
    switch (uninstallation.Run()) {
      case UninstallOutcome::kRemoved:
        break;
      case UninstallOutcome::kCancelled:
        return kExitCancelled;
      case UninstallOutcome::kNotInstalled:
        ui::MessageDlg(NotInstalledText(plan.folder), ui::MsgDlgType::kError, ui::mbOK);
        return kExitBadCommandLine;
    }
    ui::ShowMessage(RemovedText(uninstallation, plan.folder));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const EFolderInUse& error) {
    app.HandleException(error);
    return kExitAlreadyRunning;
  } catch (const std::exception& error) {
    app.HandleException(error);
    return kExitFailed;
  }
  return kExitInstalled;
}

}  // namespace

bool UninstallNeedsWindows(const CommandLine& line) { return line.mode != RunMode::kSilent; }

int RunUninstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                   const std::string& command_text, const BackendFactory& make_backend,
                   const Sleeper& sleep, const std::function<void(ui::Application&)>& ready) {
  if (!UninstallNeedsWindows(line)) return RunSilentUninstall(env, line, command_text, sleep);
  return RunProgram(modules, env, make_backend, "Uninstall", [&](ProgramRun& run) {
    ui::Application& app = run.App();
    if (ready) ready(app);
    return UninstallWithBoxes(env, app, line);
  });
}

}  // namespace brontel
