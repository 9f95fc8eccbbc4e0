// Started by the process tests: process_echo FOLDER [ARGUMENT...]. Writes the arguments it got to
// FOLDER/started, each as its length, a colon, its bytes and a line end; then waits (at most a
// minute) until FOLDER/release exists, and writes FOLDER/finished.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
  if (argc < 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::string arguments;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    arguments += std::to_string(argument.size()) + ":" + argument + "\n";
  }
  Publish(folder / "started", arguments);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(folder / "release")) {
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Publish(folder / "finished", "done\n");
  return 0;
}
