#include "ui/win32/win32_backend.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <deque>
#include <exception>
#include <functional>
#include <utility>

#include "ui/application.h"
#include "ui/exceptions.h"
#include "ui/form.h"
#include "ui/peer_makers.h"
#include "ui/win32/dib.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/message_box.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::win32 {

namespace {

constexpr wchar_t kQueueClass[] = L"BrontelQueue";
constexpr UINT kRunTask = WM_APP + 1;
constexpr UINT kWake = WM_APP + 2;
constexpr wchar_t kBackendProperty[] = L"Brontel.Backend";

class Win32Backend : public Backend {
 public:
  Win32Backend() {
    RegisterOwnClass(kQueueClass, &Win32Backend::QueueProc, false);
    // A message-only window carries the posted tasks; those still pending when it goes are
    // dropped with it instead of running against an application that no longer exists.
    queue_ = ::CreateWindowExW(0, kQueueClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               Instance(), nullptr);
    if (queue_ == nullptr) throw EOutOfResources("Error creating window");
    ::SetPropW(queue_, kBackendProperty, this);
  }

  ~Win32Backend() override {
    ::RemovePropW(queue_, kBackendProperty);
    ::DestroyWindow(queue_);
  }

  std::unique_ptr<Peer> CreatePeer(Control& control) override { return MakePeer(control); }

  void WaitAndProcess() override {
    // Returns at once when anything is queued, seen before or not.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ProcessMessages();
  }

  void ProcessMessages() override {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;  // the forms layer ends its loop by Terminate
      HandleMessage(msg);
    }
  }

  void Wake() override { ::PostMessageW(queue_, kWake, 0, 0); }

  void Post(std::function<void()> task) override {
    tasks_.push_back(std::move(task));
    ::PostMessageW(queue_, kRunTask, 0, 0);
  }

  ModalResult ShowMessageBox(const MessageBoxRequest& request) override {
    return RunMessageBox(request, OwnerWindow(request.owner));
  }

  void SetIcon(std::span<const unsigned char> picture) override {
    if (HICON icon = MakeIcon(picture)) FormPeer::SetProgramIcon(icon);
  }

 private:
  // The window a box belongs to: the form the request names when it is on screen, else the
  // active window when it is ours, else the main form's.
  static HWND OwnerWindow(const Form* owner) {
    if (owner != nullptr && owner->GetPeer() != nullptr) {
      HWND window = static_cast<Win32Peer*>(owner->GetPeer())->Window();
      if (::IsWindowVisible(window)) return window;
    }
    HWND active = ::GetActiveWindow();
    if (IsOwnTopLevel(active)) return active;
    if (Application* app = Application::Current()) {
      if (Form* main = app->MainForm(); main != nullptr && main->GetPeer() != nullptr) {
        HWND window = static_cast<Win32Peer*>(main->GetPeer())->Window();
        if (::IsWindowVisible(window)) return window;
      }
    }
    return nullptr;
  }

  static LRESULT CALLBACK QueueProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kRunTask) {
      auto* backend = static_cast<Win32Backend*>(::GetPropW(window, kBackendProperty));
      if (backend == nullptr || backend->tasks_.empty()) return 0;
      std::function<void()> task = std::move(backend->tasks_.front());
      backend->tasks_.pop_front();
      try {
        task();
      } catch (const std::exception& error) {
        ReportEscaped(&error);
      } catch (...) {
        ReportEscaped(nullptr);
      }
      return 0;
    }
    if (message == kWake) return 0;
    return ::DefWindowProcW(window, message, w, l);
  }

  HWND queue_ = nullptr;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace

std::unique_ptr<Backend> CreateWin32Backend() {
  BecomeDpiAware();
  static const bool controls = [] {
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof init;
    init.dwICC = ICC_STANDARD_CLASSES;
    return ::InitCommonControlsEx(&init) != FALSE;
  }();
  (void)controls;
  return std::make_unique<Win32Backend>();
}

}  // namespace brontel::ui::win32
