// The order in which every mode of the program starts and stops: the modules first, the
// application (when the mode needs one) after them, and at the end the modules' own shut-down
// steps before the application and its windows go.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/env.h"
#include "setup/modules.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace brontel {

using BackendFactory = std::function<std::unique_ptr<ui::Backend>()>;

// An application titled `title` over `env` (not owned; it outlives the application), its
// backend from `make_backend`, with the program icon (resource ICON "MAINICON") when it is there.
std::unique_ptr<ui::Application> MakeApplication(platform::Env& env,
                                                 const BackendFactory& make_backend,
                                                 const std::string& title = "Setup");

// The application of one run of the program, made only when a mode asks for it.
class ProgramRun {
 public:
  // `env` is not owned and outlives the run.
  ProgramRun(platform::Env& env, BackendFactory make_backend, std::string title);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The application: made at the first call (MakeApplication with the run's env, backend and
  // title), the same object afterwards. It lives until the modules have stopped.
  ui::Application& App();

 private:
  friend int RunProgram(ProgramModules& modules, platform::Env& env,
                        const BackendFactory& make_backend, const std::string& title,
                        const std::function<int(ProgramRun& run)>& body);
  // Lets the application and its windows go (frmMain with them).
  void Release();

  platform::Env& env_;
  BackendFactory make_backend_;
  std::string title_;
  std::unique_ptr<ui::Application> app_;
};

// Runs `body` between the start and the stop of `modules` and returns what it returns:
//  1. registers the step that lets the application and its windows go (it then runs after the
//     modules' own steps);
//  2. starts `modules` in their order;
//  3. calls `body` with the run, whose App() makes the application titled `title` over `env`
//     (not owned) with `make_backend` when the body first asks for it (never, if it does not);
//  4. runs the shut-down steps, the last registered first: the modules' steps, then the
//     application goes.
// An exception from a start step or from `body` still runs the shut-down steps (the first
// exception among them is dropped) and is raised again.
int RunProgram(ProgramModules& modules, platform::Env& env, const BackendFactory& make_backend,
               const std::string& title, const std::function<int(ProgramRun& run)>& body);

}  // namespace brontel
