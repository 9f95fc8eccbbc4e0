// The installer's main window: the gradient backdrop with the product's title, the welcome
// panel and the folder panel, one shown at a time. Its layout is the resource LAYOUT "MAIN".
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "gradient/gradient.h"
#include "setup/copy_form.h"
#include "setup/core/exit_codes.h"
#include "setup/core/install_log.h"
#include "setup/core/installation.h"
#include "ui/button.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace brontel::platform {
class Process;
}

namespace brontel {

class TfrmMain : public ui::Form {
 public:
  explicit TfrmMain(ui::Application& app);

  // The components, found after the layout has been applied; owned by the form.
  TGradient* Gradient1 = nullptr;
  ui::Label* lblShadowName = nullptr;
  ui::Label* lblTopName = nullptr;
  ui::Label* Label4 = nullptr;
  ui::Label* Label3 = nullptr;
  ui::Panel* WelcomePanel = nullptr;
  ui::Image* imgIcon = nullptr;
  ui::Label* lblWelcome = nullptr;
  ui::Label* lblProgram = nullptr;
  ui::Label* Label1 = nullptr;
  ui::Button* btnContinue = nullptr;
  ui::Button* btnCancel = nullptr;
  ui::Panel* PathPanel = nullptr;
  ui::Label* lblDestDir = nullptr;
  ui::Edit* txtDestPath = nullptr;
  ui::Button* btnDirContinue = nullptr;
  ui::Button* btnDestCancel = nullptr;
  ui::DirectoryListBox* dir = nullptr;
  ui::DriveComboBox* drive = nullptr;

  // Event handlers, bound by name from the layout. Each is called through the application,
  // which shows an exception that leaves it.
  void FormCreate(ui::Component& sender);
  void btnContinueClick(ui::Component& sender);
  void btnCancelClick(ui::Component& sender);
  void dirChange(ui::Component& sender);
  void driveClick(ui::Component& sender);
  void driveChange(ui::Component& sender);
  void FormCloseQuery(ui::Component& sender, bool& can_close);
  // The installation sequence (setup/install_sequence.cc).
  void btnDirContinueClick(ui::Component& sender);

  // Places the two panels around the centre of the window's present (restored) size, the
  // welcome panel 12 pixels higher, and hides the folder panel. Called once, from FormCreate.
  void CenterPanels();
  // Whether the root of drive `letter` can be reached; when not, says so in an Error box
  // ("Unable to access x:\") and returns false.
  bool DriveAccessible(char letter);

  // The drive the drive box held when it was last clicked; 0 until the first click.
  char SavedDrive = 0;
  // The extraction dialog while the installation sequence has it; null before and after.
  TfrmCopy* frmCopy = nullptr;
  // The installation the folder panel's Continue started; null before.
  const Installation* CurrentInstallation() const { return installation_.get(); }
  // What the program's exit code is to say of the run so far: kExitInstalled, kExitCancelled
  // (also before anything was tried), kExitFailed (an error ended the installation).
  int ExitCode() const { return exit_code_; }
  // The folder panel's first text (a /D= of the command line); by default
  // "C:\Program Files\Brontel".
  void SetFirstFolder(std::string folder) { first_folder_ = std::move(folder); }
  // Where the installation sequence logs what it does (/LOG=); `log` must outlive the form. By
  // default a log that writes nowhere.
  void SetLog(InstallLog& log) { log_ = &log; }

 protected:
  void AddClasses(ui::ClassRegistry& classes) override;
  void PublishHandlers(ui::HandlerTable& handlers) override;
  void BindComponents() override;

 private:
  // Held from the folder panel's Continue on: one installation at a time.
  std::unique_ptr<platform::InstanceLock> lock_;
  std::unique_ptr<Installation> installation_;
  int exit_code_ = kExitCancelled;
  std::string first_folder_ = "C:\\Program Files\\Brontel";
  InstallLog no_log_;
  InstallLog* log_ = &no_log_;
};

// The one main window; set while it is being created, so its creation handler can use it.
extern TfrmMain* frmMain;

}  // namespace brontel
