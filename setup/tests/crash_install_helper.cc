// Started by the crash tests. Runs one step on the folder DEST on the host's file system (the
// machine's registry kept in the host file REGISTRY, the user's an empty one in memory), and ends
// itself at once with std::_Exit(kCrashExitCode) when it is about to make its n-th change, as a
// killed installer would: no destructor, no clean-up. Changing file-system calls and registry
// writes are counted alike.
//
//   setup_crash_install_helper STEP N COUNT_FILE DEST INSTALLER PROGRAMS REGISTRY [M]
//
// STEP is one of
//   install  a whole installation through the wizard, over an earlier one (backups Yes, keep the
//            site database No, the shortcut Yes, every later question No); exit code 0 when the
//            completion box came, else 1;
//   remove   a removal of the installation in DEST, offered files and Backup included; exit code
//            0 when it removed Brontel, else 1;
//   recover  what every start does first: ends a change left in DEST; writes the text it would
//            show (or "none") to COUNT_FILE, and a line "warning: <text>" for each warning;
//            exit code 0.
// INSTALLER is the Windows path of the running program as the steps see it (the file the
// installation copies as its uninstaller), PROGRAMS the folder the registry names for the Start
// Menu's programs. REGISTRY is loaded at start (when it exists) and saved after each write, as
// the system keeps a killed process's registry writes. M, when given, is a rename that the file
// system refuses (the M-th from the start), so that the step gives up and takes its change back;
// N then counts into the take-back as well. N 0 never stops. When an install or remove runs to
// its end, the number of changes it made is written to COUNT_FILE (a host path).
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/memory_registry_view.h"
#include "platform/testing/fault_file_system.h"
#include "setup/core/shell_folder.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstallation.h"
#include "setup/main_form.h"
#include "setup/tests/crash_exit_code.h"
#include "setup/tests/hive_file.h"
#include "setup/tests/install_fixture.h"
#include "ui/application.h"
#include "ui/testing/dialog_recorder.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace {

namespace ui = brontel::ui;
using brontel::testing::kCrashExitCode;

bool Install(brontel::platform::Env& env, const std::string& dest) {
  auto app = std::make_unique<ui::Application>(ui::testing::CreateTestBackend());
  app->SetTitle("Setup");
  app->SetEnv(&env);
  auto boxes = std::make_unique<ui::testing::DialogRecorder>(*app);
  boxes->Answer(ui::ModalResult::kYes);  // backups
  boxes->Answer(ui::ModalResult::kNo);   // keep the site database
  boxes->Answer(ui::ModalResult::kYes);  // the shortcut
  boxes->SetFallback(ui::ModalResult::kNo);
  app->CreateForm(brontel::frmMain);
  if (!ui::testing::ActivateWindow(*brontel::frmMain)) std::exit(3);
  ui::testing::Click(*brontel::frmMain->btnContinue);
  brontel::frmMain->txtDestPath->SetText(dest);
  ui::testing::Click(*brontel::frmMain->btnDirContinue);
  const bool complete =
      !boxes->Boxes().empty() && boxes->Boxes().back().text == brontel::testing::kComplete;
  boxes.reset();
  app.reset();
  brontel::frmMain = nullptr;
  return complete;
}

// The machine's hive, saved to its file after every change, each change first counted as a
// kill point.
class SavedHiveEditor : public brontel::platform::RegistryEditor {
 public:
  SavedHiveEditor(std::shared_ptr<brontel::platform::MemoryRegistryView> hive, std::string file,
                  std::function<void()> before_change)
      : hive_(std::move(hive)),
        editor_(hive_),
        file_(std::move(file)),
        before_change_(std::move(before_change)) {}

  std::shared_ptr<brontel::platform::RegistryView> View() override { return hive_; }
  void CreateKey(const std::string& key) override {
    Change([&] { editor_.CreateKey(key); });
  }
  void SetString(const std::string& key, const std::string& name,
                 const std::string& text) override {
    Change([&] { editor_.SetString(key, name, text); });
  }
  void SetDword(const std::string& key, const std::string& name, std::uint32_t value) override {
    Change([&] { editor_.SetDword(key, name, value); });
  }
  void DeleteKey(const std::string& key) override {
    Change([&] { editor_.DeleteKey(key); });
  }

 private:
  void Change(const std::function<void()>& change) {
    before_change_();
    change();
    if (!brontel::testing::SaveHive(*hive_, file_)) std::exit(4);
  }

  std::shared_ptr<brontel::platform::MemoryRegistryView> hive_;
  brontel::platform::MemoryRegistryEditor editor_;
  std::string file_;
  std::function<void()> before_change_;
};

// The host's files, the user's hive in memory and the machine's in a file.
class SavedHiveEnv : public brontel::testing::HostFilesEnv {
 public:
  SavedHiveEnv(std::string file, std::function<void()> before_change)
      : file_(std::move(file)), before_change_(std::move(before_change)) {
    if (!brontel::testing::LoadHive(file_, *machine)) std::exit(4);
  }
  std::shared_ptr<brontel::platform::RegistryEditor> EditRegistry(
      brontel::platform::RegistryRoot root) override {
    if (root != brontel::platform::RegistryRoot::kLocalMachine) {
      return HostFilesEnv::EditRegistry(root);
    }
    return std::make_shared<SavedHiveEditor>(machine, file_, before_change_);
  }

 private:
  std::string file_;
  std::function<void()> before_change_;
};

// Removes everything, and never retries.
class RemoveAll : public brontel::UninstallObserver {
 public:
  bool AskRemoveKept(const brontel::RemovalOffer&) override { return true; }
  bool AskRetryRemove(const std::string&, std::error_code) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  namespace platform = brontel::platform;
  if (argc != 8 && argc != 9) return 2;
  const std::string step = argv[1];
  const int stop_at = std::atoi(argv[2]);
  const std::string count_file = argv[3];
  const std::string dest = argv[4];
  int calls = 0;
  const auto count_change = [&] {
    if (++calls == stop_at) std::_Exit(kCrashExitCode);
  };
  platform::testing::FaultFileSystem file_system(platform::FileSystem::Default());
  file_system.OnChange([&](platform::testing::Change) { count_change(); });
  if (argc == 9) {
    file_system.FailCall(platform::testing::Change::kRename, std::atoi(argv[8]),
                         std::errc::permission_denied);
  }

  SavedHiveEnv host(argv[7], count_change);
  const std::string shell_folders = std::string(brontel::kShellFoldersKey).substr(1);
  host.hive->AddKey(shell_folders);
  host.hive->SetValue(shell_folders, "Programs",
                      {platform::RegistryType::kString, std::string(argv[6])});
  brontel::testing::RecordingEnv env(&host);
  env.files = &file_system;
  env.process.executable = argv[5];
  bool done = false;
  if (step == "install") {
    done = Install(env, dest);
  } else if (step == "remove") {
    RemoveAll observer;
    brontel::UninstallPlan plan;
    plan.folder = dest;
    done =
        brontel::Uninstallation(env, plan, observer).Run() == brontel::UninstallOutcome::kRemoved;
  } else if (step == "recover") {
    std::string warnings;
    const auto recovery = brontel::RecoverInterruptedChange(
        env, dest, [&](const std::string& text) { warnings += "warning: " + text + "\n"; });
    std::ofstream(count_file) << (recovery ? recovery->text : "none") << '\n' << warnings;
    return 0;
  } else {
    return 2;
  }
  std::ofstream(count_file) << calls << '\n';
  return done ? 0 : 1;
}
