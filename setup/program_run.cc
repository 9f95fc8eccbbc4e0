/*
 * Makes the application of a run only when a mode asks for it, and ties its release into the
 * modules' shut-down. RunProgram registers Release before starting the modules, so the application
 * and frmMain go after the modules' own steps. This holds even when a start step or the body
 * throws.
 */
#include "setup/program_run.h"

#include <span>
#include <utility>

#include "platform/resources.h"
#include "setup/main_form.h"

namespace brontel {

std::unique_ptr<ui::Application> MakeApplication(platform::Env& env,
                                                 const BackendFactory& make_backend,
                                                 const std::string& title) {
  auto app = std::make_unique<ui::Application>(make_backend());
  app->SetEnv(&env);
  app->SetTitle(title);
  bool found = false;
  // Without the resource, found stays false and the application keeps its default icon.
  std::span<const unsigned char> icon = platform::OwnModule()->Find("ICON", "MAINICON", found);
  if (found) app->SetIcon(icon);
  return app;
}

ProgramRun::ProgramRun(platform::Env& env, BackendFactory make_backend, std::string title)
    : env_(env), make_backend_(std::move(make_backend)), title_(std::move(title)) {}

ui::Application& ProgramRun::App() {
  if (!app_) app_ = MakeApplication(env_, make_backend_, title_);
  return *app_;
}

void ProgramRun::Release() {
  // Cleared first, so frmMain never points at a window of an application that is gone.
  frmMain = nullptr;
  app_.reset();
}

int RunProgram(ProgramModules& modules, platform::Env& env, const BackendFactory& make_backend,
               const std::string& title, const std::function<int(ProgramRun& run)>& body) {
  ProgramRun run(env, make_backend, title);
  // Registered before Start, so this step runs last of the shut-down steps.
  modules.AddShutdownStep([&run] { run.Release(); });
  int exit_code = 0;
  try {
    modules.Start();
    exit_code = body(run);
  } catch (...) {
    // The application's step must not outlive `run`; the failure that got here is the one told.
    try {
      modules.Shutdown();
    } catch (...) {
    }
    throw;
  }
  modules.Shutdown();
  return exit_code;
}

}  // namespace brontel
