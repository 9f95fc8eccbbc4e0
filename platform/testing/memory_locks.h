// Instance locks kept in memory, for tests: a lock is held only against other locks of the same
// MemoryLocks, so tests that run side by side, and the real installers of the machine, never meet.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/process.h"

namespace brontel::platform::testing {

class MemoryLocks {
 public:
  // As Process::LockInstance: kHeld while a lock of that name from this object is alive,
  // kCannotBeMade with the error that RefuseLocks set. The lock may outlive this object.
  LockAttempt Take(const std::string& name) {
    if (refusal_) return LockAttempt::CannotBeMade(refusal_);
    if (!held_->insert(name).second) return LockAttempt::Held();
    return LockAttempt::Taken(std::make_unique<Held>(held_, name));
  }
  // From now on every lock cannot be made, for `error` (as a system whose temporary folder is
  // gone would say); an empty error makes them again.
  void RefuseLocks(std::error_code error) { refusal_ = error; }

 private:
  class Held : public InstanceLock {
   public:
    Held(std::shared_ptr<std::set<std::string>> held, std::string name)
        : held_(std::move(held)), name_(std::move(name)) {}
    ~Held() override { held_->erase(name_); }

   private:
    std::shared_ptr<std::set<std::string>> held_;
    std::string name_;
  };

  std::shared_ptr<std::set<std::string>> held_ = std::make_shared<std::set<std::string>>();
  std::error_code refusal_;
};

}  // namespace brontel::platform::testing
