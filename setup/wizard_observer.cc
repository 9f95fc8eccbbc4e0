/*
 * Drives the extraction dialog from the installer's progress callbacks and answers its questions
 * with message boxes, logging notes, answers and warnings. The constructor marks the dialog as
 * extracting and the destructor clears that mark while the dialog still exists. EntryStarting and
 * Cancelled run pending messages, so the new caption is drawn and a user's close is seen between
 * entries. Cancellation is read as application termination, which a Cancel in AskRetryReplace also
 * causes.
 */
#include "setup/wizard_observer.h"

#include "setup/core/replace_refusal.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

bool AskYes(const std::string& text, ui::MsgDlgType kind) {
  return ui::MessageDlg(text, kind, ui::mbYes | ui::mbNo) == ui::ModalResult::kYes;
}

}  // namespace

// dialog_ binds to the caller's pointer itself, so when ExtractionDone nulls it the destructor
// sees the null.
WizardObserver::WizardObserver(ui::Application& app, TfrmCopy*& dialog, InstallLog* log)
    : app_(app), dialog_(dialog), log_(log) {
  // The dialog must exist here; it is used without a null check.
  dialog_->SetExtracting(true);
}

// Also when the installation failed: the dialog stays on screen, and its Cancel then only puts
// it away.
WizardObserver::~WizardObserver() {
  // Skipped once ExtractionDone has destroyed the dialog and nulled the pointer.
  if (dialog_ != nullptr) dialog_->SetExtracting(false);
}

void WizardObserver::ExtractionStarting(std::int32_t file_count) {
  dialog_->SetFileCount(file_count);
}

void WizardObserver::EntryStarting(std::int32_t index, const std::string& name) {
  dialog_->Label1->SetCaption("Extracting: " + name);
  // Messages run after the caption changes and before the entry begins, so the name shows while
  // that entry is worked on.
  app_.ProcessMessages();
  dialog_->BeginEntry(index);
}

void WizardObserver::EntryDone(std::int32_t index) { dialog_->EntryDone(index); }

// After this the progress methods must not be called, since they use dialog_ without checking it.
void WizardObserver::ExtractionDone() { app_.DestroyForm(dialog_); }

bool WizardObserver::Cancelled() {
  // A cancel the user has just asked for counts at this boundary.
  app_.ProcessMessages();
  // A confirmed close or a Cancel in AskRetryReplace both show up here as termination.
  return app_.Terminated();
}

bool WizardObserver::Answered(const std::string& what, bool yes) {
  Note(what + ": " + (yes ? "yes" : "no"));
  return yes;
}

bool WizardObserver::AskKeepSiteDatabase() {
  return Answered(
      "Keep the existing site database",
      AskYes("There is currently a site database file. Do you want to keep the existing file? ",
             ui::MsgDlgType::kConfirmation));
}

bool WizardObserver::AskAddShortcut() {
  return Answered("Start Menu shortcut",
                  AskYes("Add a shortcut to the Start Menu?", ui::MsgDlgType::kConfirmation));
}

bool WizardObserver::AskViewReadme() {
  return Answered("View the README",
                  AskYes("Do you want to view the README file now?", ui::MsgDlgType::kInformation));
}

void WizardObserver::Inform(const std::string& text) {
  Note(text);
  ui::MessageDlg(text, ui::MsgDlgType::kInformation, ui::mbOK);
}

void WizardObserver::Warn(const std::string& text) {
  Note("Warning: " + text);
  ui::MessageDlg(text, ui::MsgDlgType::kWarning, ui::mbOK);
}

void WizardObserver::Note(const std::string& line) {
  if (log_ != nullptr) log_->Line(line);
}

bool WizardObserver::AskRetryReplace(const std::string& path, std::error_code error) {
  Note(ReplaceRefusal(path, error));
  if (ui::MessageDlg(ReplaceRefusalText(path, error), ui::MsgDlgType::kError,
                     ui::mbRetry | ui::mbCancel) == ui::ModalResult::kRetry) {
    Note("Retry.");
    return true;
  }
  Note("Cancel.");
  // The next Cancelled call then returns true, stopping the installation at its next boundary.
  app_.Terminate();
  return false;
}

}  // namespace brontel
