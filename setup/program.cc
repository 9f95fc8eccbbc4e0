/*
 * Chooses one mode row by the request's program and front end, and runs it inside RunProgram with
 * a ModeRun that holds the run, env, request, shared log, sleeper and ready_app. ready_app makes
 * the application on first use and calls the caller's ready only once, before any box, whichever
 * path asks first. The windowed modes open RunStart, whose messages become boxes. /P and /S hand
 * RunUnattended a callback that runs one Installation, either in the extraction dialog or with no
 * windows at all.
 */
#include "setup/program.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "setup/core/exit_codes.h"
#include "setup/core/install_log.h"
#include "setup/core/run_start.h"
#include "setup/core/unattended_uninstall.h"
#include "setup/dialog_progress.h"
#include "setup/main_form.h"
#include "setup/uninstall_program.h"
#include "ui/message_dlg.h"

namespace brontel {

namespace {

// What a mode has to work with once the modules have started.
struct ModeRun {
  // Every member is a reference into RunRequested's frame or into the run, so a ModeRun is valid
  // only inside the body given to RunProgram.
  ProgramRun& program_run;
  platform::Env& env;
  const RunRequest& request;
  // Outlives the application, whose windows write to it.
  InstallLog& log;
  const Sleeper& sleep;
  // Calls the caller's `ready` with the application, once, before its first box.
  std::function<ui::Application&()> ready_app;
};

// The start's words as boxes, over the application that `run` makes ready.
StartSinks BoxSinks(ModeRun& run) {
  StartSinks sinks;
  // Each sink readies the application before its box, so a box shown before the main window exists
  // still has an application, and the caller's ready has already been called.
  sinks.tell = [&run](const std::string& text) {
    run.ready_app();
    ui::MessageDlg(text, ui::MsgDlgType::kInformation, ui::mbOK);
  };
  sinks.warn = [&run](const std::string& text) {
    run.ready_app();
    ui::MessageDlg(text, ui::MsgDlgType::kWarning, ui::mbOK);
  };
  // The flag picks a Warning box over an Error box.
  sinks.refuse = [&run](const std::string& text, bool warning) {
    run.ready_app();
    ui::MessageDlg(text, warning ? ui::MsgDlgType::kWarning : ui::MsgDlgType::kError, ui::mbOK);
  };
  return sinks;
}

int InstallWithWindows(ModeRun& run) {
  ui::Application& app = run.program_run.App();
  RunStart start(run.env, run.request, run.log, BoxSinks(run));
  // A value from Open means the start has ended the run with that exit code before any window was
  // made; no value goes on to the wizard.
  if (const auto ended = start.Open()) return *ended;
  try {
    // A main window that cannot be made is logged, shown through the application, and ends the run
    // as kExitFailed.
    app.CreateForm(frmMain);
  } catch (const std::exception& error) {
    run.log.Line(std::string("Error: ") + error.what() + ".");
    app.HandleException(error);
    return run.log.Exit(kExitFailed);
  }
  // Set before app.Run, so every handler of the installation sequence writes to the /LOG= log.
  frmMain->SetLog(run.log);
  const std::optional<std::string>& first_folder = run.request.line.destination;
  if (first_folder) frmMain->SetFirstFolder(*first_folder);
  run.ready_app();
  // Never ends the wizard: a lock it cannot take waits for Continue.
  start.Recover({first_folder.value_or("")});
  app.Run();
  // The window's exit code stays kExitCancelled when Continue was never carried through.
  return run.log.Exit(frmMain->ExitCode());
}

int SayRefusedLine(ModeRun& run) {
  RunStart start(run.env, run.request, run.log, BoxSinks(run));
  // Open is expected to refuse the line and return its code; should it return none, the run still
  // ends as kExitBadCommandLine.
  return start.Open().value_or(kExitBadCommandLine);
}

int InstallWithProgressOnly(ModeRun& run) {
  // The application is made and readied before RunUnattended, so the callback's dialog has one.
  ui::Application& app = run.ready_app();
  return RunUnattended(run.env, run.request, run.sleep,
                       [&](const InstallPlan& plan, UnattendedObserver& unattended) {
                         TfrmCopy* dialog = nullptr;
                         app.CreateForm(dialog);
                         // With the button hidden and UserCancel::kNone, the user has no way to
                         // cancel a /P run.
                         dialog->btnCopyCancel->Hide();
                         dialog->Show();
                         InstallOutcome outcome;
                         {
                           // The dialog shows the progress; the run answers and logs as /S does.
                           DialogProgress progress(app, dialog, UserCancel::kNone);
                           // This block ends the progress and the installation, which use the
                           // dialog and its Vondral1, before the dialog is destroyed below.
                           Installation installation(
                               run.env, *dialog->Vondral1, plan,
                               InstallWatch(progress, unattended, unattended));
                           outcome = installation.Run();
                         }
                         if (dialog != nullptr) app.DestroyForm(dialog);
                         return outcome;
                       });
}

int InstallSilently(ModeRun& run) {
  // ProgramRun::App is never called, so no application is made for /S.
  return RunUnattended(run.env, run.request, run.sleep,
                       [&run](const InstallPlan& plan, UnattendedObserver& observer) {
                         return InstallWithoutWindows(run.env, plan, observer);
                       });
}

int UninstallWithWindows(ModeRun& run) {
  ui::Application& app = run.program_run.App();
  RunStart start(run.env, run.request, run.log, BoxSinks(run));
  run.ready_app();
  return UninstallWithBoxes(run.env, app, start, run.log);
}

// No application is made here either.
int UninstallSilently(ModeRun& run) { return RunSilentUninstall(run.env, run.request, run.sleep); }

// One row a mode: which program, shown how, runs what.
struct Mode {
  Program program;
  FrontEnd front_end;
  int (*run)(ModeRun& run);
};

// The uninstaller has no kProgressOnly row, so /P for the uninstaller finds no mode and ends as
// kExitBadCommandLine.
constexpr Mode kModes[] = {
    {Program::kInstaller, FrontEnd::kWindows, InstallWithWindows},
    {Program::kInstaller, FrontEnd::kRefusedLineBox, SayRefusedLine},
    {Program::kInstaller, FrontEnd::kProgressOnly, InstallWithProgressOnly},
    {Program::kInstaller, FrontEnd::kSilent, InstallSilently},
    {Program::kUninstaller, FrontEnd::kWindows, UninstallWithWindows},
    {Program::kUninstaller, FrontEnd::kRefusedLineBox, SayRefusedLine},
    {Program::kUninstaller, FrontEnd::kSilent, UninstallSilently},
};

}  // namespace

int RunRequested(ProgramModules& modules, platform::Env& env, const RunRequest& request,
                 const BackendFactory& make_backend, const Sleeper& sleep,
                 const std::function<void(ui::Application&)>& ready) {
  const Mode* mode = nullptr;
  for (const Mode& row : kModes) {
    // No two rows share a program and front end, so at most one row matches.
    if (row.program == request.program && row.front_end == request.front_end) mode = &row;
  }
  if (mode == nullptr) return kExitBadCommandLine;  // kUsage: the caller's
  // Outside the run, so that it outlives the main window, which writes to it.
  InstallLog log;
  const char* const title = request.program == Program::kUninstaller ? "Uninstall" : "Setup";
  return RunProgram(modules, env, make_backend, title, [&](ProgramRun& program_run) {
    // Set even when no ready was given, so ready, when given, runs at most once and only for a run
    // that made an application.
    bool readied = false;
    ModeRun run{program_run, env, request, log, sleep, [&]() -> ui::Application& {
                  ui::Application& app = program_run.App();
                  if (!readied && ready) ready(app);
                  readied = true;
                  return app;
                }};
    return mode->run(run);
  });
}

int RunInstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                 const std::string& command_text, const BackendFactory& make_backend,
                 const Sleeper& sleep, const std::function<void(ui::Application&)>& ready) {
  return RunRequested(modules, env, RequestFor(Program::kInstaller, line, command_text),
                      make_backend, sleep, ready);
}

int RunUninstaller(ProgramModules& modules, platform::Env& env, const CommandLine& line,
                   const std::string& command_text, const BackendFactory& make_backend,
                   const Sleeper& sleep, const std::function<void(ui::Application&)>& ready) {
  return RunRequested(modules, env, RequestFor(Program::kUninstaller, line, command_text),
                      make_backend, sleep, ready);
}

int RunSetup(ProgramModules& modules, platform::Env& env, const BackendFactory& make_backend,
             const std::function<void(ui::Application&)>& ready) {
  // An empty line, "brontel-setup" as the text the log shows, and a sleeper that returns at once.
  return RunInstaller(
      modules, env, CommandLine(), "brontel-setup", make_backend, [](std::chrono::milliseconds) {},
      ready);
}

}  // namespace brontel
