// Services for tests of the installer: program starts recorded instead of made, and the running
// program at a fixed Windows path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/env.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/testing/memory_locks.h"

namespace brontel::testing {

// Records every program it is asked to start and starts none. The running program is
// `executable`, a Windows path, so the shortcut's working folder is the same on every host.
class RecordingProcess : public platform::Process {
 public:
  bool StartDetached(const platform::ProgramStart& start) override {
    started.push_back(start);
    return true;
  }
  std::string ExecutablePath() override { return executable; }
  // Locks of this object only, so that tests running side by side never meet.
  platform::LockAttempt LockInstance(const std::string& name) override { return locks.Take(name); }

  // Records the hand-off and calls `on_remove_after_exit` (when set) at that moment, so a test
  // can look at what the program had done by then; removes nothing.
  bool RemoveAfterExit(const std::string& file, const std::vector<std::string>& folders) override {
    removals_after_exit.emplace_back(file, folders);
    if (on_remove_after_exit) on_remove_after_exit();
    return true;
  }

  std::vector<platform::ProgramStart> started;
  std::vector<std::pair<std::string, std::vector<std::string>>> removals_after_exit;
  std::function<void()> on_remove_after_exit;
  std::string executable = "C:\\Setup\\SETUP.EXE";
  platform::testing::MemoryLocks locks;
};

// The services of `target` (not owned; it must outlive this object), with program starts
// recorded by `process` instead of made, and the file system `files` instead of the target's
// when a test sets one (it must outlive its use).
class RecordingEnv : public platform::EnvWrapper {
 public:
  explicit RecordingEnv(platform::Env* target) : EnvWrapper(target) {}
  platform::Process& Processes() override { return process; }
  platform::FileSystem& Files() override { return files != nullptr ? *files : EnvWrapper::Files(); }

  RecordingProcess process;
  platform::FileSystem* files = nullptr;
};

}  // namespace brontel::testing
