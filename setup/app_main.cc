// The installer's entry: the wizard without arguments, an unattended installation with /S or
// /P (brontel-setup /? lists the switches); under a name beginning with "uninstall", the
// uninstaller (uninstall /? lists its switches).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/library_search.h"
#include "platform/process.h"
#include "platform/program_arguments.h"
#include "setup/app_modules.h"
#include "setup/core/command_line.h"
#include "setup/core/exit_codes.h"
#include "setup/core/run_request.h"
#include "setup/program.h"
#include "ui/default_backend.h"

int main(int argc, char** argv) {
  using namespace brontel;
  // Before anything can load a library (COM, the link object, the common controls, the
  // toolkit): none is taken from beside the installer, a downloads folder as like as not.
  platform::RestrictLibrarySearch();
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  // The copy an uninstaller left behind to remove it once it has ended.
  if (const int code = platform::RunRemovalAfterExit(arguments); code >= 0) return code;
  const RunRequest request = ReadRunRequest(arguments, platform::RawCommandLine(),
                                            platform::Process::Default()->ExecutablePath());
  if (request.front_end == FrontEnd::kUsage) {
    const bool uninstaller = request.program == Program::kUninstaller;
    ui::ShowProgramText(uninstaller ? "Uninstall" : "Setup",
                        uninstaller ? kUninstallUsageText : UsageText());
    return kExitInstalled;
  }
  // From here on the run opens its log, takes locks and changes files: a step that hands it to
  // another process goes before this line.
  ProgramModules modules;
  if (NeedsWindows(request.front_end)) {
    if (std::string why = ui::ToolkitUnavailable(); !why.empty()) {
      // fputs, not fprintf: the Windows build would link a whole printf for this one line.
      std::fputs(("brontel-setup: " + why + "\n").c_str(), stderr);
      return kExitFailed;
    }
    // The toolkit itself goes last of all.
    modules.AddShutdownStep(ui::ShutdownToolkit);
  }
  AddProgramModules(modules);
  const Sleeper sleep = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); };
  return RunRequested(modules, *platform::Env::Default(), request, ui::CreateDefaultBackend, sleep);
}
