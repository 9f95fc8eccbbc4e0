// The fault-injecting file system without faults in the file system's conformance suite: over
// this platform's own, it must behave exactly as that does.
#include "platform/testing/fault_file_system.h"
#include "platform/tests/file_system_conformance.h"

namespace brontel::platform::testing {
namespace {

// Wraps the default file system. Fs hands out the fault-injecting layer, while every other hook
// goes straight to the base maker, so the suite makes fixtures and checks results past the faults.
class FaultMaker : public FileSystemMaker {
 public:
  FileSystem& Fs() override { return faulty_; }
  std::string Root() override { return base_->Root(); }
  std::optional<std::time_t> LastWriteTime(const std::string& path) override {
    return base_->LastWriteTime(path);
  }
  std::uint32_t KeptAttributes() override { return base_->KeptAttributes(); }
  bool MakeLink(const std::string& path, const std::string& target) override {
    return base_->MakeLink(path, target);
  }
  bool MakeHardLink(const std::string& path, const std::string& target) override {
    return base_->MakeHardLink(path, target);
  }

 private:
  // base_ is declared before faulty_ so it exists when faulty_ takes its file system, and faulty_
  // is destroyed first.
  std::unique_ptr<FileSystemMaker> base_ = MakeDefaultFileSystem();
  FaultFileSystem faulty_{&base_->Fs()};
};

// Adds the fault layer, with no faults set, to the conformance suite as one more implementation.
INSTANTIATE_TEST_SUITE_P(Fault, FileSystemConformance,
                         ::testing::Values(FileSystemImplementation{
                             "FaultWithoutFaults",
                             []() -> std::unique_ptr<FileSystemMaker> {
                               return std::make_unique<FaultMaker>();
                             }}),
                         FileSystemImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
