// Shows one state of the installer's windows and stays until it is closed or ended, so that a
// picture of the screen can be taken (docs/make_screenshots.sh):
//   window_poses folder       the folder panel, as after the welcome panel's Continue
//   window_poses extraction   the extraction dialog over the folder panel, its first file partly
//                             unpacked
// Nothing is installed: the folder panel's Continue is never pressed, and the extraction dialog
// only shows its texts.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/env.h"
#include "setup/app_modules.h"
#include "setup/copy_form.h"
#include "setup/main_form.h"
#include "setup/program.h"
#include "ui/default_backend.h"

int main(int argc, char** argv) {
  using namespace brontel;
  const std::string pose = argc == 2 ? argv[1] : "";
  if (pose != "folder" && pose != "extraction") {
    std::fputs("usage: window_poses folder|extraction\n", stderr);
    return 2;
  }
  ProgramModules modules;
  modules.AddShutdownStep(ui::ShutdownToolkit);
  AddProgramModules(modules);
  TfrmCopy* dialog = nullptr;
  return RunSetup(modules, *platform::Env::Default(), ui::CreateDefaultBackend,
                  [&](ui::Application& app) {
                    app.Post([&app, &dialog, pose] {
                      auto& main = static_cast<TfrmMain&>(*app.MainForm());
                      main.btnContinueClick(main);
                      if (pose != "extraction") return;
                      app.CreateForm(dialog);
                      dialog->Label1->SetCaption("Extracting: Brontel.exe");
                      dialog->SetFileCount(5);
                      dialog->BeginEntry(0);
                      std::int32_t done = 60;
                      dialog->Vondral1ShowProgress(*dialog->Vondral1, done);
                      dialog->Show();
                    });
                  });
}
