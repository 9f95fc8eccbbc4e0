// Peers on the system's own controls: the push button and the edit box.
#include <windows.h>

#include "ui/button.h"
#include "ui/edit.h"
#include "ui/exceptions.h"
#include "ui/peer_makers.h"
#include "ui/win32/accessible.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::win32 {

namespace {

HWND MakeChild(const wchar_t* system_class, DWORD style, DWORD ex_style, const Control& control) {
  HWND window = ::CreateWindowExW(ex_style, system_class, L"",
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | style, 0, 0, 0, 0,
                                  ParentWindow(control), nullptr, Instance(), nullptr);
  if (window == nullptr) throw EOutOfResources("Error creating window");
  return window;
}

// Enter is the form's to decide (see the form's dialog keys): it presses this button when it has
// the focus and can be pressed, else the default one. The button's own key is Space.
class ButtonPeer : public WindowedPeer {
 public:
  explicit ButtonPeer(Button& button) : WindowedPeer(button), button_(button) {
    Attach(MakeChild(L"BUTTON", BS_PUSHBUTTON, 0, button));
  }

  void OnCommand(WORD code) override {
    if (code == BN_CLICKED) DispatchFor(button_, [this] { button_.Click(); });
  }

 protected:
  void SyncText() override { ::SetWindowTextW(Window(), Wide(button_.Caption()).c_str()); }
  void SyncContent() override {
    ::SendMessageW(Window(), BM_SETSTYLE, button_.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
  }

 private:
  Button& button_;
};

// The user's typing is reported as it happens; a text set by the program is not reported back.
class EditPeer : public WindowedPeer {
 public:
  explicit EditPeer(Edit& edit) : WindowedPeer(edit), edit_(edit) {
    Attach(MakeChild(L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE, edit));
    // Named by its label, which the parent draws.
    AnswerForSystemControl(Window(), edit);
  }

  void OnCommand(WORD code) override {
    if (code != EN_CHANGE || syncing_) return;
    std::string text = CurrentText();
    DispatchFor(edit_, [this, &text] { edit_.TextEdited(std::move(text)); });
  }

 protected:
  void SyncText() override {
    if (CurrentText() == edit_.Text()) return;
    syncing_ = true;
    ::SetWindowTextW(Window(), Wide(edit_.Text()).c_str());
    syncing_ = false;
  }

 private:
  std::string CurrentText() const {
    const int length = ::GetWindowTextLengthW(Window());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(Window(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return Narrow(text);
  }

  Edit& edit_;
  bool syncing_ = false;
};

}  // namespace

}  // namespace brontel::ui::win32

namespace brontel::ui {

std::unique_ptr<ControlPeer> MakeButtonPeer(Control& control) {
  return std::make_unique<win32::ButtonPeer>(static_cast<Button&>(control));
}

std::unique_ptr<ControlPeer> MakeEditPeer(Control& control) {
  return std::make_unique<win32::EditPeer>(static_cast<Edit&>(control));
}

}  // namespace brontel::ui
