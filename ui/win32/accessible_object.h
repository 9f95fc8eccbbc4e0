// What every accessible object of the Win32 backend is made of: counted references without type
// information, and the system's object of a window with the few answers this backend changes
// (everything else forwarded to the system's).
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <atomic>
#include <optional>
#include <string>

namespace brontel::ui::win32 {

// A BSTR for `text` in `out` (the caller frees it); S_FALSE and no string for an empty text, as
// IAccessible asks; E_INVALIDARG for a null `out`, E_OUTOFMEMORY when no string could be made.
HRESULT AccessibleText(const std::string& text, BSTR* out);

// The system's object of `window` (OBJID_CLIENT: its client area), with a reference the caller
// owns; null when oleacc.dll or its functions are missing or the system made none.
IAccessible* StandardObject(HWND window, LONG object_id = OBJID_CLIENT);

// The parts of IUnknown and IDispatch every object here shares: counted references (a new object
// holds one, for its maker), no type information (clients call IAccessible's methods directly),
// and names and values that cannot be set.
class AccessibleBase : public IAccessible {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  virtual ~AccessibleBase() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// The system's object of a window under another name (a label's, a form's, a box's title; none:
// the system's); everything else is the system's. Kinds of object that answer more for
// themselves derive from it.
class ForwardingAccessible : public AccessibleBase {
 public:
  // Takes `standard`'s reference (the system's object of `window`).
  ForwardingAccessible(HWND window, IAccessible* standard, std::optional<std::string> name)
      : window_(window), standard_(standard), name_(std::move(name)) {}

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (name_ && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      return AccessibleText(*name_, out);
    }
    return standard_->get_accName(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    return standard_->get_accParent(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
    return standard_->get_accChildCount(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return standard_->get_accValue(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return standard_->get_accDescription(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return standard_->get_accRole(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return standard_->get_accState(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return standard_->get_accHelp(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return standard_->get_accKeyboardShortcut(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return standard_->get_accFocus(out);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    return standard_->get_accSelection(out);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return standard_->get_accDefaultAction(child, out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h,
                                        VARIANT child) override {
    return standard_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    return standard_->accNavigate(direction, start, out);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
    return standard_->accHitTest(x, y, out);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }

 protected:
  ~ForwardingAccessible() override { standard_->Release(); }

  // The window this object is of; it may be gone by the time a reader asks.
  HWND Window() const { return window_; }

 private:
  HWND window_;
  IAccessible* standard_;
  std::optional<std::string> name_;
};

// Hands `object` to the client that sent WM_GETOBJECT with `w`, and drops the reference the
// caller held (the client's own keeps it alive). oleacc.dll must be loaded (StandardObject gave
// an object).
LRESULT AnswerGetObject(AccessibleBase* object, WPARAM w);

}  // namespace brontel::ui::win32
