// Started by the process tests: process_lock_holder FOLDER NAME. Takes the instance lock NAME
// through the default process service, or with NAME "--folder=PATH" the lock of the folder PATH
// (a Windows path) through the default file system, and writes FOLDER/started ("taken", or "not
// taken" and the reason); then waits (at most a minute) until FOLDER/release exists, writes
// FOLDER/finished and ends, which lets the lock go.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/tests/child_signals.h"

using brontel::platform::testing::Publish;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path folder = argv[1];
  const std::string name = argv[2];
  const std::string folder_switch = "--folder=";
  std::string said;
  brontel::platform::LockAttempt instance_lock = brontel::platform::LockAttempt::Held();
  std::unique_ptr<brontel::platform::FolderLock> folder_lock;
  if (name.starts_with(folder_switch)) {
    std::error_code error;
    folder_lock = brontel::platform::FileSystem::Default()->LockFolder(
        name.substr(folder_switch.size()), error);
    said = folder_lock != nullptr ? "taken" : "not taken: " + error.message();
  } else {
    instance_lock = brontel::platform::Process::Default()->LockInstance(name);
    said = instance_lock.lock != nullptr ? "taken" : "not taken: " + instance_lock.error.message();
  }
  Publish(folder / "started", said);
  if (!brontel::platform::testing::WaitForRelease(folder)) return 1;
  Publish(folder / "finished", "done\n");
  return 0;
}
