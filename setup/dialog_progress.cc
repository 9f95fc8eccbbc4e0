#include "setup/dialog_progress.h"

namespace brontel {

DialogProgress::DialogProgress(ui::Application& app, TfrmCopy*& dialog, UserCancel cancel)
    : app_(app), dialog_(dialog), cancel_(cancel) {
  dialog_->SetExtracting(true);
}

// Also when the installation failed: the dialog stays on screen, and its Cancel then only puts
// it away.
DialogProgress::~DialogProgress() {
  if (dialog_ != nullptr) dialog_->SetExtracting(false);
}

void DialogProgress::ExtractionStarting(std::int32_t file_count) {
  dialog_->SetFileCount(file_count);
}

void DialogProgress::EntryStarting(std::int32_t index, const std::string& name) {
  dialog_->Label1->SetCaption("Extracting: " + name);
  app_.ProcessMessages();
  dialog_->BeginEntry(index);
}

void DialogProgress::EntryDone(std::int32_t index) { dialog_->EntryDone(index); }

void DialogProgress::ExtractionDone() { app_.DestroyForm(dialog_); }

bool DialogProgress::Cancelled() {
  if (cancel_ == UserCancel::kNone) return false;
  // A cancel the user has just asked for counts at this boundary.
  app_.ProcessMessages();
  return app_.Terminated();
}

}  // namespace brontel
