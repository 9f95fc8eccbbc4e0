/*
 * Wraps each Form in a top-level window of its own class and keeps the two in step. The Sync
 * methods turn the form's border style, icons, caption, bounds, visibility and window state into
 * window styles and positions, converting layout units to device pixels at dpi_. ReportSize goes
 * the other way after size changes, giving the form the window's real size in layout units.
 * Messages arrive through HandleMessage: closing, Tab, Enter and Escape go to the form through
 * DispatchFor, and a density change rescales every control. The program icon is one shared handle,
 * set on the thread's open forms and on each form made later.
 */
#include "ui/win32/form_peer.h"

#include <string_view>

#include "ui/peer_makers.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_loop.h"

namespace brontel::ui::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"BrontelForm";
// Owned here: SetProgramIcon destroys the icon it replaces, so callers give up the handle they
// pass.
HICON program_icon = nullptr;

// After a change of density every control is placed and lettered anew.
void Rescale(Control& control) {
  // Children without a peer are skipped, but their own children are still visited.
  for (Control* child : control.Children()) {
    if (Peer* peer = child->GetPeer()) {
      peer->Sync(Aspect::kFont);
      peer->Sync(Aspect::kBounds);
    }
    Rescale(*child);
  }
}

BOOL CALLBACK SetIconOn(HWND window, LPARAM icon) {
  wchar_t name[32];
  // Only windows of the form class get the icon; a class name longer than the buffer is cut short
  // and so never matches.
  if (::GetClassNameW(window, name, 32) != 0 && std::wstring_view(name) == kFormClass) {
    ::SendMessageW(window, WM_SETICON, ICON_BIG, icon);
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, icon);
  }
  // TRUE keeps the enumeration going over the rest of the thread's top-level windows.
  return TRUE;
}

}  // namespace

// dpi_ holds the system density until the window exists, and then the density of the monitor it
// opened on.
FormPeer::FormPeer(Form& form) : ContainerPeer(form), form_(form), dpi_(SystemDpi()) {
  RegisterOwnClass(kFormClass, &ContainerPeer::WindowProc, true);
  Create(kFormClass, ExStyle(), Style(), nullptr);
  dpi_ = WindowDpi(Window());
  // A form made after SetProgramIcon gets the icon here, because the enumeration only reached the
  // forms that were open then.
  if (program_icon != nullptr) SetIconOn(Window(), reinterpret_cast<LPARAM>(program_icon));
}

void FormPeer::SetProgramIcon(HICON icon) {
  // The new icon is set on every form before the old one is destroyed, so no window keeps showing
  // a destroyed icon.
  HICON old = program_icon;
  program_icon = icon;
  ::EnumThreadWindows(::GetCurrentThreadId(), SetIconOn, reinterpret_cast<LPARAM>(icon));
  if (old != nullptr) ::DestroyIcon(old);
}

DWORD FormPeer::Style() const {
  DWORD style = WS_CLIPCHILDREN;
  switch (form_.GetBorderStyle()) {
    case BorderStyle::kNone:
      // kNone returns at once, so a borderless popup gets no system menu or boxes, whatever its
      // border icons say.
      return style | WS_POPUP;
    case BorderStyle::kSingle:
    case BorderStyle::kDialog:
      style |= WS_CAPTION;
      break;
    case BorderStyle::kSizeable:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
  }
  const BorderIcons& icons = form_.GetBorderIcons();
  if (icons.system_menu) {
    style |= WS_SYSMENU;
    // A dialog frame keeps only the close box; minimise and maximise are left off even when asked
    // for.
    if (form_.GetBorderStyle() != BorderStyle::kDialog) {
      if (icons.minimize) style |= WS_MINIMIZEBOX;
      if (icons.maximize) style |= WS_MAXIMIZEBOX;
    }
  }
  return style;
}

DWORD FormPeer::ExStyle() const {
  DWORD ex = 0;
  if (form_.GetBorderStyle() == BorderStyle::kDialog) ex |= WS_EX_DLGMODALFRAME;
  if (form_.StayOnTop()) ex |= WS_EX_TOPMOST;
  return ex;
}

bool FormPeer::HasFocus() const {
  HWND window = Window();
  if (window == nullptr || ::GetActiveWindow() != window) return false;
  HWND focus = ::GetFocus();
  // When no window in the thread has the focus, or the form's own window has it, the form counts
  // as focused.
  if (focus == nullptr || focus == window) return true;
  // A window of no control that takes the focus, such as a panel, holds it for the form.
  WindowedPeer* peer = FromWindow(focus);
  return peer != nullptr && !peer->IsTabStop() && ::IsChild(window, focus);
}

