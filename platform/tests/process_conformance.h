// The process service's conformance suite: what every Process implementation must do. Each
// implementation instantiates the suite with a maker.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/process.h"

namespace brontel::platform::testing {

class ProcessMaker {
 public:
  virtual ~ProcessMaker() = default;
  virtual Process& Get() = 0;
  // How StartDetached names the test program process_echo (tests/process_echo.cc).
  virtual std::string EchoProgram() = 0;
  // How StartDetached names the test program process_lock_holder (tests/process_lock_holder.cc).
  virtual std::string LockHolderProgram() = 0;
  // The file name that ExecutablePath ends in for the running test.
  virtual std::string ExecutableName() = 0;

  // While `keeper` lives, the system cannot make the instance lock `name`, and says `error`.
  struct SpoiledLock {
    std::shared_ptr<void> keeper;
    std::error_code error;
  };
  // Spoils the lock `name` in this implementation's own way (a temporary folder that is not
  // there, a system object of another kind under its name).
  virtual SpoiledLock SpoilLock(const std::string& name) = 0;
};

struct ProcessImplementation {
  const char* name;
  std::unique_ptr<ProcessMaker> (*make)();
};

inline void PrintTo(const ProcessImplementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

inline std::string ProcessImplementationName(
    const ::testing::TestParamInfo<ProcessImplementation>& info) {
  return info.param.name;
}

class ProcessConformance : public ::testing::TestWithParam<ProcessImplementation> {
 protected:
  void SetUp() override { maker_ = GetParam().make(); }
  std::unique_ptr<ProcessMaker> maker_;
};

}  // namespace brontel::platform::testing
