#include "ui/win32/message_box.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_loop.h"

namespace brontel::ui::win32 {

namespace {

struct ButtonKind {
  MsgDlgButtons flag;
  ModalResult result;
  const wchar_t* caption;
};

// In the order the system's boxes show them: Cancel last.
constexpr ButtonKind kButtons[] = {
    {mbYes, ModalResult::kYes, L"Yes"},
    {mbNo, ModalResult::kNo, L"No"},
    {mbOK, ModalResult::kOk, L"OK"},
    {mbAbort, ModalResult::kAbort, L"Abort"},
    {mbRetry, ModalResult::kRetry, L"Retry"},
    {mbIgnore, ModalResult::kIgnore, L"Ignore"},
    {mbCancel, ModalResult::kCancel, L"Cancel"},
};

// The state of one box while it is up.
struct Box {
  const MessageBoxRequest* request = nullptr;
  std::wstring text;
  HFONT font = nullptr;
  HICON icon = nullptr;
  int icon_size = 0;
  RECT icon_place{};
  RECT text_place{};
  std::vector<HWND> buttons;
  bool answered = false;
  ModalResult answer = ModalResult::kCancel;
};

constexpr wchar_t kBoxProperty[] = L"Brontel.Box";

Box* BoxOf(HWND window) { return static_cast<Box*>(::GetPropW(window, kBoxProperty)); }

void Answer(Box& box, ModalResult result) {
  box.answer = result;
  box.answered = true;
}

LPCWSTR SystemIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kExclamation:
      return reinterpret_cast<LPCWSTR>(IDI_WARNING);
    case MsgIcon::kStop:
      return reinterpret_cast<LPCWSTR>(IDI_ERROR);
    case MsgIcon::kInformation:
      return reinterpret_cast<LPCWSTR>(IDI_INFORMATION);
    case MsgIcon::kQuestion:
      return reinterpret_cast<LPCWSTR>(IDI_QUESTION);
    case MsgIcon::kNone:
      break;
  }
  return nullptr;
}

bool DialogKey(Box& box, WPARAM key) {
  const MessageBoxRequest& request = *box.request;
  HWND focus = ::GetFocus();
  const auto focused = std::find(box.buttons.begin(), box.buttons.end(), focus);
  if (key == VK_TAB) {
    if (box.buttons.empty()) return true;
    const bool back = ::GetKeyState(VK_SHIFT) < 0;
    std::size_t at =
        focused == box.buttons.end() ? 0 : static_cast<std::size_t>(focused - box.buttons.begin());
    at = back ? (at + box.buttons.size() - 1) % box.buttons.size() : (at + 1) % box.buttons.size();
    ::SetFocus(box.buttons[at]);
    return true;
  }
  if (key == VK_RETURN) {
    if (focused != box.buttons.end()) {
      Answer(box, static_cast<ModalResult>(::GetDlgCtrlID(*focused)));
    } else if (request.default_button != ModalResult::kNone) {
      Answer(box, request.default_button);
    }
  } else if (key == VK_ESCAPE && request.cancel_button != ModalResult::kNone) {
    Answer(box, request.cancel_button);
  }
  return true;
}

void PaintBox(HWND window, Box& box) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  RECT client;
  ::GetClientRect(window, &client);
  FillSolid(dc, client, ::GetSysColor(COLOR_BTNFACE));
  if (box.icon != nullptr) {
    ::DrawIconEx(dc, box.icon_place.left, box.icon_place.top, box.icon, box.icon_size,
                 box.icon_size, 0, nullptr, DI_NORMAL);
  }
  ::EndPaint(window, &ps);
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  try {
    Box* box = BoxOf(window);
    if (box != nullptr) {
      switch (message) {
        case WM_COMMAND:
          if (HIWORD(w) == BN_CLICKED) Answer(*box, static_cast<ModalResult>(LOWORD(w)));
          return 0;
        case WM_CLOSE:
          Answer(*box, ModalResult::kCancel);
          return 0;
        case WM_PAINT:
          PaintBox(window, *box);
          return 0;
        case WM_ERASEBKGND:
          return 1;
        case WM_CTLCOLORBTN:
          return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        case WM_CTLCOLORSTATIC:
          ::SetBkColor(reinterpret_cast<HDC>(w), ::GetSysColor(COLOR_BTNFACE));
          ::SetTextColor(reinterpret_cast<HDC>(w), ::GetSysColor(COLOR_BTNTEXT));
          return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        case kDialogKeyMessage:
          return DialogKey(*box, w) ? 1 : 0;
        default:
          break;
      }
    }
  } catch (const std::exception& error) {
    ReportEscaped(&error);
    return 0;
  } catch (...) {
    ReportEscaped(nullptr);
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

// Windows of the thread that take input now, to be given it back after the box.
BOOL CALLBACK CollectEnabled(HWND window, LPARAM list) {
  if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

HFONT MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // The system gives it at its own density; the box is drawn at its monitor's.
    LOGFONTW font = metrics.lfMessageFont;
    font.lfHeight = ::MulDiv(font.lfHeight, dpi, SystemDpi());
    return ::CreateFontIndirectW(&font);
  }
  return MakeFont(ui::Font{"MS Sans Serif", 13}, dpi);
}

}  // namespace

