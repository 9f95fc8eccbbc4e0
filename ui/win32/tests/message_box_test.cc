// The real message box, watched through the window system, and what only the Win32 backend
// promises: the gauge repaints before SetProgress returns, and no exception crosses a window
// procedure.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exception.h"
#include "ui/application.h"
#include "ui/class_registry.h"
#include "ui/gauge.h"
#include "ui/graphic_control.h"
#include "ui/message_dlg.h"
#include "ui/testing/accessibility_tree.h"
#include "ui/testing/dialog_recorder.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/tests/test_form.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui {
namespace {

// What the box looked like when it came up.
struct Seen {
  std::wstring title;
  std::wstring text;
  std::vector<std::wstring> buttons;
  std::wstring default_button;
  HWND owner = nullptr;
  bool owner_enabled = true;
  LONG_PTR style = 0;
  RECT size{};
};

// How long a box may take to come up and go again once acted on: far more than it ever needs
// even under Wine, so only a box that never comes, or never goes, runs into it.
constexpr ULONGLONG kBoxDeadlineMs = 60000;

// The watch of the box expected now (timer callbacks take no context of their own).
class Watch;
Watch* watch_now = nullptr;

BOOL CALLBACK NoteButton(HWND button, LPARAM data) {
  auto* seen = reinterpret_cast<Seen*>(data);
  wchar_t kind[16] = {};
  ::GetClassNameW(button, kind, 16);
  wchar_t text[4096] = {};
  ::GetWindowTextW(button, text, 4096);
  if (_wcsicmp(kind, L"Button") != 0) {
    seen->text = text;
    return TRUE;
  }
  seen->buttons.push_back(text);
  if ((::GetWindowLongPtrW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) {
    seen->default_button = text;
  }
  return TRUE;
}

// Watches the next box that comes up: notes what it shows and acts on it, from the box's own
// message loop. One box per watch, which must outlive the call that shows the box. A box that has
// not come up, or is still up, when the deadline passes fails the test and is closed (or, when
// there is none, the thread's message loops are asked to end), so that the test goes on instead
// of hanging.
class Watch {
 public:
  explicit Watch(std::function<void(HWND)> act)
      : act_(std::move(act)), started_(::GetTickCount64()) {
    watch_now = this;
    timer_ = ::SetTimer(nullptr, 0, 10, Poll);
  }
  ~Watch() {
    ::KillTimer(nullptr, timer_);
    watch_now = nullptr;
    if (!acted_ && !timed_out_) ADD_FAILURE() << "no message box came up";
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  Seen seen;

 private:
  static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
    if (watch_now != nullptr) watch_now->Check();
  }

  void Check() {
    HWND box = ::FindWindowW(win32::kMessageBoxClass, nullptr);
    if (::GetTickCount64() - started_ > kBoxDeadlineMs) {
      ::KillTimer(nullptr, timer_);
      timed_out_ = true;
      ADD_FAILURE() << (acted_ ? "the message box was still up" : "no message box came up")
                    << " after " << kBoxDeadlineMs / 1000 << " s";
      if (box != nullptr) {
        ::PostMessageW(box, WM_CLOSE, 0, 0);
      } else {
        ::PostQuitMessage(1);
      }
      return;
    }
    if (acted_ || box == nullptr || !::IsWindowVisible(box)) return;
    acted_ = true;
    wchar_t title[128] = {};
    ::GetWindowTextW(box, title, 128);
    seen.title = title;
    ::EnumChildWindows(box, NoteButton, reinterpret_cast<LPARAM>(&seen));
    seen.owner = ::GetWindow(box, GW_OWNER);
    seen.owner_enabled = seen.owner == nullptr || ::IsWindowEnabled(seen.owner);
    seen.style = ::GetWindowLongPtrW(box, GWL_STYLE);
    ::GetWindowRect(box, &seen.size);
    act_(box);
  }

  std::function<void(HWND)> act_;
  ULONGLONG started_;
  UINT_PTR timer_ = 0;
  bool acted_ = false;
  bool timed_out_ = false;
};

void Key(WPARAM key) {
  ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
  ::PostMessageW(::GetFocus(), WM_KEYUP, key, 0xC0000001);
}

void ClickButton(HWND box, const wchar_t* caption) {
  HWND button = ::FindWindowExW(box, nullptr, L"BUTTON", caption);
  ::PostMessageW(button, BM_CLICK, 0, 0);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() : app_(testing::CreateTestBackend()) { app_.SetTitle("Setup"); }
  Application app_;
};

// Each kind sounds as the system's box with its icon does.
TEST_F(MessageBoxTest, EachKindPlaysTheSoundOfItsIcon) {
  struct Case {
    MsgDlgType kind;
    UINT sound;
  } const cases[] = {
      {MsgDlgType::kWarning, MB_ICONEXCLAMATION},
      {MsgDlgType::kError, MB_ICONHAND},
      {MsgDlgType::kInformation, MB_ICONASTERISK},
      {MsgDlgType::kConfirmation, MB_ICONQUESTION},
      {MsgDlgType::kCustom, MB_OK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::BoxSound(MakeMessageBox("x", c.kind, mbOK).icon), c.sound)
        << static_cast<int>(c.kind);
  }
}

TEST_F(MessageBoxTest, AWarningWithYesAndNo) {
  Watch watch([](HWND box) { ClickButton(box, L"Yes"); });
  EXPECT_EQ(MessageDlg("Setup is not complete.", MsgDlgType::kWarning, mbYes | mbNo),
            ModalResult::kYes);
  EXPECT_EQ(watch.seen.title, L"Warning");
  EXPECT_EQ(watch.seen.text, L"Setup is not complete.");
  EXPECT_EQ(watch.seen.buttons, (std::vector<std::wstring>{L"Yes", L"No"}));
  EXPECT_EQ(watch.seen.default_button, L"Yes");
  // A close box, no minimise or maximise button.
  EXPECT_NE(watch.seen.style & WS_SYSMENU, 0);
  EXPECT_EQ(watch.seen.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
}

// A screen reader is told when the box opens and closes: the box's window is of a class of our
// own, which the system announces nothing for. (What a reader finds in the box is tested on
// every backend: ui/tests/message_box_accessibility_test.cc.)
TEST_F(MessageBoxTest, AScreenReaderIsToldWhenTheBoxOpensAndCloses) {
  testing::AccessibleEventRecorder recorder;
  Watch watch([](HWND box) { ClickButton(box, L"No"); });
  EXPECT_EQ(MessageDlg("Setup is not complete.", MsgDlgType::kWarning, mbYes | mbNo),
            ModalResult::kNo);
  app_.ProcessMessages();
  std::vector<std::string> dialog;
  for (const std::string& event : recorder.Events()) {
    if (event.starts_with("dialog")) dialog.push_back(event);
  }
  EXPECT_EQ(dialog, (std::vector<std::string>{"dialog start", "dialog end"}));
}

// The box has exactly the buttons asked for, and each gives its own answer.
TEST_F(MessageBoxTest, EachButtonOfTheBoxGivesItsAnswer) {
  struct Press {
    const wchar_t* caption;
    ModalResult answer;
  };
  struct Case {
    MsgDlgButtons buttons;
    std::vector<Press> presses;  // one per button, in the box's order
  } const cases[] = {
      {mbYes | mbNo, {{L"Yes", ModalResult::kYes}, {L"No", ModalResult::kNo}}},
      {mbOK, {{L"OK", ModalResult::kOk}}},
      {mbOK | mbCancel, {{L"OK", ModalResult::kOk}, {L"Cancel", ModalResult::kCancel}}},
      {mbAbort | mbRetry | mbIgnore,
       {{L"Abort", ModalResult::kAbort},
        {L"Retry", ModalResult::kRetry},
        {L"Ignore", ModalResult::kIgnore}}},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> captions;
    for (const Press& press : c.presses) captions.push_back(press.caption);
    for (const Press& press : c.presses) {
      Watch watch([&press](HWND box) {
        if (::FindWindowExW(box, nullptr, L"BUTTON", press.caption) != nullptr) {
          ClickButton(box, press.caption);
        } else {
          ::PostMessageW(box, WM_CLOSE, 0, 0);
        }
      });
      EXPECT_EQ(MessageDlg("Go on?", MsgDlgType::kConfirmation, c.buttons), press.answer)
          << static_cast<int>(press.answer);
      EXPECT_EQ(watch.seen.buttons, captions);
    }
  }
}

TEST_F(MessageBoxTest, EnterEscapeTabAndTheFrame) {
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    ModalResult answer;
  } const cases[] = {
      {"Enter", [](HWND) { Key(VK_RETURN); }, ModalResult::kYes},
      {"Escape", [](HWND) { Key(VK_ESCAPE); }, ModalResult::kNo},
      {"Tab, Enter", [](HWND) { Key(VK_TAB), Key(VK_RETURN); }, ModalResult::kNo},
      {"close box", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
       ModalResult::kCancel},
  };
  for (const Case& c : cases) {
    Watch watch(c.act);
    EXPECT_EQ(
        MessageDlg("Add a shortcut to the Start Menu?", MsgDlgType::kConfirmation, mbYes | mbNo),
        c.answer)
        << c.what;
    EXPECT_EQ(watch.seen.title, L"Confirm");
  }
}

TEST_F(MessageBoxTest, OwnedByTheActiveFormWhichWaitsForTheAnswer) {
  TestForm* form = nullptr;
  app_.CreateForm(form, "frmTest: TTestForm\n  ClientSize = 200, 100\n");
  ASSERT_TRUE(testing::ActivateWindow(*form));
  HWND window = static_cast<win32::Win32Peer*>(form->GetPeer())->Window();
  Watch watch([](HWND) { Key(VK_RETURN); });
  ShowMessage("Brontel Setup Complete.");
  EXPECT_EQ(watch.seen.title, L"Setup");
  EXPECT_EQ(watch.seen.owner, window);
  EXPECT_FALSE(watch.seen.owner_enabled);
  EXPECT_TRUE(::IsWindowEnabled(window));
  EXPECT_EQ(watch.seen.buttons, (std::vector<std::wstring>{L"OK"}));
}

TEST_F(MessageBoxTest, TheErrorBoxOfAnEscapedException) {
  Watch watch([](HWND) { Key(VK_RETURN); });
  app_.Dispatch([] { throw EInOutError("Disk full"); });
  EXPECT_EQ(watch.seen.title, L"Setup");
  EXPECT_EQ(watch.seen.text, L"Disk full.");
  EXPECT_EQ(watch.seen.buttons, (std::vector<std::wstring>{L"OK"}));
}

TEST_F(MessageBoxTest, ALongTextWrapsInsteadOfWideningTheBox) {
  RECT small{};
  RECT large{};
  {
    Watch watch([](HWND) { Key(VK_ESCAPE); });
    MessageDlg("Short.", MsgDlgType::kInformation, mbOK);
    small = watch.seen.size;
  }
  {
    Watch watch([](HWND) { Key(VK_ESCAPE); });
    std::string text;
    for (int i = 0; i < 60; ++i) text += "A long sentence that goes on. ";
    MessageDlg(text, MsgDlgType::kInformation, mbOK);
    large = watch.seen.size;
  }
  EXPECT_LE(large.right - large.left, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GT(large.bottom - large.top, 3 * (small.bottom - small.top) / 2);
}

// The fewest lines `text` takes in `font` at `width` pixels, broken anywhere.
int LinesNeeded(HFONT font, const std::wstring& text, int width) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  int lines = 1;
  std::size_t start = 0;
  for (std::size_t end = 1; end <= text.size(); ++end) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(end - start), &size);
    if (size.cx > width && end - start > 1) {
      ++lines;
      start = end - 1;
    }
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return lines;
}

// A folder name longer than a line of the screen is broken where it reaches the edge: the box
// stays inside the work area, and its text has the room that its lines need.
TEST_F(MessageBoxTest, ANameLongerThanTheScreenBreaksInsideTheWorkArea) {
  const std::wstring name = L"C:\\" + std::wstring(256, L'W');
  const std::wstring text = L"Cannot create the folder " + name + L".";
  RECT box_rect{};
  RECT text_rect{};
  RECT client{};
  int line_height = 0;
  int lines_needed = 0;
  Watch watch([&](HWND box) {
    ::GetWindowRect(box, &box_rect);
    HWND label = ::FindWindowExW(box, nullptr, L"STATIC", nullptr);
    ::GetWindowRect(label, &text_rect);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&text_rect), 2);
    ::GetClientRect(box, &client);
    auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    line_height = metrics.tmHeight;
    lines_needed = LinesNeeded(font, text, text_rect.right - text_rect.left);
    Key(VK_ESCAPE);
  });
  MessageDlg(win32::Narrow(text), MsgDlgType::kError, mbOK);
  RECT work{};
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GE(box_rect.left, work.left);
  EXPECT_LE(box_rect.right, work.right) << "box " << box_rect.right - box_rect.left << " px wide";
  EXPECT_EQ(watch.seen.text, text);
  EXPECT_GE(lines_needed, 2);
  EXPECT_GE(text_rect.bottom - text_rect.top, lines_needed * line_height);
  RECT inside{};
  ::IntersectRect(&inside, &text_rect, &client);
  EXPECT_TRUE(::EqualRect(&inside, &text_rect));
}

