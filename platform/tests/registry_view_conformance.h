// The registry view's conformance suite: what every RegistryView implementation must do. Each
// implementation instantiates the suite with a maker that builds a hive of the suite's keys and
// values the way that implementation gets them (in memory, a Wine prefix's user.reg, the
// system's registry).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/registry.h"

namespace brontel::platform::testing {

// Builds one hive for one test. Keys are paths below HKEY_CURRENT_USER without a leading "\".
class RegistryViewMaker {
 public:
  virtual ~RegistryViewMaker() = default;
  // The key below which the test puts everything it makes; the maker removes what it made when
  // it is destroyed.
  virtual std::string TestRoot() const = 0;
  virtual void AddKey(const std::string& key) = 0;
  // Sets a value of a key (made when missing); "" names the key's default value.
  virtual void SetValue(const std::string& key, const std::string& name,
                        const RegistryValue& value) = 0;
  // The view under test, showing everything made so far. Called once, after the last change.
  virtual std::shared_ptr<RegistryView> View() = 0;
};

struct RegistryViewImplementation {
  const char* name;
  std::unique_ptr<RegistryViewMaker> (*make)();
};

// Names the implementation in test listings.
inline void PrintTo(const RegistryViewImplementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

class RegistryViewConformance : public ::testing::TestWithParam<RegistryViewImplementation> {};

// The test names that INSTANTIATE_TEST_SUITE_P gives each implementation.
std::string RegistryViewImplementationName(
    const ::testing::TestParamInfo<RegistryViewImplementation>& info);

}  // namespace brontel::platform::testing
