// A backend without a toolkit, for tests that need an Application (its Env, its dispatch) but
// show nothing: controls get peers that do nothing, posted tasks run when messages are
// processed, and a message box that reaches it (no dialog hook answered) is answered kCancel.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "ui/backend.h"

namespace brontel::ui::testing {

class HeadlessBackend : public Backend {
 public:
  std::unique_ptr<Peer> CreatePeer(Control&) override { return std::make_unique<NullPeer>(); }
  // Never waits: with nothing posted it returns at once.
  void WaitAndProcess() override { ProcessMessages(); }
  // Runs the tasks posted so far and those they post in turn.
  void ProcessMessages() override {
    while (!tasks_.empty()) {
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }
  void Wake() override {}
  void Post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  ModalResult ShowMessageBox(const MessageBoxRequest&) override { return ModalResult::kCancel; }
  void SetIcon(std::span<const unsigned char>) override {}

 private:
  class NullPeer : public Peer {
   public:
    void Sync(Aspect) override {}
    void PaintNow() override {}
    void SetFocus() override {}
    bool HasFocus() const override { return false; }
  };

  std::deque<std::function<void()>> tasks_;
};

}  // namespace brontel::ui::testing
