/*
 * Implements the wizard's questions and reports with modal message boxes, and sends each note,
 * answer and warning to the optional install log. Each Ask method shows a box, then passes the
 * result through Answered, which logs a "what: yes/no" line and returns the answer unchanged.
 * Inform and Warn log their text before showing an OK box.
 */
#include "setup/wizard_boxes.h"

#include "setup/core/replace_refusal.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

// True only when the box returns Yes; any other result counts as No.
bool AskYes(const std::string& text, ui::MsgDlgType kind) {
  return ui::MessageDlg(text, kind, ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
}

}  // namespace

WizardBoxes::WizardBoxes(ui::Application& app, InstallLog* log) : app_(app), log_(log) {}

bool WizardBoxes::Answered(const std::string& what, bool yes) {
  // For example, Answered("Start Menu shortcut", true) logs "Start Menu shortcut: yes".
  Note(what + ": " + (yes ? "yes" : "no"));
  return yes;
}

bool WizardBoxes::AskKeepSiteDatabase() {
  return Answered(
      "Keep the existing site database",
      AskYes("There is currently a site database file. Do you want to keep the existing file? ",
             ui::MsgDlgType::kConfirmation));
}

bool WizardBoxes::AskAddShortcut() {
  return Answered("Start Menu shortcut",
                  AskYes("Add a shortcut to the Start Menu?", ui::MsgDlgType::kConfirmation));
}

bool WizardBoxes::AskViewReadme() {
  return Answered("View the README",
                  AskYes("Do you want to view the README file now?", ui::MsgDlgType::kInformation));
}

void WizardBoxes::Inform(const std::string& text) {
  Note(text);
  ui::MessageDlg(text, ui::MsgDlgType::kInformation, ui::mbOK);
}

void WizardBoxes::Warn(const std::string& text) {
  Note("Warning: " + text);
  ui::MessageDlg(text, ui::MsgDlgType::kWarning, ui::mbOK);
}

void WizardBoxes::Note(const std::string& line) {
  // Without a log, notes are dropped, so callers never need to check for one.
  if (log_ != nullptr) log_->Line(line);
}

bool WizardBoxes::AskRetryReplace(const std::string& path, std::error_code error) {
  // The refusal is logged before the box, so the log keeps it whichever button is chosen.
  Note(ReplaceRefusal(path, error));
  if (ui::MessageDlg(ReplaceRefusalText(path, error), ui::MsgDlgType::kError,
                     ui::mbRetry | ui::mbCancel) == ui::ModalResult::kRetry) {
    Note("Retry.");
    return true;
  }
  Note("Cancel.");
  // Cancel ends the whole application; false tells the caller not to retry.
  app_.Terminate();
  return false;
}

}  // namespace brontel
