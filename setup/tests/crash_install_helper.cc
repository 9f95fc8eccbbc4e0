// Started by the crash test. Runs a whole installation into the folder DEST on the host's file
// system (backups Yes, every later question No, the registry an empty one in memory), and ends
// itself at once with std::_Exit(kCrashExitCode) when it is about to make its n-th changing
// file-system call, as a killed installer would: no destructor, no clean-up.
//
//   setup_crash_install_helper N COUNT_FILE DEST INSTALLER
//
// INSTALLER is the Windows path of the file the installation copies as its uninstaller.
//
// N 0 never stops. When the installation runs to its end, the number of changing calls it made
// is written to COUNT_FILE (a host path), and the exit code is 0 when the completion box came,
// else 1.
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/file_system.h"
#include "platform/testing/fault_file_system.h"
#include "setup/main_form.h"
#include "setup/tests/crash_exit_code.h"
#include "setup/tests/install_fixture.h"
#include "ui/application.h"
#include "ui/testing/dialog_recorder.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

int main(int argc, char** argv) {
  namespace testing = brontel::testing;
  namespace platform = brontel::platform;
  namespace ui = brontel::ui;
  if (argc != 5) return 2;
  const int stop_at = std::atoi(argv[1]);
  int calls = 0;
  platform::testing::FaultFileSystem file_system(platform::FileSystem::Default());
  file_system.OnChange([&](platform::testing::Change) {
    if (++calls == stop_at) std::_Exit(testing::kCrashExitCode);
  });

  bool complete = false;
  {
    testing::HostFilesEnv host;
    testing::RecordingEnv env(&host);
    env.files = &file_system;
    env.process.executable = argv[4];
    auto app = std::make_unique<ui::Application>(ui::testing::CreateTestBackend());
    app->SetTitle("Setup");
    app->SetEnv(&env);
    auto boxes = std::make_unique<ui::testing::DialogRecorder>(*app);
    boxes->Answer(ui::ModalResult::kYes);  // backups
    boxes->SetFallback(ui::ModalResult::kNo);
    app->CreateForm(brontel::frmMain);
    if (!ui::testing::ActivateWindow(*brontel::frmMain)) return 3;
    ui::testing::Click(*brontel::frmMain->btnContinue);
    brontel::frmMain->txtDestPath->SetText(argv[3]);
    ui::testing::Click(*brontel::frmMain->btnDirContinue);
    complete = !boxes->Boxes().empty() && boxes->Boxes().back().text == testing::kComplete;
    boxes.reset();
    app.reset();
    brontel::frmMain = nullptr;
  }
  std::ofstream(argv[2]) << calls << '\n';
  return complete ? 0 : 1;
}
