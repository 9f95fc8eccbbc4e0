// The installer's start-up and shut-down order, in each of its modes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/env.h"
#include "setup/core/command_line.h"
#include "setup/core/unattended.h"
#include "setup/modules.h"
#include "setup/program_run.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace brontel {

// Runs the wizard on the operating-system services `env` (not owned; it outlives the call) and
// returns the exit code (kExitInstalled, kExitCancelled, kExitFailed: TfrmMain::ExitCode):
//  1. registers the forms layer's own shut-down step (it then runs last);
//  2. starts `modules` in their order;
//  3. makes the application object (its backend from `make_backend`, its Env `env`), titled
//     "Setup", with the program icon (resource ICON "MAINICON") when it is there;
//  4. creates frmMain from its layout (FormCreate runs) and makes it the main window; a failure
//     here is shown as an error box and ends the program with kExitFailed;
//  5. calls `ready` (when given) with the application, then runs the message loop, showing the
//     main window maximised, until termination is requested;
//  6. runs the shut-down steps, the last registered first: the modules' steps, then the
//     application object and its windows go.
int RunSetup(ProgramModules& modules, platform::Env& env, const BackendFactory& make_backend,
             const std::function<void(ui::Application&)>& ready = {});

// RunSetup for the wizard that `line` asks for (mode kInteractive, not refused), `command_text`
// being the line as a log shows it: its folder panel shows /D= first, and with /LOG= the run is
// logged as an unattended one is (the title and the command line, each step and file, each
// answer, each error with its text, the exit code). A log that cannot be made is said in an
// Error box and ends the program with kExitBadCommandLine.
int RunWizard(ProgramModules& modules, platform::Env& env, const CommandLine& line,
              const std::string& command_text, const BackendFactory& make_backend,
              const std::function<void(ui::Application&)>& ready = {});

// Whether `line` needs the toolkit: the wizard, and /P unless its line is refused (which only
// the log and the exit code tell).
bool NeedsWindows(const CommandLine& line);

// Runs the installer as `line` asks, `command_text` being the line as a log shows it, and
// returns the exit code. The usage is the caller's (ui::ShowProgramText). The wizard's mode is
// RunWizard; a refused line in that mode is said in an Error box (kExitBadCommandLine); /S and a
// refused /P make no application at all and go to RunUnattended; /P shows only the extraction
// dialog, without its Cancel button. `modules` start before and stop after, as in RunSetup;
// `make_backend` is called only when an application is made, and `ready` (when given) with that
// application as soon as it is made. `sleep` waits between tries of a file in use.
int RunInstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                 const std::string& command_text, const BackendFactory& make_backend,
                 const Sleeper& sleep, const std::function<void(ui::Application&)>& ready = {});

}  // namespace brontel
