// Started by the process tests: process_lock_holder FOLDER NAME. Takes the instance lock NAME
// through the default process service and writes FOLDER/started ("taken", or "not taken" and
// the reason); then waits (at most a minute) until FOLDER/release exists, writes
// FOLDER/finished and ends, which lets the lock go.
#include <filesystem>
#include <string>

#include "platform/process.h"
#include "platform/tests/child_signals.h"

using brontel::platform::testing::Publish;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path folder = argv[1];
  const brontel::platform::LockAttempt lock =
      brontel::platform::Process::Default()->LockInstance(argv[2]);
  Publish(folder / "started",
          lock.lock != nullptr ? "taken" : "not taken: " + lock.error.message());
  if (!brontel::platform::testing::WaitForRelease(folder)) return 1;
  Publish(folder / "finished", "done\n");
  return 0;
}
