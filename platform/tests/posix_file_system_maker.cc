// The POSIX file system in the file system's conformance suite: C: of a drive map of the test's
// own.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/temp_drive_map.h"
#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {
namespace {

// PosixMaker runs the suite against FileSystem::Default() over a TempDriveMap of its own. Tests
// work under C:\work, which is a folder on the map's C: drive.
class PosixMaker : public FileSystemMaker {
 public:
  // The host folder behind Root must exist before any test creates files below C:\work.
  PosixMaker() { std::filesystem::create_directories(map_.HostPath('c', "work")); }
  // The body runs before map_ is destroyed. Adding owner read, write and execute to every entry
  // first lets the map delete folders a test made read-only. Errors are ignored so that cleanup
  // never throws.
  ~PosixMaker() override {
    // Read-only files and folders must not stop the map from removing its folder.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(map_.Root(), ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }

  FileSystem& Fs() override { return *FileSystem::Default(); }
  std::string Root() override { return "C:\\work"; }
  // The path is mapped to its host file and the modification time is read from stat. When stat
  // fails, for example on a missing file, the result is nullopt.
  std::optional<std::time_t> LastWriteTime(const std::string& path) override {
    struct stat info {};
    if (::stat(Fs().HostPath(path).c_str(), &info) != 0) return std::nullopt;
    return info.st_mtime;
  }
  // A probe file on C: tests whether the host accepts a user extended attribute. If it does,
  // hidden, system and archive can be stored; otherwise none of them are.
  std::uint32_t KeptAttributes() override {
    const std::string probe = map_.HostPath('c', "probe");
    { std::ofstream touch(probe); }
    const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    std::filesystem::remove(probe);
    return kept ? kAttrHidden | kAttrSystem | kAttrArchive : 0;
  }
  // Both path and target are turned into host paths, so the link holds an absolute host target.
  // Any error from the host means failure.
  bool MakeLink(const std::string& path, const std::string& target) override {
    std::error_code error;
    std::filesystem::create_symlink(Fs().HostPath(target), Fs().HostPath(path), error);
    return !error;
  }
  bool MakeHardLink(const std::string& path, const std::string& target) override {
    std::error_code error;
    std::filesystem::create_hard_link(Fs().HostPath(target), Fs().HostPath(path), error);
    return !error;
  }

 private:
  TempDriveMap map_;
};

// The same maker is used twice: once as it is, and once passed through ConfinedAtRoot.
INSTANTIATE_TEST_SUITE_P(
    Posix, FileSystemConformance,
    ::testing::Values(FileSystemImplementation{"Posix", &MakeDefaultFileSystem},
                      FileSystemImplementation{
                          "PosixConfined", [] { return ConfinedAtRoot(MakeDefaultFileSystem()); }}),
    FileSystemImplementationName);

}  // namespace

// This lies outside the anonymous namespace so other files can reach it. Each call gives a new
// maker, with a new temporary drive map.
std::unique_ptr<FileSystemMaker> MakeDefaultFileSystem() { return std::make_unique<PosixMaker>(); }

}  // namespace brontel::platform::testing
