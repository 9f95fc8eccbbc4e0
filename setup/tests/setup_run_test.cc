// The installer run as a person runs it: the program's start-up with its modules, the message
// loop, a click through both panels, and the end of the program when the sequence is done.
#include <gtest/gtest.h>

#include "setup/app_modules.h"
#include "setup/program.h"
#include "setup/tests/install_fixture.h"
#include "setup/tests/readme_viewer.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

namespace input = ui::testing;
using ui::ModalResult;

TEST(SetupRunTest, ClickingThroughInstallsBrontelWithItsShortcutAndEnds) {
  testing::InstallEnvironment env;
  testing::RecordingEnv services(&env.Services());
  std::vector<ui::MessageBoxRequest> boxes;
  ProgramModules modules;
  AddProgramModules(modules);

  const int code =
      RunSetup(modules, services, ui::testing::CreateTestBackend, [&](ui::Application& app) {
        app.SetDialogHook([&](const ui::MessageBoxRequest& box) {
          boxes.push_back(box);
          return box.text == testing::kBackupQuestion ? ModalResult::kNo : ModalResult::kYes;
        });
        app.Post([] {
          ASSERT_TRUE(input::ActivateWindow(*frmMain));
          input::Click(*frmMain->btnContinue);
          // The folder panel offers the fixed folder; Continue takes it as it is.
          ASSERT_EQ(frmMain->txtDestPath->Text(), testing::kDefaultDest);
          input::Click(*frmMain->btnDirContinue);
        });
      });

  EXPECT_EQ(code, 0);
  EXPECT_EQ(frmMain, nullptr);
  std::vector<std::string> texts;
  for (const auto& box : boxes) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "The directory C:\\Program Files\\Brontel does not exist. Create it?",
                       testing::kBackupQuestion, testing::kShortcutQuestion,
                       testing::kReadmeQuestion, testing::kComplete}));
  for (const auto& name : testing::kPayloadFiles) {
    EXPECT_EQ(env.Read(env.Dest() + "\\" + name), testing::PayloadFile(name)) << name;
  }
  ASSERT_TRUE(env.IsFile(env.LinkFile()));
  EXPECT_EQ(testing::ReadLink(env.Files(), env.LinkFile()).Path,
            "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  ASSERT_EQ(services.process.started.size(), 1u);
  // The memory disk names its files on the host "/memory/<path>".
  testing::ExpectShowsTextFile(services.process.started[0],
                               "C:\\Program Files\\Brontel\\readme.txt",
                               "/memory/C:/Program Files/Brontel/readme.txt");
}

}  // namespace
}  // namespace brontel
