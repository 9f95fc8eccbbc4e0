// The file system's conformance suite: what every FileSystem implementation must do with the
// system's Windows paths. Each implementation instantiates the suite with a maker that gives it
// an empty folder of the test's own.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace brontel::platform::testing {

// One implementation set up for one test; it removes what the test made when destroyed, and
// gives back the process's current folder as it found it.
class FileSystemMaker {
 public:
  virtual ~FileSystemMaker() = default;
  virtual FileSystem& Fs() = 0;
  // An empty folder for the test, a full Windows path without a separator at the end, spelled
  // as the implementation's FullPath spells it.
  virtual std::string Root() = 0;
  // The last-write time of a file as the host keeps it, read beside the code under test;
  // nullopt when it cannot be read.
  virtual std::optional<std::time_t> LastWriteTime(const std::string& path) = 0;
  // Which of hidden, system and archive a file keeps as set (POSIX needs extended attributes
  // for them; a host may report archive on every file).
  virtual std::uint32_t KeptAttributes() = 0;
  // Whether the file system stands on a host folder tree whose paths HostPath gives.
  virtual bool HasHost() { return true; }
  // Whether the test's folder is held (ConfinedAtRoot), so that nothing of the test lies
  // outside a held folder.
  virtual bool RootHeld() { return false; }
  // Makes a link at `path` that leads to `target` (full paths) the way the host makes one, from
  // beside the code under test; false where the test cannot make links (Wine's own call makes
  // nothing: the Windows programs' tests make their links from the host side).
  virtual bool MakeLink(const std::string& path, const std::string& target) {
    (void)path;
    (void)target;
    return false;
  }
  // Gives the file `target` a second name `path` (full paths), a hard link made from beside the
  // code under test; false where the host or the file system has none.
  virtual bool MakeHardLink(const std::string& path, const std::string& target) {
    (void)path;
    (void)target;
    return false;
  }
};

struct FileSystemImplementation {
  const char* name;
  std::unique_ptr<FileSystemMaker> (*make)();
};

inline void PrintTo(const FileSystemImplementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

inline std::string FileSystemImplementationName(
    const ::testing::TestParamInfo<FileSystemImplementation>& info) {
  return info.param.name;
}

class FileSystemConformance : public ::testing::TestWithParam<FileSystemImplementation> {
 protected:
  void SetUp() override;
  void TearDown() override { maker_.reset(); }

  // `relative` below the test's folder.
  std::string P(const std::string& relative) const { return root_ + "\\" + relative; }
  // Fixtures made and read through the file system under test.
  void Write(const std::string& path, const std::string& contents);
  std::string Read(const std::string& path);

  std::unique_ptr<FileSystemMaker> maker_;
  FileSystem* fs_ = nullptr;
  std::string root_;
};

// The maker of this platform's own file system (FileSystem::Default()), which other makers and
// suites build on.
std::unique_ptr<FileSystemMaker> MakeDefaultFileSystem();

// `base` with its folder confined (FileSystem::Confine) for the whole test, so that the suite
// shows every call keeping its meaning below a held folder. Raises std::runtime_error when the
// folder cannot be confined.
std::unique_ptr<FileSystemMaker> ConfinedAtRoot(std::unique_ptr<FileSystemMaker> base);

}  // namespace brontel::platform::testing