// A graphic control whose painting fails.
class Broken : public GraphicControl {
 public:
  explicit Broken(Form* owner) : GraphicControl(owner) {}
  std::string ClassName() const override { return "Broken"; }
  void Paint(Canvas&) override { throw std::runtime_error("no paint"); }
};

TEST_F(MessageBoxTest, AnExceptionInAWindowProcedureIsShownAndGoesNoFurther) {
  testing::DialogRecorder boxes(app_);
  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n  ClientSize = 100, 100\nBroken1: Broken in frmTest\n"
                  "  Bounds = 0, 0, 50, 50\n",
                  std::function<void(HandlerTable&)>(),
                  [](ClassRegistry& classes) { classes.Add<Broken>("Broken"); });
  form->Show();
  app_.ProcessMessages();
  ASSERT_FALSE(boxes.Boxes().empty());
  EXPECT_EQ(boxes.Boxes()[0].text, "no paint.");
  EXPECT_EQ(boxes.Boxes()[0].title, "Setup");
}

// The pixel as it is on the window now, without running any message first.
COLORREF PixelNow(Form& form, int x, int y) {
  HWND window = static_cast<win32::Win32Peer*>(form.GetPeer())->Window();
  HDC dc = ::GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  COLORREF color = ::GetPixel(dc, x, y);
  ::ReleaseDC(window, dc);
  return color;
}

TEST_F(MessageBoxTest, TheGaugeRepaintsBeforeSetProgressReturns) {
  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  ClientSize = 300, 60\n"
                  "Gauge1: Gauge in frmTest\n"
                  "  Bounds = 20, 20, 200, 29\n");
  form->Show();
  app_.ProcessMessages();
  auto& gauge = form->Get<Gauge>("Gauge1");
  auto* peer = static_cast<win32::WindowlessPeer*>(gauge.GetPeer());
  const RECT area = peer->Area();
  const int x = area.left + 3;
  const int y = area.top + 3;
  ASSERT_EQ(PixelNow(*form, x, y), RGB(255, 255, 255));
  gauge.SetProgress(50);
  EXPECT_EQ(PixelNow(*form, x, y), RGB(0, 0, 0));  // no message ran in between
  gauge.SetProgress(0);
  EXPECT_EQ(PixelNow(*form, x, y), RGB(255, 255, 255));
}

}  // namespace
}  // namespace brontel::ui
