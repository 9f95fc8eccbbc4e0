// The file system in memory in the file system's conformance suite, on a drive C: of its own.
#include "platform/dos_time.h"
#include "platform/testing/memory_file_system.h"
#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {
namespace {

// Each maker owns a fresh MemoryFileSystem with its default drives. The folder C:\work is created
// in the constructor and given to the suite as its root.
class MemoryMaker : public FileSystemMaker {
 public:
  // The root must exist before any test runs. The CreateDir error code is not checked.
  MemoryMaker() { fs_.CreateDir("C:\\work"); }
  FileSystem& Fs() override { return fs_; }
  std::string Root() override { return "C:\\work"; }
  std::optional<std::time_t> LastWriteTime(const std::string& path) override {
    const std::optional<std::uint32_t> time = fs_.DosDateTime(path);
    // The time comes from the stored DOS date-time, so it has two-second resolution. A path with
    // no time gives nullopt.
    return time ? DosDateTimeToTime(*time) : std::nullopt;
  }
  // These are the attribute bits the suite may expect to read back after setting them.
  std::uint32_t KeptAttributes() override { return kAttrHidden | kAttrSystem | kAttrArchive; }
  bool HasHost() override { return false; }
  bool MakeLink(const std::string& path, const std::string& target) override {
    // MemoryFileSystem::MakeLink returns an error code, which is empty on success, so negating it
    // turns success into true.
    return !fs_.MakeLink(path, target);
  }

 private:
  MemoryFileSystem fs_;
};

// The suite runs twice: once on the plain maker and once with the maker wrapped by ConfinedAtRoot.
INSTANTIATE_TEST_SUITE_P(
    Memory, FileSystemConformance,
    ::testing::Values(FileSystemImplementation{"Memory",
                                               []() -> std::unique_ptr<FileSystemMaker> {
                                                 return std::make_unique<MemoryMaker>();
                                               }},
                      FileSystemImplementation{
                          "MemoryConfined",
                          [] { return ConfinedAtRoot(std::make_unique<MemoryMaker>()); }}),
    FileSystemImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
