// An environment variable set for one test and restored after it, on every host, so that no
// test reaches the real home folder, Wine prefix or temporary folder.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace brontel::platform::testing {

// Sets `name` to `value` in this process's environment, which programs it starts inherit, or
// removes it with nullopt. On Windows an empty value removes it as well: the C runtime keeps no
// empty variables.
inline void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

// Sets (or with nullopt unsets) one variable; the old state comes back on destruction.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    SetEnvironmentValue(name_, value);
  }
  ~ScopedEnv() { SetEnvironmentValue(name_, old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace brontel::platform::testing
