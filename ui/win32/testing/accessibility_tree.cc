// The accessibility tree as a screen reader reads it on Windows: the window's object from
// WM_GETOBJECT (AccessibleObjectFromWindow), then each child through IAccessible.
#include <windows.h>

#include <oleacc.h>

#include <stdexcept>

#include "ui/accessibility.h"
#include "ui/testing/accessibility_tree.h"
#include "ui/win32/accessible.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::testing {

namespace {

using win32::Oleacc;

// A counted reference released when it goes.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p) : p_(p) {}
  ~Ref() {
    if (p_ != nullptr) p_->Release();
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // Hands the slot to a call that fills it. It is used only on an empty Ref, since a pointer
  // already held would be overwritten without being released.
  T** out() { return &p_; }

 private:
  T* p_ = nullptr;
};

// Builds an I4 VARIANT that names a child by its id, with CHILDID_SELF for the object itself, in
// the form IAccessible methods take it.
VARIANT Child(LONG id) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Takes ownership of the string and frees it. The length comes from SysStringLen, so text after an
// embedded null is kept, and a null string gives an empty one.
std::string Take(BSTR text) {
  if (text == nullptr) return {};
  std::string out = win32::Narrow(std::wstring(text, ::SysStringLen(text)));
  ::SysFreeString(text);
  return out;
}

// Translates an MSAA role into the model's role name, so rows compare with what the model reports.
// A client area reads "client", and any other unknown role reads "role" followed by its number.
std::string RoleWords(LONG msaa_role) {
  static const std::pair<LONG, AccessibleRole> kRoles[] = {
      {ROLE_SYSTEM_WINDOW, AccessibleRole::kWindow},
      {ROLE_SYSTEM_DIALOG, AccessibleRole::kDialog},
      {ROLE_SYSTEM_PANE, AccessibleRole::kPane},
      {ROLE_SYSTEM_STATICTEXT, AccessibleRole::kStaticText},
      {ROLE_SYSTEM_GRAPHIC, AccessibleRole::kGraphic},
      {ROLE_SYSTEM_PROGRESSBAR, AccessibleRole::kProgressBar},
      {ROLE_SYSTEM_PUSHBUTTON, AccessibleRole::kPushButton},
      {ROLE_SYSTEM_TEXT, AccessibleRole::kText},
      {ROLE_SYSTEM_LIST, AccessibleRole::kList},
      {ROLE_SYSTEM_COMBOBOX, AccessibleRole::kComboBox},
  };
  for (const auto& [known, role] : kRoles) {
    if (known == msaa_role) return std::string(RoleName(role));
  }
  if (msaa_role == ROLE_SYSTEM_CLIENT) return "client";
  return "role " + std::to_string(msaa_role);
}

AccessibleRow RowOf(IAccessible* object, LONG id, int depth) {
  AccessibleRow row;
  row.depth = depth;
  BSTR text = nullptr;
  if (object->get_accName(Child(id), &text) == S_OK) row.name = Take(text);
  // Take has already freed the name, so the slot is cleared before the value call, and a call that
  // fails to fill it leaves nothing to free twice.
  text = nullptr;
  if (object->get_accValue(Child(id), &text) == S_OK) row.value = Take(text);
  VARIANT role;
  ::VariantInit(&role);
  // A role given as a string is left out, and VariantClear releases whatever the call put in.
  if (object->get_accRole(Child(id), &role) == S_OK && role.vt == VT_I4) {
    row.role = RoleWords(role.lVal);
  }
  ::VariantClear(&role);
  return row;
}

// The object of `window`'s client area (or of the object `object_id` names), as a reader gets it.
IAccessible* ObjectOf(HWND window, LONG object_id = OBJID_CLIENT) {
  // The caller owns the returned reference. The result is null when the function is not loaded or
  // the call fails.
  IAccessible* object = nullptr;
  if (Oleacc().accessible_object_from_window == nullptr ||
      FAILED(Oleacc().accessible_object_from_window(window, static_cast<DWORD>(object_id),
                                                    IID_IAccessible,
                                                    reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

HWND WindowOf(IAccessible* object) {
  // Stays null when the function is not loaded or does not set it.
  HWND window = nullptr;
  if (Oleacc().window_from_accessible_object != nullptr) {
    Oleacc().window_from_accessible_object(object, &window);
  }
  return window;
}

// `object` is `container`'s; its children are looked at through it alone. The control column
// names the control of the window an object belongs to, or for an element of the container the
// control at that place among the children a reader finds.
void Walk(IAccessible* object, const Control& container, int depth,
          std::vector<AccessibleRow>& rows) {
  AccessibleRow self = RowOf(object, CHILDID_SELF, depth);
  self.control = container.Name();
  rows.push_back(self);
  LONG count = 0;
  if (object->get_accChildCount(&count) != S_OK) return;
  const std::vector<Control*> model = AccessibleChildren(container);
  for (LONG id = 1; id <= count; ++id) {
    // Children are numbered from 1, and each one takes as its control name the model's child at
    // the same place, or "?" past the end of the model's list. With 3 children read and 2 in the
    // model, the third row shows "?".
    const std::string place = static_cast<std::size_t>(id) <= model.size()
                                  ? model[static_cast<std::size_t>(id - 1)]->Name()
                                  : "?";
    Ref<IDispatch> dispatch;
    // An element without an object of its own is read through its parent by its id, one level
    // deeper.
    if (object->get_accChild(Child(id), dispatch.out()) != S_OK || dispatch.get() == nullptr) {
      AccessibleRow row = RowOf(object, id, depth + 1);
      row.control = place;
      rows.push_back(row);
      continue;
    }
    Ref<IAccessible> child;
    if (FAILED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(child.out())))) {
      // A child that has no IAccessible still gets a row, so every child the reader counts shows
      // up.
      rows.push_back({depth + 1, place, "no IAccessible", "", "", true});
      continue;
    }
    win32::WindowedPeer* peer = win32::WindowedPeer::FromWindow(WindowOf(child.get()));
    // A child window of one of our controls that holds controls is walked in turn, with that
    // control as the model. Any other child becomes a single row, named by its peer's control or
    // else by its place.
    if (peer != nullptr && peer->GetControl().AcceptsControls()) {
      Walk(child.get(), peer->GetControl(), depth + 1, rows);
      continue;
    }
    AccessibleRow row = RowOf(child.get(), CHILDID_SELF, depth + 1);
    row.control = peer != nullptr ? peer->GetControl().Name() : place;
    row.system_object = true;
    rows.push_back(row);
  }
}

// Stops the enumeration at the first visible window of the box's class and stores that window in
// `found`.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t name[64];
  if (::IsWindowVisible(window) && ::GetClassNameW(window, name, 64) != 0 &&
      std::wstring_view(name) == win32::kMessageBoxClass) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// One recorder at a time: the hook callback reaches it only through these two, and the destructor
// clears both.
AccessibleEventRecorder* recorder = nullptr;
HWINEVENTHOOK hook = nullptr;

// The control an event names: an element of a container's object, or a window's own control.
std::string ControlName(HWND window, LONG child) {
  win32::WindowedPeer* peer = win32::WindowedPeer::FromWindow(window);
  if (peer == nullptr) return {};
  const Control& control = peer->GetControl();
  // A list names its focused item by its child id: the event is still the list's.
  if (child == CHILDID_SELF || !control.AcceptsControls()) return control.Name();
  const std::vector<Control*> children = AccessibleChildren(control);
  if (child < 1 || child > static_cast<LONG>(children.size())) return "?";
  return children[static_cast<std::size_t>(child - 1)]->Name();
}

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                     DWORD) {
  if (recorder == nullptr) return;
  switch (event) {
    case EVENT_OBJECT_NAMECHANGE:
      // Name and value changes count only for a client area, so those from the window's other
      // objects are not recorded. Focus changes and dialog start and end are recorded from any
      // source.
      if (object == OBJID_CLIENT) recorder->Add("name " + ControlName(window, child));
      break;
    case EVENT_OBJECT_VALUECHANGE:
      if (object == OBJID_CLIENT) recorder->Add("value " + ControlName(window, child));
      break;
    case EVENT_OBJECT_FOCUS:
      recorder->Add("focus " + ControlName(window, child));
      break;
    case EVENT_SYSTEM_DIALOGSTART:
      recorder->Add("dialog start");
      break;
    case EVENT_SYSTEM_DIALOGEND:
      recorder->Add("dialog end");
      break;
    default:
      break;
  }
}

}  // namespace

// In context, with the test program as the hook's module: each event is recorded inside the
// call that raises it, so no event is still on its way when a test reads them.
AccessibleEventRecorder::AccessibleEventRecorder() {
  recorder = this;
  hook = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, ::GetModuleHandleW(nullptr), Record,
                           ::GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
}

bool AccessibleEventRecorder::HearsFocus() { return true; }

AccessibleEventRecorder::~AccessibleEventRecorder() {
  if (hook != nullptr) ::UnhookWinEvent(hook);
  hook = nullptr;
  recorder = nullptr;
}

// Throws when the form has no window of its own or no accessible object; otherwise the walk starts
// at the client area's object.
std::vector<AccessibleRow> ReadAccessibleTree(const Form& form) {
  auto* peer = PeerOf<win32::WindowedPeer>(&form);
  Ref<IAccessible> root(peer == nullptr ? nullptr : ObjectOf(peer->Window()));
  if (root.get() == nullptr) throw std::runtime_error("the window has no accessible object");
  std::vector<AccessibleRow> rows;
  Walk(root.get(), form, 0, rows);
  return rows;
}

std::string ReadWindowName(const Form& form) {
  auto* peer = PeerOf<win32::WindowedPeer>(&form);
  // Reads the window's own object rather than its client area's, for the name a reader gives the
  // window.
  Ref<IAccessible> object(peer == nullptr ? nullptr : ObjectOf(peer->Window(), OBJID_WINDOW));
  if (object.get() == nullptr) throw std::runtime_error("the window has no accessible object");
  return RowOf(object.get(), CHILDID_SELF, 0).name;
}

std::vector<AccessibleRow> ReadMessageBoxTree() {
  // Looks for a visible box on this thread, and the result is empty when there is none.
  HWND box = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return {};
  Ref<IAccessible> root(ObjectOf(box));
  if (root.get() == nullptr) throw std::runtime_error("the box has no accessible object");
  // Reads one level only: the box's row at depth 0 and each child at depth 1, with no control
  // names. Unlike in Walk, a child that has no IAccessible is skipped.
  std::vector<AccessibleRow> rows{RowOf(root.get(), CHILDID_SELF, 0)};
  LONG count = 0;
  if (root->get_accChildCount(&count) != S_OK) return rows;
  for (LONG id = 1; id <= count; ++id) {
    Ref<IDispatch> dispatch;
    if (root->get_accChild(Child(id), dispatch.out()) != S_OK || dispatch.get() == nullptr) {
      rows.push_back(RowOf(root.get(), id, 1));
      continue;
    }
    Ref<IAccessible> child;
    if (FAILED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(child.out())))) {
      continue;
    }
    AccessibleRow row = RowOf(child.get(), CHILDID_SELF, 1);
    row.system_object = true;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace brontel::ui::testing
