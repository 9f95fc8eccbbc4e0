/*
 * Lets the backend's own top-level windows take Enter, Escape and Tab before the focused control
 * does. RegisterOwnClass records the names of the top-level classes it registers, and
 * IsOwnTopLevel matches a window's class name against that list. HandleMessage, which every loop
 * runs, sends each of those keys to the root window as kDialogKeyMessage, and dispatches the
 * message as usual unless the root answers nonzero. ReportEscaped hands exceptions caught in
 * window procedures to the application.
 */
#include "ui/win32/message_loop.h"

#include <cwchar>
#include <stdexcept>
#include <vector>

#include "ui/application.h"

namespace brontel::ui::win32 {

namespace {
// Classes of the backend's top-level windows; registered from the one user-interface thread.
std::vector<const wchar_t*>& TopLevelClasses() {
  static std::vector<const wchar_t*> classes;
  return classes;
}
}  // namespace

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

void RegisterOwnClass(const wchar_t* name, WNDPROC procedure, bool top_level) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class that is already registered returns here, so repeated calls never add its name to the
  // list twice.
  if (::GetClassInfoExW(Instance(), name, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = Instance();
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name;
  ::RegisterClassExW(&wc);
  if (top_level) TopLevelClasses().push_back(name);
}

bool IsOwnTopLevel(HWND window) {
  wchar_t name[64];
  if (window == nullptr || ::GetClassNameW(window, name, 64) == 0) return false;
  for (const wchar_t* own : TopLevelClasses()) {
    if (std::wcscmp(own, name) == 0) return true;
  }
  return false;
}

void HandleMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN &&
      (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE || msg.wParam == VK_TAB) &&
      msg.hwnd != nullptr) {
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (IsOwnTopLevel(root) && ::SendMessageW(root, kDialogKeyMessage, msg.wParam,
                                              reinterpret_cast<LPARAM>(msg.hwnd)) != 0) {
      // A nonzero answer consumes the key: it is neither translated nor dispatched, so the focused
      // control gets no key press and no character.
      return;
    }
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

void ReportEscaped(const std::exception* error) {
  // HandleException may throw as well, and the outer catch keeps that from leaving a window
  // procedure.
  try {
    Application* app = Application::Current();
    if (app == nullptr) return;
    if (error != nullptr) {
      app->HandleException(*error);
    } else {
      app->HandleException(std::runtime_error("Unknown exception"));
    }
  } catch (...) {
    // The error box itself failed (no memory): nothing more can be shown.
  }
}

}  // namespace brontel::ui::win32
