// Instance locks kept in memory, for tests: a lock is held only against other locks of the same
// MemoryLocks, so tests that run side by side, and the real installers of the machine, never meet.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/process.h"

namespace brontel::platform::testing {

class MemoryLocks {
 public:
  // As Process::LockInstance: null while a lock of that name from this object is alive. The
  // lock may outlive this object.
  std::unique_ptr<InstanceLock> Take(const std::string& name) {
    if (!held_->insert(name).second) return nullptr;
    return std::make_unique<Held>(held_, name);
  }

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
};

}  // namespace brontel::platform::testing
