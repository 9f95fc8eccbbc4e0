/*
 * Gives screen readers Microsoft Active Accessibility objects for the forms layer's windows, built
 * from the model's controls rather than from the windows alone. The oleacc entry points are loaded
 * once, by full system path, and shared through Oleacc(). For its client area, a form or panel
 * answers WM_GETOBJECT with a ContainerAccessible that lists the model's accessible children.
 * Windowed children are given through their own windows' objects, while windowless ones are given
 * as child ids that the container answers itself. For its window object, a form gets a
 * ForwardingAccessible named from the model. Windows passed to AnswerForSystemControl are
 * subclassed so their client object reports the model's value and, when the control is labelled,
 * its name.
 */
#include "ui/win32/accessible.h"

#include <commctrl.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/system_folder.h"
#include "ui/accessibility.h"
#include "ui/win32/accessible_object.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::win32 {

namespace {

// Yields null when the library did not load; an export the library lacks also comes back null from
// GetProcAddress.
template <class F>
F Function(HMODULE library, const char* name) {
  // Between function pointer types, through the generic one GetProcAddress returns.
  return library == nullptr
             ? nullptr
             : reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(library, name)));
}

// Any entry point that cannot be found stays null, so callers test the pointer before use, as
// get_accChild does.
OleaccApi LoadOleacc() {
  OleaccApi api;
  // By full path from the system folder, never by search: the program runs with administrator
  // rights.
  HMODULE library = platform::win32::LoadSystemLibrary(L"oleacc.dll");
  api.lresult_from_object =
      Function<decltype(api.lresult_from_object)>(library, "LresultFromObject");
  api.create_std_accessible_object =
      Function<decltype(api.create_std_accessible_object)>(library, "CreateStdAccessibleObject");
  api.accessible_object_from_window =
      Function<decltype(api.accessible_object_from_window)>(library, "AccessibleObjectFromWindow");
  api.window_from_accessible_object =
      Function<decltype(api.window_from_accessible_object)>(library, "WindowFromAccessibleObject");
  return api;
}

// Maps the model's role to the MSAA constant; a value outside the listed cases falls through to
// ROLE_SYSTEM_CLIENT.
LONG ToMsaaRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kWindow:
      return ROLE_SYSTEM_WINDOW;
    case AccessibleRole::kDialog:
      return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::kPane:
      return ROLE_SYSTEM_PANE;
    case AccessibleRole::kStaticText:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::kGraphic:
      return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::kProgressBar:
      return ROLE_SYSTEM_PROGRESSBAR;
    case AccessibleRole::kPushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::kText:
      return ROLE_SYSTEM_TEXT;
    case AccessibleRole::kList:
      return ROLE_SYSTEM_LIST;
    case AccessibleRole::kComboBox:
      return ROLE_SYSTEM_COMBOBOX;
  }
  return ROLE_SYSTEM_CLIENT;
}

// The system's object of an edit box or drive box, with its control's value
// (ui::AccessibleValueOf) where the model gives one, read when asked: the system knows no value
// of a drawn drop-down list.
class SystemControlAccessible final : public ForwardingAccessible {
 public:
  using ForwardingAccessible::ForwardingAccessible;

  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    // Only the object itself, CHILDID_SELF, gets the model's value; child ids, and a value the
    // model leaves empty, fall through to the system's answer.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      // Found through the window each time: a reader may keep this object after the control went.
      const WindowedPeer* peer =
          ::IsWindow(Window()) ? WindowedPeer::FromWindow(Window()) : nullptr;
      if (peer != nullptr) {
        const std::string value = AccessibleValueOf(peer->GetControl());
        if (!value.empty()) return AccessibleText(value, out);
      }
    }
    return ForwardingAccessible::get_accValue(child, out);
  }
};

