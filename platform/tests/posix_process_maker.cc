// The POSIX process service in the process conformance suite, over a drive map of the test's own
// whose drive Z: is the host's root, as in a Wine prefix.
#include "platform/posix/posix_process.h"
#include "platform/testing/temp_drive_map.h"
#include "platform/tests/process_conformance.h"

namespace brontel::platform::testing {
namespace {

class PosixMaker : public ProcessMaker {
 public:
  PosixMaker() { map_.MapDrive('z', "/"); }
  Process& Get() override { return process_; }
  std::string EchoProgram() override { return BRONTEL_PROCESS_ECHO; }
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
