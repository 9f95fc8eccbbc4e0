// The installer's entry. It reads no command-line argument.
#include <cstdio>
#include <string>

#include "platform/env.h"
#include "setup/app_modules.h"
#include "setup/program.h"
#include "ui/default_backend.h"

int main() {
  if (std::string why = brontel::ui::ToolkitUnavailable(); !why.empty()) {
    // fputs, not fprintf: the Windows build would link a whole printf for this one line.
    std::fputs(("brontel-setup: " + why + "\n").c_str(), stderr);
    return 2;
  }
  brontel::ProgramModules modules;
  // The toolkit itself goes last of all.
  modules.AddShutdownStep(brontel::ui::ShutdownToolkit);
  brontel::AddProgramModules(modules);
  return brontel::RunSetup(modules, *brontel::platform::Env::Default(),
                           brontel::ui::CreateDefaultBackend);
}
