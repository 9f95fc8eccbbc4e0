// Started by the process tests: process_lock_holder FOLDER NAME. Takes the instance lock NAME
// through the default process service and writes FOLDER/started ("taken", or "not taken" and
// the reason); then waits (at most a minute) until FOLDER/release exists, writes
// FOLDER/finished and ends, which lets the lock go.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"

namespace {

// Written under another name first, so a reader never sees half a file.
void Publish(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path partial = file;
  partial += ".partial";
  std::ofstream(partial, std::ios::binary) << text;
  std::filesystem::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path folder = argv[1];
  const brontel::platform::LockAttempt lock =
      brontel::platform::Process::Default()->LockInstance(argv[2]);
  Publish(folder / "started",
          lock.lock != nullptr ? "taken" : "not taken: " + lock.error.message());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(folder / "release")) {
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Publish(folder / "finished", "done\n");
  return 0;
}
