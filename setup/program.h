// The program's start-up and shut-down order, and each of its modes: one row a mode, chosen by
// the request that main reads once (run_request.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/env.h"
#include "setup/core/command_line.h"
#include "setup/core/run_request.h"
#include "setup/core/unattended.h"
#include "setup/modules.h"
#include "setup/program_run.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace brontel {

// Runs `request` (any front end but kUsage, whose text is the caller's: ui::ShowProgramText) on
// the operating-system services `env` (not owned; it outlives the call) and returns the exit
// code. `modules` start before and stop after, as RunProgram says; an application (titled
// "Setup" or "Uninstall", its backend from `make_backend`) is made for the front ends that show
// windows, and `ready` (when given) is called with it before its first box. Every mode starts
// with RunStart (run_start.h) and then:
//  - the installer's windows: the wizard (frmMain, its folder panel showing /D= first, the run
//    logged to /LOG= as an unattended one is), until the main window closes;
//  - a refused line with windows: the Error box alone (kExitBadCommandLine);
//  - /P: the extraction dialog alone, without its Cancel button, and the run of /S;
//  - /S: RunUnattended, or RunSilentUninstall, without any application;
//  - the uninstaller's windows: its boxes (uninstall_program.h).
// `sleep` waits between tries of a file in use when nobody is asked.
int RunRequested(ProgramModules& modules, platform::Env& env, const RunRequest& request,
                 const BackendFactory& make_backend, const Sleeper& sleep,
                 const std::function<void(ui::Application&)>& ready = {});

// RunRequested for the installer's `line`, `command_text` being the line as a log shows it.
int RunInstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                 const std::string& command_text, const BackendFactory& make_backend,
                 const Sleeper& sleep, const std::function<void(ui::Application&)>& ready = {});

// RunRequested for the uninstaller's `line` (ParseUninstallCommandLine).
int RunUninstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                   const std::string& command_text, const BackendFactory& make_backend,
                   const Sleeper& sleep, const std::function<void(ui::Application&)>& ready = {});

// The wizard without arguments (RunInstaller with an empty line), returning its exit code
// (TfrmMain::ExitCode): the window's tests and its poses start it so.
int RunSetup(ProgramModules& modules, platform::Env& env, const BackendFactory& make_backend,
             const std::function<void(ui::Application&)>& ready = {});

}  // namespace brontel
