// The installation as the wizard shows it: the extraction dialog with each file's name and the
// gauge, today's question boxes, and the user's cancel through the main window's close.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "setup/copy_form.h"
#include "setup/core/install_log.h"
#include "setup/core/install_observer.h"
#include "ui/application.h"

namespace brontel {

class WizardObserver : public InstallObserver {
 public:
  // `app` must outlive this object; `dialog` refers to the extraction dialog, made by the caller
  // with app.CreateForm, which ExtractionDone destroys (setting `dialog` to null). The dialog
  // counts as extracting (TfrmCopy::Extracting) while this object lives and the dialog does.
  // `log` (when given, it must outlive this object) receives the notes, each answer to a box
  // and each warning.
  WizardObserver(ui::Application& app, TfrmCopy*& dialog, InstallLog* log = nullptr);
  ~WizardObserver() override;
  WizardObserver(const WizardObserver&) = delete;
  WizardObserver& operator=(const WizardObserver&) = delete;

  // The dialog's gauge counts `file_count` entries.
  void ExtractionStarting(std::int32_t file_count) override;
  // Shows "Extracting: <name>" and lets pending messages run.
  void EntryStarting(std::int32_t index, const std::string& name) override;
  void EntryDone(std::int32_t index) override;
  void ExtractionDone() override;
  // Lets pending messages run; then whether the application is terminating: the user confirmed
  // a close, or gave up a file.
  bool Cancelled() override;

  bool AskKeepSiteDatabase() override;
  bool AskAddShortcut() override;
  bool AskViewReadme() override;
  // The Retry/Cancel box; Cancel terminates the application.
  bool AskRetryReplace(const std::string& path, std::error_code error) override;
  // An Information box with OK.
  void Inform(const std::string& text) override;
  // A Warning box with OK.
  void Warn(const std::string& text) override;
  void Note(const std::string& line) override;

 private:
  // Logs `what` with the answer, and returns the answer.
  bool Answered(const std::string& what, bool yes);

  ui::Application& app_;
  TfrmCopy*& dialog_;
  InstallLog* log_;
};

}  // namespace brontel
