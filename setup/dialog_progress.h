// An installation's progress as the extraction dialog shows it: each file's name and the gauge,
// and the user's cancel through the main window's close.
#pragma once

#include <cstdint>
#include <string>

#include "setup/copy_form.h"
#include "setup/core/install_observer.h"
#include "ui/application.h"

namespace brontel {

// Whether the user may stop the installation (the wizard), or nobody can (/P, whose dialog has
// no Cancel button).
enum class UserCancel { kAllowed, kNone };

class DialogProgress : public InstallProgress {
 public:
  // `app` must outlive this object; `dialog` refers to the extraction dialog, made by the caller
  // with app.CreateForm, which ExtractionDone destroys (setting `dialog` to null). The dialog
  // counts as extracting (TfrmCopy::Extracting) while this object lives and the dialog does.
  DialogProgress(ui::Application& app, TfrmCopy*& dialog, UserCancel cancel = UserCancel::kAllowed);
  ~DialogProgress() override;
  DialogProgress(const DialogProgress&) = delete;
  DialogProgress& operator=(const DialogProgress&) = delete;

  // The dialog's gauge counts `file_count` entries.
  void ExtractionStarting(std::int32_t file_count) override;
  // Shows "Extracting: <name>" and lets pending messages run.
  void EntryStarting(std::int32_t index, const std::string& name) override;
  void EntryDone(std::int32_t index) override;
  void ExtractionDone() override;
  // Lets pending messages run; then, where the user may cancel, whether the application is
  // terminating: the user confirmed a close, or gave up a file.
  bool Cancelled() override;

 private:
  ui::Application& app_;
  TfrmCopy*& dialog_;
  UserCancel cancel_;
};

}  // namespace brontel
