#include "ui/win32/message_box.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box_accessible.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/text_layout.h"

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

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

DWORD BoxExStyle(HWND owner) {
  return WS_EX_DLGMODALFRAME | (owner == nullptr ? WS_EX_TOPMOST : 0);
}

// Where the parts of a box go, in its client pixels.
struct BoxLayout {
  SIZE client{};
  RECT icon{};
  RECT text{};
  TextBlock lines;
  std::vector<const ButtonKind*> kinds;
  std::vector<RECT> buttons;  // one per kind
};

// The state of one box while it is up.
struct Box {
  const MessageBoxRequest* request = nullptr;
  std::wstring text;
  OwnedFont font;
  HICON icon = nullptr;  // the system's shared one: never destroyed
  int icon_size = 0;
  BoxLayout layout;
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
    ::DrawIconEx(dc, box.layout.icon.left, box.layout.icon.top, box.icon, box.icon_size,
                 box.icon_size, 0, nullptr, DI_NORMAL);
  }
  ::EndPaint(window, &ps);
}

// The text control is drawn by the box, from the lines it was measured as.
void PaintText(const Box& box, const DRAWITEMSTRUCT& item) {
  FillSolid(item.hDC, item.rcItem, ::GetSysColor(COLOR_BTNFACE));
  Selected font(item.hDC, box.font.Get());
  ::SetTextColor(item.hDC, ::GetSysColor(COLOR_BTNTEXT));
  DrawTextBlock(item.hDC, box.layout.lines, item.rcItem, Alignment::kLeft);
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
        case WM_GETOBJECT: {
          bool handled = false;
          LRESULT result = AnswerMessageBoxGetObject(window, box->request->title, w, l, handled);
          if (handled) return result;
          break;
        }
        case WM_DRAWITEM:
          PaintText(*box, *reinterpret_cast<const DRAWITEMSTRUCT*>(l));
          return TRUE;
        case WM_CTLCOLORBTN:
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

OwnedFont MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // The system gives it at its own density; the box is drawn at its monitor's.
    LOGFONTW font = metrics.lfMessageFont;
    font.lfHeight = ::MulDiv(font.lfHeight, dpi, SystemDpi());
    return OwnedFont(::CreateFontIndirectW(&font));
  }
  return OwnedFont(MakeFont(ui::Font{"MS Sans Serif", 13}, dpi));
}

// The work area of the monitor the box opens on: the owner's, else the primary one.
RECT WorkArea(HWND owner) {
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  HMONITOR on = owner != nullptr ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                                 : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (::GetMonitorInfoW(on, &monitor)) work = monitor.rcWork;
  return work;
}

// Lays the box out at `dpi`, no wider than `max_client_width`: the text wraps at a width that
// keeps the box well inside the screen, and a word longer than a line (a folder name) is broken
// where it reaches the edge.
BoxLayout Measure(const Box& box, int dpi, int max_client_width) {
  auto px = [dpi](int layout_pixels) { return ToDevice(layout_pixels, dpi); };
  const int margin = px(14);
  const int button_width = px(94);
  const int button_height = px(29);
  const int gap = px(8);
  BoxLayout layout;
  for (const ButtonKind& kind : kButtons) {
    if (box.request->buttons & kind.flag) layout.kinds.push_back(&kind);
  }
  const int icon_room = box.icon != nullptr ? box.icon_size + margin : 0;
  const int text_width = std::max(1, std::min(px(480), max_client_width - 2 * margin - icon_room));
  {
    ScreenDc dc;
    Selected font(dc.Get(), box.font.Get());
    layout.lines = SetText(dc.Get(), box.text, Wrap::kAnywhere, text_width);
  }
  const int text_height = layout.lines.Height();
  const int row = static_cast<int>(layout.kinds.size()) * (button_width + gap) - gap;
  const int content = std::max(box.icon_size, text_height);
  layout.client.cx = std::max(margin + icon_room + layout.lines.width + margin, row + 2 * margin);
  layout.client.cy = margin + content + margin + button_height + margin;
  layout.icon = RECT{margin, margin, margin + box.icon_size, margin + box.icon_size};
  const int text_top = margin + (content - text_height) / 2;
  layout.text = RECT{margin + icon_room, text_top, margin + icon_room + layout.lines.width,
                     text_top + text_height};
  int x = (layout.client.cx - row) / 2;
  const int y = layout.client.cy - margin - button_height;
  for (std::size_t i = 0; i < layout.kinds.size(); ++i) {
    layout.buttons.push_back(RECT{x, y, x + button_width, y + button_height});
    x += button_width + gap;
  }
  return layout;
}

