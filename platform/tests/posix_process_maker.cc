// The POSIX process service in the process conformance suite, over a drive map of the test's own
// whose drive Z: is the host's root, as in a Wine prefix.
#include <filesystem>
#include <random>

#include "platform/posix/posix_process.h"
#include "platform/testing/scoped_env_variable.h"
#include "platform/testing/temp_drive_map.h"
#include "platform/tests/process_conformance.h"

namespace brontel::platform::testing {
namespace {

class PosixMaker : public ProcessMaker {
 public:
  PosixMaker() { map_.MapDrive('z', "/"); }
  Process& Get() override { return process_; }
  std::string EchoProgram() override { return BRONTEL_PROCESS_ECHO; }
  std::string LockHolderProgram() override { return BRONTEL_PROCESS_LOCK_HOLDER; }
  // The temporary folder, where the lock file goes, is one that is not there.
  SpoiledLock SpoilLock(const std::string&) override {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() /
        ("brontel-no-such-folder-" + std::to_string(std::random_device()()));
    return {std::make_shared<ScopedEnv>("TMPDIR", missing.string()),
            std::make_error_code(std::errc::no_such_file_or_directory)};
  }
  std::string ExecutableName() override { return "platform_process_tests"; }

 private:
  TempDriveMap map_;
  PosixProcess process_{FileSystem::Default()};
};

INSTANTIATE_TEST_SUITE_P(
    Posix, ProcessConformance,
    ::testing::Values(ProcessImplementation{
        "Posix", []() -> std::unique_ptr<ProcessMaker> { return std::make_unique<PosixMaker>(); }}),
    ProcessImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
