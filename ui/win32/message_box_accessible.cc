#include "ui/win32/message_box_accessible.h"

#include <cstddef>
#include <vector>

#include "ui/win32/accessible.h"
#include "ui/win32/accessible_object.h"

namespace brontel::ui::win32 {

namespace {

// The box's client area as the system reads it, named by the title, in the dialog's role, and
// with the box's child windows as its children: the system lists none for a class it does not
// know.
class MessageBoxAccessible final : public ForwardingAccessible {
 public:
  // Takes `standard`'s reference (the system's object of the box's client area).
  MessageBoxAccessible(HWND window, IAccessible* standard, const std::string& title)
      : ForwardingAccessible(window, standard, title) {}

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
    if (out == nullptr) return E_POINTER;
    *out = static_cast<LONG>(ChildWindows().size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    const std::vector<HWND> windows = ChildWindows();
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<LONG>(windows.size())) {
      return E_INVALIDARG;
    }
    const OleaccApi& api = Oleacc();
    if (api.accessible_object_from_window == nullptr) return E_FAIL;
    return api.accessible_object_from_window(windows[static_cast<std::size_t>(child.lVal - 1)],
                                             static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                             reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) {
      return ForwardingAccessible::get_accRole(child, out);
    }
    if (out == nullptr) return E_POINTER;
    out->vt = VT_I4;
    out->lVal = ROLE_SYSTEM_DIALOG;
    return S_OK;
  }

 private:
  // The visible child windows, first made first; none once the box is gone.
  std::vector<HWND> ChildWindows() const {
    std::vector<HWND> windows;
    if (!::IsWindow(Window())) return windows;
    for (HWND w = ::GetWindow(Window(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
      if (::IsWindowVisible(w)) windows.push_back(w);
    }
    return windows;
  }
};

}  // namespace

LRESULT AnswerMessageBoxGetObject(HWND window, const std::string& title, WPARAM w, LPARAM l,
                                  bool& handled) {
  handled = false;
  if (static_cast<LONG>(l) != OBJID_CLIENT) return 0;
  IAccessible* standard = StandardObject(window);
  if (standard == nullptr) return 0;
  handled = true;
  return AnswerGetObject(new MessageBoxAccessible(window, standard, title), w);
}

}  // namespace brontel::ui::win32