HWND FormPeer::FocusWindow() const {
  HWND window = Window();
  if (::GetActiveWindow() == window) {
    HWND focus = ::GetFocus();
    if (focus != nullptr && (focus == window || ::IsChild(window, focus))) return focus;
  } else if (last_focus_ != nullptr && ::IsWindow(last_focus_) && ::IsChild(window, last_focus_)) {
    return last_focus_;
  }
  return window;
}

void FormPeer::SyncText() { ::SetWindowTextW(Window(), Wide(form_.Caption()).c_str()); }

void FormPeer::SyncContent() {
  HWND window = Window();
  const DWORD style = Style();
  const DWORD ex = ExStyle();
  const DWORD old_style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const DWORD old_ex = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  // What the window system adds or changes on its own (topmost is set by SetWindowPos below).
  const DWORD kept = WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE | WS_DISABLED | WS_CLIPSIBLINGS;
  const DWORD ex_kept =
      WS_EX_TOPMOST | ((style & (WS_CAPTION | WS_THICKFRAME)) != 0 ? WS_EX_WINDOWEDGE : 0);
  // Bits the system manages are masked out of the comparison, so an unchanged form does no work
  // here, while any other change rewrites both styles and the frame.
  if ((old_style & ~kept) != style || (old_ex & ~ex_kept) != (ex & ~ex_kept)) {
    ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style | (old_style & kept)));
    ::SetWindowLongPtrW(window, GWL_EXSTYLE,
                        static_cast<LONG_PTR>((ex & ~ex_kept) | (old_ex & ex_kept)));
    // A new frame keeps the client area the form has.
    if (!::IsZoomed(window) && !::IsIconic(window)) {
      // For example, at 144 dpi a client width of 400 layout units becomes 480 device pixels, plus
      // the frame width from FrameFor.
      RECT frame = FrameFor(style, ex, dpi_);
      const int width = ToDevice(form_.ClientWidth(), dpi_) + frame.right - frame.left;
      const int height = ToDevice(form_.ClientHeight(), dpi_) + frame.bottom - frame.top;
      ::SetWindowPos(window, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else {
      ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    ReportSize();
  }
  // The old extended style is compared, so the z-order call runs only when StayOnTop has actually
  // changed.
  if (((old_ex & WS_EX_TOPMOST) != 0) != form_.StayOnTop()) {
    ::SetWindowPos(window, form_.StayOnTop() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // A hidden window keeps its old state until SyncVisible shows it.
  if (::IsWindowVisible(window)) ApplyWindowState();
}

void FormPeer::SyncBounds() {
  HWND window = Window();
  // The window system sizes a maximised or minimised window; the form's bounds wait for the
  // window to be restored.
  if (::IsZoomed(window) || ::IsIconic(window)) return;
  ::SetWindowPos(window, nullptr, ToDevice(form_.Left(), dpi_), ToDevice(form_.Top(), dpi_),
                 ToDevice(form_.Width(), dpi_), ToDevice(form_.Height(), dpi_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The size the window has after the move goes back to the form, which may differ from the size
  // that was asked for.
  ReportSize();
}

void FormPeer::SyncVisible() {
  HWND window = Window();
  if (!form_.Visible()) {
    ::ShowWindow(window, SW_HIDE);
    return;
  }
  // Centring happens only when the window goes from hidden to shown, so a form that is already on
  // screen is not moved back.
  if (!::IsWindowVisible(window) && form_.Position() == FormPosition::kScreenCenter) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT r;
    ::GetWindowRect(window, &r);
    // The work area of the monitor that holds the window, or of the primary one, leaves out
    // taskbars: a work area 1920 wide and a window 800 wide give a left edge of 560.
    HMONITOR on = ::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (::GetMonitorInfoW(on, &monitor)) {
      const RECT& work = monitor.rcWork;
      const int width = r.right - r.left;
      const int height = r.bottom - r.top;
      ::SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ApplyWindowState();
  ::SetForegroundWindow(window);
}

void FormPeer::ApplyWindowState() {
  HWND window = Window();
  switch (form_.GetWindowState()) {
    case WindowState::kMaximized:
      // The show call is also made for a hidden window that is already maximised, because showing
      // is part of the state.
      if (!::IsZoomed(window) || !::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOWMAXIMIZED);
      break;
    case WindowState::kMinimized:
      if (!::IsIconic(window) || !::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOWMINIMIZED);
      break;
    case WindowState::kNormal:
      ::ShowWindow(window, ::IsZoomed(window) || ::IsIconic(window) ? SW_RESTORE : SW_SHOW);
      break;
  }
}

void FormPeer::ReportSize() {
  HWND window = Window();
  if (window == nullptr) return;
  RECT client;
  ::GetClientRect(window, &client);
  // The frame from the styles: a window smaller than its frame still reports its true frame.
  const RECT frame = FrameFor(static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)),
                              static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi_);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // The outer width and height come first, then the client size, all rounded up into layout units:
  // a client 480 pixels wide at 144 dpi reports 400.
  form_.WindowResized(ToLayout(width + frame.right - frame.left, dpi_),
                      ToLayout(height + frame.bottom - frame.top, dpi_), ToLayout(width, dpi_),
                      ToLayout(height, dpi_));
}

void FormPeer::MoveFocus(bool backwards) {
  // A null result means there is no control to move to, and the focus stays where it is.
  Control* target = form_.NextTabStop(form_.FocusedControl(), backwards);
  if (target == nullptr) return;
  target->SetFocus();
  // As in every dialog, a text box reached by Tab has its text selected.
  if (target->Kind() == ControlKind::kEdit) {
    ::SendMessageW(PeerOf<Win32Peer>(target)->Window(), EM_SETSEL, 0, -1);
  }
}

bool FormPeer::DialogKey(WPARAM key, HWND target) {
  WindowedPeer* focus = FromWindow(target);
  // A control that takes the key itself, such as an open drop-down, gets it; false leaves the key
  // to that control.
  if (focus != nullptr && focus->WantsKey(key)) return false;
  if (key == VK_TAB) {
    // GetKeyState is negative when its high bit is set, that is, while Shift is held, so Tab then
    // moves backwards.
    DispatchFor(form_, [this] { MoveFocus(::GetKeyState(VK_SHIFT) < 0); });
    return true;
  }
  // Any key other than Escape counts as Enter here.
  const ui::DialogKey which = key == VK_ESCAPE ? ui::DialogKey::kEscape : ui::DialogKey::kEnter;
  DispatchFor(form_, [this, which, focus, key] {
    // An Enter or Escape that the form does not use goes on to the focused control, as the folder
    // list does to open its line.
    if (!form_.HandleDialogKey(which) && focus != nullptr) focus->DialogKeyUnused(key);
  });
  return true;
}

void FormPeer::DpiChanged(int dpi, const RECT& suggested) {
  // The window takes the system's suggested rectangle before the controls are rescaled, so that
  // they are laid out at the new density in a window of the new size.
  dpi_ = dpi;
  ::SetWindowPos(Window(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Rescale(form_);
  ReportSize();
  ::InvalidateRect(Window(), nullptr, FALSE);
}

LRESULT FormPeer::HandleMessage(UINT message, WPARAM w, LPARAM l, bool& handled) {
  // handled starts out true; cases that also want the default handling clear it.
  handled = true;
  switch (message) {
    case WM_CLOSE:
      // The form decides; hiding happens through its Visible.
      DispatchFor(form_, [this] { form_.Close(); });
      return 0;
    case WM_SIZE:
      ReportSize();
      // WM_SIZE is passed on after the report, so the base handling still runs.
      handled = false;
      return 0;
    case WM_ACTIVATE:
      // Like a dialog, the window gives the focus back to the control that had it.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        // Only a focus inside this form is remembered; a focus elsewhere leaves the last one in
        // place.
        if (focus != nullptr && ::IsChild(Window(), focus)) last_focus_ = focus;
      } else if (last_focus_ != nullptr && ::IsWindow(last_focus_) &&
                 ::IsChild(Window(), last_focus_) && ::IsWindowVisible(last_focus_) &&
                 ::IsWindowEnabled(last_focus_)) {
        ::SetFocus(last_focus_);
        // handled stays true here, so the default handling does not run after the focus has been
        // restored.
        return 0;
      }
      handled = false;
      return 0;
    case WM_DPICHANGED:
      // HIWORD of wParam is the new vertical density, and lParam points to the rectangle the
      // system suggests.
      DpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
      return 0;
    case kDialogKeyMessage:
      // 1 tells the sender the key was taken; 0 means it was left to the focused control.
      return DialogKey(w, reinterpret_cast<HWND>(l)) ? 1 : 0;
    default:
      return ContainerPeer::HandleMessage(message, w, l, handled);
  }
}

}  // namespace brontel::ui::win32

namespace brontel::ui {

// The control must be a Form, because static_cast assumes it.
std::unique_ptr<ControlPeer> MakeFormPeer(Control& control) {
  return std::make_unique<win32::FormPeer>(static_cast<Form&>(control));
}

}  // namespace brontel::ui
