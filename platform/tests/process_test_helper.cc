// Started by the process tests. Writes "<pid> <session> <parent>" to <folder>/started, waits
// (at most a minute) until <folder>/release exists, then writes <folder>/finished.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/tests/child_signals.h"

using brontel::platform::testing::Publish;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  Publish(folder / "started", std::to_string(getpid()) + " " + std::to_string(getsid(0)) + " " +
                                  std::to_string(getppid()) + "\n");
  if (!brontel::platform::testing::WaitForRelease(folder)) return 1;
  Publish(folder / "finished", "done\n");
  return 0;
}
