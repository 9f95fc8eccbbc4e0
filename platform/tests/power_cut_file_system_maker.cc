// The power-cut file system, with the power on, in the file system's conformance suite: over the
// file system in memory it must behave exactly as that does.
#include "platform/dos_time.h"
#include "platform/testing/memory_file_system.h"
#include "platform/testing/power_cut_file_system.h"
#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {
namespace {

// Tests go through power_cut_, which wraps base_. Checks such as LastWriteTime read base_ directly
// and bypass the wrapper.
class PowerCutMaker : public FileSystemMaker {
 public:
  FileSystem& Fs() override { return power_cut_; }
  std::string Root() override { return "C:\\work"; }
  std::optional<std::time_t> LastWriteTime(const std::string& path) override {
    // The packed DOS date-time stored by the memory file system is turned into a time_t. A missing
    // path gives nullopt, and that passes straight through.
    const std::optional<std::uint32_t> time = base_.DosDateTime(path);
    return time ? DosDateTimeToTime(*time) : std::nullopt;
  }
  // The memory file system keeps all three bits, so the suite expects each of them to round-trip.
  std::uint32_t KeptAttributes() override { return kAttrHidden | kAttrSystem | kAttrArchive; }
  bool HasHost() override { return false; }
  bool MakeLink(const std::string& path, const std::string& target) override {
    // A false result from the wrapped call means success, so negating it gives the maker's
    // true-on-success answer.
    return !power_cut_.MakeLink(path, target);
  }

 private:
  // This creates C:\work in base_ before power_cut_ is built over it. The result of CreateDir is
  // not checked.
  static MemoryFileSystem& WithWorkFolder(MemoryFileSystem& files) {
    files.CreateDir("C:\\work");
    return files;
  }

  MemoryFileSystem base_;
  // The initializer depends on base_ being declared first, which makes it exist before this member
  // is built.
  PowerCutFileSystem power_cut_{&WithWorkFolder(base_)};
};

INSTANTIATE_TEST_SUITE_P(PowerCut, FileSystemConformance,
                         ::testing::Values(FileSystemImplementation{
                             "PowerCutWithPowerOn",
                             []() -> std::unique_ptr<FileSystemMaker> {
                               return std::make_unique<PowerCutMaker>();
                             }}),
                         FileSystemImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