// A place among the children of a container's object, for IEnumVARIANT: a windowed child comes
// as the object get_accChild gives (VT_DISPATCH), an element of the container as its child id
// (VT_I4), as a reader that walks by id finds them. The children are those of the moment asked.
class ChildCursor {
 public:
  // Hands out up to count children, starting at passed_, with 1-based ids. With 3 children,
  // passed_ at 1 and count 5, it gives ids 2 and 3, sets fetched to 2 and returns S_FALSE. fetched
  // may be null only when exactly one item is asked for.
  HRESULT Next(IAccessible& container, ULONG count, VARIANT* out, ULONG* fetched) {
    if (out == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
    if (fetched != nullptr) *fetched = 0;
    LONG children = 0;
    // Counted afresh on every call, so children added or removed since the last call change where
    // the walk ends.
    HRESULT counted = container.get_accChildCount(&children);
    if (FAILED(counted)) return counted;
    ULONG given = 0;
    for (; given < count && passed_ < children; ++given) {
      VARIANT& slot = out[given];
      ::VariantInit(&slot);
      const LONG id = passed_ + 1;
      VARIANT child;
      ::VariantInit(&child);
      child.vt = VT_I4;
      child.lVal = id;
      IDispatch* object = nullptr;
      const HRESULT found = container.get_accChild(child, &object);
      // A windowless child makes get_accChild succeed without an object, so it is given by its id
      // instead.
      if (found == S_OK && object != nullptr) {
        slot.vt = VT_DISPATCH;
        slot.pdispVal = object;
      } else if (SUCCEEDED(found)) {
        slot.vt = VT_I4;
        slot.lVal = id;
      } else {
        // Nothing half given: the caller owns no variant of a failed call.
        for (ULONG i = 0; i < given; ++i) ::VariantClear(&out[i]);
        return found;
      }
      // Advanced only after a slot is filled, so a failure leaves the position at the failing
      // child.
      ++passed_;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  // With 3 children and passed_ at 1, Skip(2) moves to the end and returns S_OK, while Skip(5)
  // also stops at the end but returns S_FALSE. If passed_ lies beyond a count that has since
  // shrunk, it counts as none left.
  HRESULT Skip(IAccessible& container, ULONG count) {
    LONG children = 0;
    HRESULT counted = container.get_accChildCount(&children);
    if (FAILED(counted)) return counted;
    const LONG left = passed_ < children ? children - passed_ : 0;
    if (count > static_cast<ULONG>(left)) {
      passed_ += left;
      return S_FALSE;
    }
    passed_ += static_cast<LONG>(count);
    return S_OK;
  }
  void Reset() { passed_ = 0; }

 private:
  LONG passed_ = 0;
};

// A clone of a container's walk over its children: an enumerator only, holding the container's
// object while it lives.
class ChildEnumerator final : public IEnumVARIANT {
 public:
  // Takes a reference of its own to `container`.
  ChildEnumerator(IAccessible* container, ChildCursor cursor)
      : container_(container), cursor_(cursor) {
    // Balanced by the Release in the destructor, so the container outlives every enumerator that
    // walks it.
    container_->AddRef();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The object deletes itself when the count reaches zero, which is why its destructor is private
  // and it must only be made with new.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    return cursor_.Next(*container_, count, out, fetched);
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return cursor_.Skip(*container_, count); }
  HRESULT STDMETHODCALLTYPE Reset() override {
    cursor_.Reset();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (out == nullptr) return E_POINTER;
    *out = new ChildEnumerator(container_, cursor_);
    return S_OK;
  }

 private:
  ~ChildEnumerator() { container_->Release(); }

  IAccessible* container_;
  ChildCursor cursor_;
  // Starts at 1 for the creator's reference.
  std::atomic<ULONG> references_{1};
};

// A form's or panel's client area. It finds its control through the window each time, so a
// reader that keeps the object after the window went gets an error, never a dangling control.
//
// Readers ask it for IEnumVARIANT to walk its children in one go; it is its own enumerator.
class ContainerAccessible : public AccessibleBase, public IEnumVARIANT {
 public:
  // Takes `standard`'s reference (the system's object of the same client area).
  ContainerAccessible(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}

  // IEnumVARIANT is handed out here; every other interface is left to AccessibleBase.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out != nullptr && IsEqualIID(riid, IID_IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    return AccessibleBase::QueryInterface(riid, out);
  }
  // Both bases use AccessibleBase's single count, so a reference taken through either interface
  // keeps the same object alive.
  ULONG STDMETHODCALLTYPE AddRef() override { return AccessibleBase::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return AccessibleBase::Release(); }

  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    // Walks its own children by passing itself to the cursor as the container.
    return cursor_.Next(*this, count, out, fetched);
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return cursor_.Skip(*this, count); }
  HRESULT STDMETHODCALLTYPE Reset() override {
    cursor_.Reset();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (out == nullptr) return E_POINTER;
    *out = new ChildEnumerator(this, cursor_);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    // Parent and focus come from the system's object of the same client area.
    return standard_->get_accParent(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
    if (out == nullptr) return E_POINTER;
    const Control* container = Container();
    // E_FAIL once the window is gone, as Find reports.
    if (container == nullptr) return E_FAIL;
    *out = static_cast<LONG>(AccessibleChildren(*container).size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    const Control* control = nullptr;
    HRESULT found = Find(child, control);
    if (found != S_OK) return found;
    if (control == nullptr) return E_INVALIDARG;
    auto* peer = static_cast<Win32Peer*>(control->GetPeer());
    if (peer == nullptr || peer->Windowless()) return S_FALSE;  // an element of this object
    // Needs oleacc's AccessibleObjectFromWindow, which it calls for the client object of the
    // child's own window.
    const OleaccApi& api = Oleacc();
    if (api.accessible_object_from_window == nullptr) return E_FAIL;
    return api.accessible_object_from_window(peer->Window(), static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IDispatch, reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    const Control* control = nullptr;
    HRESULT found = Find(child, control);
    if (found != S_OK) return found;
    // For CHILDID_SELF, Find leaves control null and Either falls back to the container, so the
    // container is named from the model too.
    return AccessibleText(AccessibleNameOf(*Either(control)), out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    const Control* control = nullptr;
    HRESULT found = Find(child, control);
    if (found != S_OK) return found;
    return AccessibleText(AccessibleValueOf(*Either(control)), out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override {
    return AccessibleText({}, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    const Control* control = nullptr;
    HRESULT found = Find(child, control);
    if (found != S_OK) return found;
    out->vt = VT_I4;
    out->lVal = ToMsaaRole(RoleOf(*Either(control)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    const Control* control = nullptr;
    HRESULT found = Find(child, control);
    if (found != S_OK) return found;
    // The container's own state comes from the system; a child is always reported read-only, and
    // unavailable as well when its control is disabled.
    if (control == nullptr) return standard_->get_accState(child, out);
    out->vt = VT_I4;
    out->lVal = STATE_SYSTEM_READONLY;
    if (!control->Enabled()) out->lVal |= STATE_SYSTEM_UNAVAILABLE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override {
    return AccessibleText({}, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    // No help topic: both outputs are cleared and S_FALSE is returned.
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override {
    return AccessibleText({}, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return standard_->get_accFocus(out);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (out != nullptr) out->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* out) override {
    return AccessibleText({}, out);
  }
  // These objects offer neither selection nor a default action.
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h,
                                        VARIANT child) override {
    const Control* control = nullptr;
    HRESULT found = Find(child, control);
    if (found != S_OK) return found;
    // The container's own location is the system's. A child's area is taken in this window's
    // client coordinates and moved to the screen.
    if (control == nullptr) return standard_->accLocation(x, y, w, h, child);
    if (x == nullptr || y == nullptr || w == nullptr || h == nullptr) return E_POINTER;
    RECT area = AreaOf(*control);
    POINT corner{area.left, area.top};
    ::ClientToScreen(window_, &corner);
    *x = corner.x;
    *y = corner.y;
    *w = area.right - area.left;
    *h = area.bottom - area.top;
    return S_OK;
  }
  // Handles only first and last child from the container, and next or previous (with down and up
  // treated alike) between siblings. For example, with 3 children, NAVDIR_LASTCHILD from the
  // container gives 3, and NAVDIR_NEXT from 3 gives 4, which is out of range, so the result is
  // S_FALSE.
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    const Control* container = Container();
    if (container == nullptr) return E_FAIL;
    const LONG count = static_cast<LONG>(AccessibleChildren(*container).size());
    if (start.vt != VT_I4) return E_INVALIDARG;
    LONG target = 0;
    if (start.lVal == CHILDID_SELF) {
      if (direction == NAVDIR_FIRSTCHILD) target = 1;
      if (direction == NAVDIR_LASTCHILD) target = count;
      // Other directions from the container, and last child when there are no children, are left
      // to the system's object.
      if (target == 0) return standard_->accNavigate(direction, start, out);
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) {
      target = start.lVal + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) {
      target = start.lVal - 1;
    }
    if (target < 1 || target > count) return S_FALSE;
    out->vt = VT_I4;
    out->lVal = target;
    return S_OK;
  }
  // Tests only the windowless children, last first, since the one drawn last lies on top. A point
  // over a windowed child, or over none, is left to the system's object.
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    const Control* container = Container();
    if (container == nullptr) return E_FAIL;
    POINT point{x, y};
    ::ScreenToClient(window_, &point);
    const std::vector<Control*> children = AccessibleChildren(*container);
    // The last drawn lies on top.
    for (std::size_t i = children.size(); i-- > 0;) {
      auto* peer = static_cast<Win32Peer*>(children[i]->GetPeer());
      if (peer == nullptr || !peer->Windowless()) continue;
      RECT area = AreaOf(*children[i]);
      if (::PtInRect(&area, point)) {
        out->vt = VT_I4;
        // Child ids are 1-based positions in AccessibleChildren, the same numbering Find and
        // ChildCursor use.
        out->lVal = static_cast<LONG>(i + 1);
        return S_OK;
      }
    }
    return standard_->accHitTest(x, y, out);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  // Releases the reference taken over in the constructor.
  ~ContainerAccessible() override { standard_->Release(); }

  // Null once the window is destroyed or has no windowed peer; it is looked up on each call
  // instead of being held.
  const Control* Container() const {
    if (!::IsWindow(window_)) return nullptr;
    WindowedPeer* peer = WindowedPeer::FromWindow(window_);
    return peer == nullptr ? nullptr : &peer->GetControl();
  }
  const Control* Either(const Control* child) const {
    return child != nullptr ? child : Container();
  }

  // The child `id` names: null for the container itself. E_INVALIDARG for an id out of range,
  // E_FAIL once the window is gone.
  HRESULT Find(const VARIANT& id, const Control*& child) const {
    child = nullptr;
    const Control* container = Container();
    if (container == nullptr) return E_FAIL;
    if (id.vt != VT_I4) return E_INVALIDARG;
    if (id.lVal == CHILDID_SELF) return S_OK;
    const std::vector<Control*> children = AccessibleChildren(*container);
    // Ids run from 1 to children.size(): with 2 children, 0 is CHILDID_SELF, handled above, while
    // 3 gives E_INVALIDARG.
    if (id.lVal < 1 || id.lVal > static_cast<LONG>(children.size())) return E_INVALIDARG;
    child = children[static_cast<std::size_t>(id.lVal - 1)];
    return S_OK;
  }

  // The result is treated as relative to window_'s client area: a windowless peer's Area() is used
  // as it stands, and a windowed child's screen rectangle is mapped into window_. No peer gives an
  // empty rectangle.
  RECT AreaOf(const Control& control) const {
    auto* peer = static_cast<Win32Peer*>(control.GetPeer());
    if (peer != nullptr && peer->Windowless()) return static_cast<WindowlessPeer*>(peer)->Area();
    RECT area{0, 0, 0, 0};
    // Mapping two points converts both corners of the RECT.
    if (peer != nullptr) {
      ::GetWindowRect(peer->Window(), &area);
      ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&area), 2);
    }
    return area;
  }

  HWND window_;
  IAccessible* standard_;
  // Position of the walk when a reader uses this object as its own enumerator; clones copy it.
  ChildCursor cursor_;
};

}  // namespace

const OleaccApi& Oleacc() {
  // Loaded on first use; a function-local static is initialised once, even when first called from
  // several threads.
  static const OleaccApi api = LoadOleacc();
  return api;
}

LRESULT AnswerContainerGetObject(HWND window, WPARAM w, LPARAM l, bool& handled) {
  // handled tells the caller whether an object was given; when it stays false, the return value is
  // 0.
  handled = false;
  if (static_cast<LONG>(l) == OBJID_WINDOW) {
    // A reader names a window that comes up by its window object, which the system names by the
    // title: a form that shows none (the extraction dialog) is still named as the model says.
    WindowedPeer* peer = WindowedPeer::FromWindow(window);
    // Only forms get a window object named from the model; for other windows the message is left
    // unhandled.
    if (peer == nullptr || peer->GetControl().Kind() != ControlKind::kForm) return 0;
    IAccessible* standard = StandardObject(window, OBJID_WINDOW);
    // Without the system's object, the message is left unhandled.
    if (standard == nullptr) return 0;
    handled = true;
    return AnswerGetObject(
        new ForwardingAccessible(window, standard, AccessibleNameOf(peer->GetControl())), w);
  }
  // Object ids other than the window and the client area are not answered here.
  if (static_cast<LONG>(l) != OBJID_CLIENT) return 0;
  IAccessible* standard = StandardObject(window);
  if (standard == nullptr) return 0;
  handled = true;
  // The new object takes over the reference on standard and releases it when it goes.
  return AnswerGetObject(new ContainerAccessible(window, standard), w);
}

namespace {

LRESULT CALLBACK SystemControlProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR data) {
  if (message == WM_GETOBJECT && static_cast<LONG>(l) == OBJID_CLIENT) {
    if (IAccessible* standard = StandardObject(window)) {
      // data is the control given to AnswerForSystemControl, read back on each request.
      const Control& control = *reinterpret_cast<const Control*>(data);
      std::optional<std::string> name;
      // A name is given only when the control has a label; otherwise name is left empty.
      if (control.LabelledBy() != nullptr) name = AccessibleNameOf(control);
      return AnswerGetObject(new SystemControlAccessible(window, standard, std::move(name)), w);
    }
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(window, SystemControlProc, 0);
  }
  // Every message not answered above goes on to the window's own procedure.
  return ::DefSubclassProc(window, message, w, l);
}

}  // namespace

// Stores the control's address in the subclass, so the control must stay alive while its window
// can still receive WM_GETOBJECT.
void AnswerForSystemControl(HWND window, const Control& control) {
  ::SetWindowSubclass(window, SystemControlProc, 0, reinterpret_cast<DWORD_PTR>(&control));
}

// Gives the 1-based id that ContainerAccessible uses for the control within its parent's object.
// It returns 0, which is CHILDID_SELF, when the control has no parent or is not among the parent's
// accessible children.
LONG AccessibleChildId(const Control& control) {
  if (control.Parent() == nullptr) return 0;
  const std::vector<Control*> children = AccessibleChildren(*control.Parent());
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] == &control) return static_cast<LONG>(i + 1);
  }
  return 0;
}

}  // namespace brontel::ui::win32
