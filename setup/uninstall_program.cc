/*
 * Runs the uninstaller with boxes for the folder that holds the running program. RunStart opens
 * the run and may end it early, both at opening and when recovery is run for that folder; then
 * Uninstallation checks for an installation and removes it after the user confirms.
 * BoxUninstallObserver turns Uninstallation's questions into Yes/No and Retry/Cancel boxes and
 * writes its notes and warnings to the log. Every ending passes through log.Exit with a code from
 * exit_codes.h.
 */
#include "setup/uninstall_program.h"

#include <exception>
#include <memory>

#include "setup/core/exit_codes.h"
#include "setup/core/folder_guard.h"
#include "setup/core/removal_texts.h"
#include "setup/core/replace_refusal.h"
#include "setup/core/unattended_uninstall.h"
#include "setup/core/uninstallation.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

// Any result other than Yes, including closing the box, reads as No.
bool AskYes(const std::string& text, ui::MsgDlgType kind) {
  return ui::MessageDlg(text, kind, ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
}

// The uninstaller's questions as boxes; its notes and warnings go to the log as well.
class BoxUninstallObserver : public UninstallObserver {
 public:
  explicit BoxUninstallObserver(InstallLog& log) : log_(log) {}

  bool AskRemoveKept(const RemovalOffer& offer) override {
    // Enter and Escape both keep: removing what the user changed is never the default.
    return ui::MessageDlg(RemovalOfferText(offer), ui::MsgDlgType::kWarning, ui::mbYes | ui::mbNo,
                          ui::ModalResult::kNo) == ui::ModalResult::kYes;
  }
  // True only for Retry; Cancel or any other result gives up on that path.
  bool AskRetryRemove(const std::string& path, std::error_code error) override {
    return ui::MessageDlg(RemoveRefusalText(path, error), ui::MsgDlgType::kError,
                          ui::mbRetry | ui::mbCancel) == ui::ModalResult::kRetry;
  }
  void Note(const std::string& line) override { log_.Line(line); }
  // The line goes to the log before the box, so it is written even if the box never returns.
  void Warn(const std::string& text) override {
    log_.Line("Warning: " + text);
    ui::MessageDlg(text, ui::MsgDlgType::kWarning, ui::mbOK);
  }

 private:
  InstallLog& log_;
};

// Says `text` in an Error box and in the log, and ends the run with `code`.
int Fail(InstallLog& log, const std::string& text, int code) {
  log.Line("Error: " + text);
  ui::MessageDlg(text, ui::MsgDlgType::kError, ui::mbOK);
  return log.Exit(code);
}

}  // namespace

int UninstallWithBoxes(platform::Env& env, ui::Application& app, RunStart& start, InstallLog& log) {
  // A value here is the exit code of a run that ended while opening; no value means go on.
  if (const auto ended = start.Open()) return *ended;
  UninstallPlan plan;
  plan.folder = UninstallFolder(env.Processes().ExecutablePath());
  try {
    // Inside the try, so exceptions from recovery reach the handlers below.
    if (const auto ended = start.Recover({plan.folder})) return *ended;
    BoxUninstallObserver observer(log);
    Uninstallation uninstallation(env, plan, observer);
    if (!uninstallation.Installed()) {
      return Fail(log, NotInstalledText(plan.folder), kExitBadCommandLine);
    }
    if (!AskYes("Remove Brontel from " + plan.folder + "?", ui::MsgDlgType::kConfirmation)) {
      log.Line("Cancelled.");
      return log.Exit(kExitCancelled);
    }
    // Only kRemoved goes on to the summary; the other outcomes return here.
    switch (uninstallation.Run()) {
      case UninstallOutcome::kRemoved:
        break;
      case UninstallOutcome::kCancelled:
        log.Line("Cancelled.");
        return log.Exit(kExitCancelled);
      case UninstallOutcome::kNotInstalled:
        return Fail(log, NotInstalledText(plan.folder), kExitBadCommandLine);
    }
    LogWhatStays(log, uninstallation, plan.folder);
    ui::ShowMessage(RemovedText(uninstallation, plan.folder));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const EFolderInUse& error) {
    log.Line("Error: " + error.Message() + ".");
    app.HandleException(error);
    return log.Exit(kExitAlreadyRunning);
  } catch (const std::exception& error) {
    log.Line(std::string("Error: ") + error.what() + ".");
    app.HandleException(error);
    return log.Exit(kExitFailed);
  }
  log.Line("Brontel is removed.");
  // Removal ends with the installer's success code.
  return log.Exit(kExitInstalled);
}

}  // namespace brontel
