/*
 * Runs RunSetup end to end over a memory environment and the test UI backend, and checks the order
 * of its phases. Module start functions run in the order they were added, and the ready callback
 * sees the application and the main form. Posted tasks run inside the message loop, and shutdown
 * steps run in reverse order while the application still exists. Afterwards the main form and the
 * current application are both cleared.
 */
#include "setup/program.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/testing/memory_env.h"
#include "setup/core/exit_codes.h"
#include "setup/main_form.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

TEST(RunSetupTest, StartsRunsAndStopsInOrder) {
  platform::testing::MemoryEnv env;
  std::vector<std::string> log;
  std::vector<ui::MessageBoxRequest> boxes;
  ProgramModules modules;
  for (const char* name : {"first", "second"}) {
    // Each module's start function registers its stop step before it logs its start, and the
    // expected log shows the stops in reverse order of the starts.
    modules.AddModule(name, [&log, name](ProgramModules& m) {
      m.AddShutdownStep([&log, name] {
        log.push_back(std::string("stop ") + name +
                      (ui::Application::Current() != nullptr ? " (forms alive)" : ""));
      });
      log.push_back(std::string("start ") + name +
                    (ui::Application::Current() != nullptr ? " (forms alive)" : ""));
    });
  }

  int code = RunSetup(modules, env, ui::testing::CreateTestBackend, [&](ui::Application& app) {
    // The window was made over `env`: its folder list starts in that file system's folder.
    log.push_back(
        "ready " + app.Title() + " " +
        (frmMain != nullptr ? frmMain->Name() + " in " + frmMain->dir->Directory() : "-"));
    app.SetDialogHook([&](const ui::MessageBoxRequest& box) {
      boxes.push_back(box);
      return ui::ModalResult::kYes;
    });
    app.Post([&] {
      log.push_back(std::string("running") + (frmMain->Visible() ? " shown" : ""));
      // The exception does not end the loop: the next posted task still runs, and the error
      // reaches the dialog hook as a box titled Setup.
      throw EInOutError("Something failed");
    });
    app.Post([&] {
      app.ProcessMessages();  // the window system's answer to the maximising
      log.push_back(std::string("closing") + (frmMain->Width() > 675 ? " maximised" : ""));
      ui::testing::CloseWindow(*frmMain);
    });
  });

  // The window was closed before anything was installed: the run was cancelled.
  EXPECT_EQ(code, kExitCancelled);
  EXPECT_EQ(frmMain, nullptr);
  EXPECT_EQ(ui::Application::Current(), nullptr);
  EXPECT_EQ(log,
            (std::vector<std::string>{"start first", "start second", "ready Setup frmMain in c:\\",
                                      "running shown", "closing maximised",
                                      "stop second (forms alive)", "stop first (forms alive)"}));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Setup");
  EXPECT_EQ(boxes[0].text, "Something failed.");
  EXPECT_EQ(boxes[1].kind, ui::MsgDlgType::kWarning);
}

}  // namespace
}  // namespace brontel