UINT BoxSound(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kExclamation:
      return MB_ICONEXCLAMATION;
    case MsgIcon::kStop:
      return MB_ICONHAND;
    case MsgIcon::kInformation:
      return MB_ICONASTERISK;
    case MsgIcon::kQuestion:
      return MB_ICONQUESTION;
    case MsgIcon::kNone:
      break;
  }
  return MB_OK;
}

ModalResult RunMessageBox(const MessageBoxRequest& request, HWND owner) {
  RegisterOwnClass(kMessageBoxClass, BoxProc, true);
  const int dpi = owner != nullptr ? WindowDpi(owner) : SystemDpi();
  auto px = [dpi](int layout_pixels) { return ToDevice(layout_pixels, dpi); };

  Box box;
  box.request = &request;
  box.text = Wide(request.text);
  box.font = MessageFont(dpi);
  if (LPCWSTR icon = SystemIcon(request.icon)) {
    box.icon_size = px(40);
    box.icon = static_cast<HICON>(
        ::LoadImageW(nullptr, icon, IMAGE_ICON, box.icon_size, box.icon_size, LR_SHARED));
  }

  // Measure: the text wraps at a width that keeps the box well inside the screen.
  const int margin = px(14);
  const int button_width = px(94);
  const int button_height = px(29);
  const int gap = px(8);
  RECT text{0, 0, px(480), 0};
  {
    HDC dc = ::GetDC(nullptr);
    Selected font(dc, box.font);
    std::wstring measured = box.text.empty() ? L" " : box.text;
    ::DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &text,
                DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ::ReleaseDC(nullptr, dc);
  }
  std::vector<const ButtonKind*> kinds;
  for (const ButtonKind& kind : kButtons) {
    if (request.buttons & kind.flag) kinds.push_back(&kind);
  }
  const int icon_room = box.icon != nullptr ? box.icon_size + margin : 0;
  const int row = static_cast<int>(kinds.size()) * (button_width + gap) - gap;
  const int content = std::max<int>(box.icon_size, text.bottom);
  const int client_width =
      std::max(margin + icon_room + static_cast<int>(text.right) + margin, row + 2 * margin);
  const int client_height = margin + content + margin + button_height + margin;
  box.icon_place = RECT{margin, margin, margin + box.icon_size, margin + box.icon_size};
  const int text_top = margin + (content - text.bottom) / 2;
  box.text_place =
      RECT{margin + icon_room, text_top, margin + icon_room + text.right, text_top + text.bottom};

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD ex = WS_EX_DLGMODALFRAME | (owner == nullptr ? WS_EX_TOPMOST : 0);
  const RECT frame = FrameFor(style, ex, dpi);
  const int width = client_width + frame.right - frame.left;
  const int height = client_height + frame.bottom - frame.top;
  // Centred over the owner, or on the screen that shows it.
  RECT over{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  HMONITOR on = owner != nullptr ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                                 : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (::GetMonitorInfoW(on, &monitor)) over = monitor.rcWork;
  if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner) && !::IsZoomed(owner)) {
    ::GetWindowRect(owner, &over);
  }
  const int left = over.left + (over.right - over.left - width) / 2;
  const int top = over.top + (over.bottom - over.top - height) / 2;

  HWND window = ::CreateWindowExW(ex, kMessageBoxClass, Wide(request.title).c_str(), style, left,
                                  top, width, height, owner, nullptr, Instance(), nullptr);
  if (window == nullptr) {
    ::DeleteObject(box.font);
    return ModalResult::kCancel;
  }
  ::SetPropW(window, kBoxProperty, &box);
  // The text in a control of its own, where screen readers and tests find it.
  const RECT& at = box.text_place;
  HWND text_control = ::CreateWindowExW(
      0, L"STATIC", box.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, at.left,
      at.top, at.right - at.left, at.bottom - at.top, window, nullptr, Instance(), nullptr);
  ::SendMessageW(text_control, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
  HWND focus = nullptr;
  int x = (client_width - row) / 2;
  const int y = client_height - margin - button_height;
  for (const ButtonKind* kind : kinds) {
    const bool is_default = kind->result == request.default_button;
    HWND button = ::CreateWindowExW(
        0, L"BUTTON", kind->caption,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y,
        button_width, button_height, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kind->result)), Instance(), nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
    box.buttons.push_back(button);
    if (is_default || focus == nullptr) focus = button;
    x += button_width + gap;
  }

  // Modal: every other window of the thread waits for the answer.
  std::vector<HWND> disabled;
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND other : disabled) ::EnableWindow(other, FALSE);

  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  if (focus != nullptr) ::SetFocus(focus);
  // Asynchronous: the sound plays while the box takes input.
  ::MessageBeep(BoxSound(request.icon));

  MSG msg;
  while (!box.answered) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // The thread is asked to quit: the box closes, and the request stays for the outer loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    HandleMessage(msg);
  }

  // The owner takes input again before the box goes, so that it becomes the active window.
  for (HWND other : disabled) {
    if (::IsWindow(other)) ::EnableWindow(other, TRUE);
  }
  ::RemovePropW(window, kBoxProperty);
  ::DestroyWindow(window);
  ::DeleteObject(box.font);
  return box.answer;
}

}  // namespace brontel::ui::win32
