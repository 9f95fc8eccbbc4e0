// Started by the process tests: process_echo FOLDER [ARGUMENT...]. Writes the arguments it got to
// FOLDER/started, each as its length, a colon, its bytes and a line end; then waits (at most a
// minute) until FOLDER/release exists, and writes FOLDER/finished.
#include <filesystem>
#include <string>

#include "platform/tests/child_signals.h"

using brontel::platform::testing::Publish;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::string arguments;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    arguments += std::to_string(argument.size()) + ":" + argument + "\n";
  }
  Publish(folder / "started", arguments);
  if (!brontel::platform::testing::WaitForRelease(folder)) return 1;
  Publish(folder / "finished", "done\n");
  return 0;
}
