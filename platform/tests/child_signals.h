// The two signals between a process test and the child it starts: the child publishes files into
// a folder the test gives it, and waits for the test's FOLDER/release before it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace brontel::platform::testing {

// Writes `text` to `file` under another name first, so a reader never sees half a file.
inline void Publish(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path partial = file;
  partial += ".partial";
  std::ofstream(partial, std::ios::binary) << text;
  std::filesystem::rename(partial, file);
}

// Waits until `folder`/release exists: true, or false after a minute (the test has gone).
inline bool WaitForRelease(const std::filesystem::path& folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(folder / "release")) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace brontel::platform::testing
