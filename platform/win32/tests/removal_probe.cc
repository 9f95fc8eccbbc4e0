// Started by the removal tests from a copy of itself in a scratch folder. Given the switch that
// RemoveAfterExit gives its copy, it is that copy; otherwise it hands its own file and the folder
// it lies in to RemoveAfterExit and ends: 0 when that was arranged, 1 when not.
// With "hold FOLDER" it shows the holding of its own file instead: it publishes FOLDER/started,
// waits for FOLDER/go, makes its process object, publishes FOLDER/held, waits for
// FOLDER/release and ends (1 when a signal does not come within a minute).
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/program_arguments.h"
#include "platform/tests/child_signals.h"

namespace {

bool WaitForFile(const std::filesystem::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brontel::platform;
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  if (const int code = RunRemovalAfterExit(arguments); code >= 0) return code;
  if (arguments.size() == 2 && arguments[0] == "hold") {
    const std::filesystem::path folder = arguments[1];
    testing::Publish(folder / "started", "");
    if (!WaitForFile(folder / "go")) return 1;
    Process::Default();
    testing::Publish(folder / "held", "");
    return WaitForFile(folder / "release") ? 0 : 1;
  }
  Process& process = *Process::Default();
  const std::string self = process.ExecutablePath();
  return process.RemoveAfterExit(self, {self.substr(0, self.rfind('\\'))}) ? 0 : 1;
}
