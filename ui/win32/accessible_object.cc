/*
 * Shared plumbing for the backend's accessible objects: text answers become BSTRs, the system's
 * standard object of a window is fetched through the lazily loaded oleacc functions, and reference
 * counting keeps an object handed out by AnswerGetObject alive while its clients hold it.
 */
#include "ui/win32/accessible_object.h"

#include "ui/win32/accessible.h"
#include "ui/win32/gdi.h"

namespace brontel::ui::win32 {

HRESULT AccessibleText(const std::string& text, BSTR* out) {
  // Clears *out before any other answer, so on S_FALSE or E_OUTOFMEMORY the caller holds null
  // rather than stale memory.
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  const std::wstring wide = Wide(text);
  *out = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

IAccessible* StandardObject(HWND window, LONG object_id) {
  const OleaccApi& api = Oleacc();
  // Both functions are required, because an object built on this one is later answered through
  // lresult_from_object.
  if (api.lresult_from_object == nullptr || api.create_std_accessible_object == nullptr) {
    return nullptr;
  }
  IAccessible* standard = nullptr;
  if (FAILED(api.create_std_accessible_object(window, object_id, IID_IAccessible,
                                              reinterpret_cast<void**>(&standard)))) {
    return nullptr;
  }
  return standard;
}

LRESULT AnswerGetObject(AccessibleBase* object, WPARAM w) {
  const LRESULT result = Oleacc().lresult_from_object(IID_IAccessible, w, object);
  // The client got its own reference from LresultFromObject; this drops the maker's.
  object->Release();
  return result;
}

HRESULT STDMETHODCALLTYPE AccessibleBase::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, IID_IAccessible)) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AccessibleBase::Release() {
  const ULONG left = --references_;
  // Returns the local count, because the member is gone once the object deletes itself.
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE AccessibleBase::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

}  // namespace brontel::ui::win32
