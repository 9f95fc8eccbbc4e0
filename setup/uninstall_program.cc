#include "setup/uninstall_program.h"

#include <exception>
#include <memory>

#include "setup/core/replace_refusal.h"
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
  bool AskRemoveKept(const std::vector<std::string>& kept) override {
    std::string text =
        "These were changed or added after Brontel was installed, and stay unless you remove "
        "them too:\n";
    for (const std::string& path : kept) text += "\n" + path;
    return AskYes(text + "\n\nRemove them as well?", ui::MsgDlgType::kWarning);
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
  const std::unique_ptr<platform::InstanceLock> lock =
      env.Processes().LockInstance(kInstallLockName);
  if (!lock) {
    ui::MessageDlg(
        "An installation of Brontel is running. Let it finish, then start the uninstaller again.",
        ui::MsgDlgType::kWarning, ui::mbOK);
    return kExitAlreadyRunning;
  }
  UninstallPlan plan;
  plan.folder = UninstallFolder(env.Processes().ExecutablePath());
  if (!AskYes("Remove Brontel from " + plan.folder + "?", ui::MsgDlgType::kConfirmation)) {
    return kExitCancelled;
  }
  try {
    BoxUninstallObserver observer;
    Uninstallation uninstallation(env, plan, observer);
    if (uninstallation.Run() == UninstallOutcome::kCancelled) return kExitCancelled;
    ui::ShowMessage(uninstallation.Kept().empty()
                        ? "Brontel has been removed from your computer."
                        : "Brontel has been removed from your computer. What you changed or "
                          "added stays in " +
                              plan.folder + ".");
  } catch (const std::bad_alloc&) {
    throw;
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
  std::unique_ptr<ui::Application> app;
  modules.AddShutdownStep([&app] { app.reset(); });
  modules.Start();
  app = MakeApplication(env, make_backend, "Uninstall");
  if (ready) ready(*app);
  const int exit_code = UninstallWithBoxes(env, *app, line);
  modules.Shutdown();
  return exit_code;
}

}  // namespace brontel