// The window's place: centred over the owner, or on the work area, and inside the work area.
RECT Place(HWND owner, const RECT& work, int width, int height) {
  RECT over = work;
  if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner) && !::IsZoomed(owner)) {
    ::GetWindowRect(owner, &over);
  }
  int left = over.left + (over.right - over.left - width) / 2;
  int top = over.top + (over.bottom - over.top - height) / 2;
  left = std::max<int>(work.left, std::min<int>(left, work.right - width));
  top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
  return RECT{left, top, left + width, top + height};
}

// A window destroyed when it goes.
class OwnedWindow {
 public:
  explicit OwnedWindow(HWND window) : window_(window) {}
  ~OwnedWindow() {
    if (window_ != nullptr) {
      ::RemovePropW(window_, kBoxProperty);
      ::DestroyWindow(window_);
    }
  }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;

  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// Makes the box's window and its controls, hidden; null when the system refuses.
HWND CreateBox(Box& box, HWND owner, const RECT& place) {
  HWND window =
      ::CreateWindowExW(BoxExStyle(owner), kMessageBoxClass, Wide(box.request->title).c_str(),
                        kBoxStyle, place.left, place.top, place.right - place.left,
                        place.bottom - place.top, owner, nullptr, Instance(), nullptr);
  if (window == nullptr) return nullptr;
  ::SetPropW(window, kBoxProperty, &box);
  // The text in a control of its own, where screen readers and tests find it.
  const RECT& at = box.layout.text;
  HWND text = ::CreateWindowExW(
      0, L"STATIC", box.text.c_str(), WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, at.left, at.top,
      at.right - at.left, at.bottom - at.top, window, nullptr, Instance(), nullptr);
  ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(box.font.Get()), FALSE);
  for (std::size_t i = 0; i < box.layout.kinds.size(); ++i) {
    const ButtonKind& kind = *box.layout.kinds[i];
    const RECT& r = box.layout.buttons[i];
    const bool is_default = kind.result == box.request->default_button;
    HWND button = ::CreateWindowExW(
        0, L"BUTTON", kind.caption,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
        r.left, r.top, r.right - r.left, r.bottom - r.top, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kind.result)), Instance(), nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(box.font.Get()), FALSE);
    box.buttons.push_back(button);
  }
  return window;
}

// Windows of the thread that take input now, to be given it back after the box.
BOOL CALLBACK CollectEnabled(HWND window, LPARAM list) {
  if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

// Every other window of the thread takes no input while the box is up.
class ModalScope {
 public:
  ModalScope() {
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectEnabled,
                        reinterpret_cast<LPARAM>(&disabled_));
    for (HWND other : disabled_) ::EnableWindow(other, FALSE);
  }
  // The owner takes input again before the box goes, so that it becomes the active window.
  ~ModalScope() {
    for (HWND other : disabled_) {
      if (::IsWindow(other)) ::EnableWindow(other, TRUE);
    }
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  std::vector<HWND> disabled_;
};

// Shows the box and runs its messages until it is answered or the thread is asked to quit.
void RunModal(Box& box, HWND window) {
  HWND focus = nullptr;
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    if (focus == nullptr || box.layout.kinds[i]->result == box.request->default_button) {
      focus = box.buttons[i];
    }
  }
  ::ShowWindow(window, SW_SHOW);
  // The class is not the system's dialog class: screen readers learn from this that a dialog
  // opened, and read it.
  ::NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, window, OBJID_WINDOW, CHILDID_SELF);
  ::SetForegroundWindow(window);
  if (focus != nullptr) ::SetFocus(focus);
  // Asynchronous: the sound plays while the box takes input.
  ::MessageBeep(BoxSound(box.request->icon));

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
  ::NotifyWinEvent(EVENT_SYSTEM_DIALOGEND, window, OBJID_WINDOW, CHILDID_SELF);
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

  Box box;
  box.request = &request;
  box.text = Wide(request.text);
  box.font = MessageFont(dpi);
  if (LPCWSTR icon = SystemIcon(request.icon)) {
    box.icon_size = ToDevice(40, dpi);
    box.icon = static_cast<HICON>(
        ::LoadImageW(nullptr, icon, IMAGE_ICON, box.icon_size, box.icon_size, LR_SHARED));
  }
  if (box.icon == nullptr) box.icon_size = 0;

  const RECT work = WorkArea(owner);
  const RECT frame = FrameFor(kBoxStyle, BoxExStyle(owner), dpi);
  const int frame_width = frame.right - frame.left;
  box.layout = Measure(box, dpi, work.right - work.left - frame_width);
  const RECT place = Place(owner, work, box.layout.client.cx + frame_width,
                           box.layout.client.cy + frame.bottom - frame.top);

  OwnedWindow window(CreateBox(box, owner, place));
  if (window.Get() == nullptr) return ModalResult::kCancel;
  {
    ModalScope modal;
    RunModal(box, window.Get());
  }
  return box.answer;
}

}  // namespace brontel::ui::win32
