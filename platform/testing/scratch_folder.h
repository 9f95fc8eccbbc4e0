// A folder of one test's own, named as the system names paths (a Windows path in UTF-8), with
// fixtures made and checked directly on the host beside the code under test. On POSIX it lies
// on drive C: of a throw-away drive map (testing/temp_drive_map.h), whose Z: is the host's root
// as in a Wine prefix; on Windows in the user's temporary folder. Removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace brontel::platform::testing {

class ScratchFolder {
 public:
  // Raises std::runtime_error when the folder cannot be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder as a full Windows path ending in "\".
  const std::string& Path() const { return path_; }
  // The host path of `relative` ("\"-separated, UTF-8) below the folder.
  std::filesystem::path HostPath(const std::string& relative) const;
  // Writes a file below the folder, making its parent folders.
  void WriteFile(const std::string& relative, const std::string& content) const;
  bool Exists(const std::string& relative) const;

 private:
  struct Host;
  std::unique_ptr<Host> host_;
  std::string path_;
};

}  // namespace brontel::platform::testing
