// The Windows process service in the process conformance suite; the test programs lie beside the
// tests.
#include <windows.h>

#include "platform/tests/process_conformance.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_process.h"

namespace brontel::platform::testing {
namespace {

class Win32Maker : public ProcessMaker {
 public:
  Process& Get() override { return process_; }
  std::string EchoProgram() override { return BesideTheTests("platform_process_echo.exe"); }
  std::string LockHolderProgram() override {
    return BesideTheTests("platform_process_lock_holder.exe");
  }
  // An event under the mutex's name: the name is taken by an object of another kind, which
  // CreateMutexW reports as an invalid handle.
  SpoiledLock SpoilLock(const std::string& name) override {
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, Utf8ToWide("Local\\" + name).c_str());
    if (event == nullptr) return {};
    return {std::shared_ptr<void>(event, ::CloseHandle),
            std::make_error_code(std::errc::bad_file_descriptor)};
  }
  std::string ExecutableName() override { return "platform_process_tests.exe"; }

 private:
  std::string BesideTheTests(const std::string& program) {
    const std::string self = process_.ExecutablePath();
    return self.substr(0, self.rfind('\\') + 1) + program;
  }

  win32::Win32Process process_;
};

INSTANTIATE_TEST_SUITE_P(
    Win32, ProcessConformance,
    ::testing::Values(ProcessImplementation{
        "Win32", []() -> std::unique_ptr<ProcessMaker> { return std::make_unique<Win32Maker>(); }}),
    ProcessImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
