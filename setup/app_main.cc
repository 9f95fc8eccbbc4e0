// The installer's entry: the wizard without arguments, an unattended installation with /S or
// /P (brontel-setup /? lists the switches).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/program_arguments.h"
#include "setup/app_modules.h"
#include "setup/core/command_line.h"
#include "setup/program.h"
#include "ui/default_backend.h"

int main(int argc, char** argv) {
  using namespace brontel;
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  const CommandLine line = ParseCommandLine(arguments, platform::RawCommandLine());
  if (line.mode == RunMode::kUsage) {
    ui::ShowProgramText("Setup", kUsageText);
    return kExitInstalled;
  }
  ProgramModules modules;
  if (NeedsWindows(line)) {
    if (std::string why = ui::ToolkitUnavailable(); !why.empty()) {
      // fputs, not fprintf: the Windows build would link a whole printf for this one line.
      std::fputs(("brontel-setup: " + why + "\n").c_str(), stderr);
      return kExitFailed;
    }
    // The toolkit itself goes last of all.
    modules.AddShutdownStep(ui::ShutdownToolkit);
  }
  AddProgramModules(modules);
  std::string command_text = "brontel-setup";
  for (const std::string& word : arguments) command_text += " " + word;
  return RunInstaller(modules, *platform::Env::Default(), line,
                      platform::RawCommandLine().value_or(command_text), ui::CreateDefaultBackend,
                      [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); });
}
