// The wizard's answers and report: today's question boxes, an Information or Warning box for
// what the user should know, and (with /LOG=) the log of every note, answer and warning.
#pragma once

#include <string>
#include <system_error>

#include "setup/core/install_log.h"
#include "setup/core/install_observer.h"
#include "ui/application.h"

namespace brontel {

class WizardBoxes : public InstallAnswers, public InstallReport {
 public:
  // `app` must outlive this object, and so must `log` when given.
  explicit WizardBoxes(ui::Application& app, InstallLog* log = nullptr);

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
  InstallLog* log_;
};

}  // namespace brontel
