// The Windows process service in the process conformance suite; the test programs lie beside the
// tests.
#include "platform/tests/process_conformance.h"
#include "platform/win32/win32_process.h"

namespace brontel::platform::testing {
namespace {

class Win32Maker : public ProcessMaker {
 public:
  Process& Get() override { return process_; }
  std::string EchoProgram() override {
    const std::string self = process_.ExecutablePath();
    return self.substr(0, self.rfind('\\') + 1) + "platform_process_echo.exe";
  }
  std::string ExecutableName() override { return "platform_process_tests.exe"; }

 private:
  win32::Win32Process process_;
};

INSTANTIATE_TEST_SUITE_P(
    Win32, ProcessConformance,
    ::testing::Values(ProcessImplementation{
        "Win32", []() -> std::unique_ptr<ProcessMaker> { return std::make_unique<Win32Maker>(); }}),
    ProcessImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
