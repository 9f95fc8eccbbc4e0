// The installation sequence, started by the folder panel's Continue: destination, backups,
// extraction, shortcut, README, and the end of the program.
#include <exception>
#include <string>
#include <utility>

#include "base/strings.h"
#include "platform/env.h"
#include "setup/core/destination.h"
#include "setup/core/exit_codes.h"
#include "setup/core/file_io.h"
#include "setup/core/folder_guard.h"
#include "setup/core/install_lock.h"
#include "setup/core/payload_names.h"
#include "setup/dialog_progress.h"
#include "setup/main_form.h"
#include "setup/wizard_boxes.h"
#include "ui/application.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

bool AskYes(const std::string& text, ui::MsgDlgType kind) {
  return ui::MessageDlg(text, kind, ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
}

}  // namespace

// Nothing here keeps a failure: it is logged, leaves the handler and the application shows it,
// with the sequence stopped where it was (the extraction dialog stays on screen when it failed
// there).
void TfrmMain::btnDirContinueClick(ui::Component&) {
  ui::Application& app = GetApplication();
  platform::FileSystem& file_system = app.Env().Files();

  // The folder is made full before the first question, so every question, path and shortcut
  // names it whole; a text that cannot be a folder is refused and the panel stays.
  const Destination destination =
      ResolveDestination(file_system, txtDestPath->Text(), LongestPayloadName(file_system));
  if (destination.path.empty()) {
    log_->Line("Error: " + destination.error);
    ui::MessageDlg(destination.error, ui::MsgDlgType::kError, ui::mbOK);
    return;
  }
  // One installation at a time: another one would be replacing the same files.
  if (!lock_) {
    InstallLockAttempt attempt = TryInstallLock(app.Env(), "choose Continue again");
    if (!attempt.lock) {
      // The panel stays, so the user may try again; a held lock is a wait, not the outcome.
      const InstallLockRefusal& refusal = attempt.refusal;
      log_->Line((refusal.held ? "Warning: " : "Error: ") + refusal.line);
      if (!refusal.held) exit_code_ = refusal.exit_code;
      ui::MessageDlg(refusal.box_text,
                     refusal.held ? ui::MsgDlgType::kWarning : ui::MsgDlgType::kError, ui::mbOK);
      return;
    }
    lock_ = std::move(attempt.lock);
    // A lock that could not be made before is no longer the run's outcome.
    exit_code_ = kExitCancelled;
  }
  InstallPlan plan;
  plan.DestDir = destination.path;
  if (!DirectoryExists(file_system, plan.DestDir)) {
    if (!AskYes(FormatS("The directory %s does not exist. Create it?", plan.DestDir),
                ui::MsgDlgType::kConfirmation)) {
      return;
    }
    // One level only; a deeper missing chain is made by the archive component as it writes.
    if (!file_system.CreateDir(plan.DestDir)) plan.CreatedFolders.push_back(plan.DestDir);
  }
  PathPanel->Hide();
  log_->Line("Destination: " + plan.DestDir);
  plan.BackupReplaced =
      AskYes("Do you want to backup replaced files ?", ui::MsgDlgType::kConfirmation);
  log_->Line(std::string("Back up replaced files: ") + (plan.BackupReplaced ? "yes" : "no"));

  // From here on a failure that ends the sequence is what the program reports at its end.
  exit_code_ = kExitFailed;
  app.CreateForm(frmCopy);
  frmCopy->Show();
  InstallOutcome outcome;
  try {
    DialogProgress progress(app, frmCopy);
    WizardBoxes boxes(app, log_);
    installation_ = std::make_unique<Installation>(app.Env(), *frmCopy->Vondral1, std::move(plan),
                                                   InstallWatch(progress, boxes, boxes));
    outcome = installation_->Run();
  } catch (const std::exception& error) {
    // Logged as the box that the application shows says it.
    log_->Line(std::string("Error: ") + error.what() + ".");
    if (dynamic_cast<const EFolderInUse*>(&error) != nullptr) exit_code_ = kExitAlreadyRunning;
    throw;
  }
  if (frmCopy != nullptr) app.DestroyForm(frmCopy);
  if (outcome == InstallOutcome::kCancelled) {
    // The program is ending, and nothing more is asked.
    log_->Line("Cancelled.");
    exit_code_ = kExitCancelled;
    return;
  }
  log_->Line("Brontel is installed.");
  ui::ShowMessage("Brontel Setup Complete.");
  exit_code_ = kExitInstalled;
  app.Terminate();
}

}  // namespace brontel
