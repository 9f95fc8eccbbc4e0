// What a screen reader finds in a window, read through the toolkit's accessibility interface
// (QAccessible on Qt; WM_GETOBJECT and IAccessible on Win32), for tests and for dumps.
#pragma once

#include <string>
#include <vector>

#include "ui/form.h"

namespace brontel::ui::testing {

struct AccessibleRow {
  int depth = 0;        // 0 for the window itself
  std::string control;  // the control's name in its form; empty for a part of a box
  std::string role;     // ui::RoleName's words; what the toolkit reports otherwise
  std::string name;
  std::string value;
  // The system's own object of a windowed control (Win32), whose role the system decides: Wine
  // reports every one as "client".
  bool system_object = false;

  bool operator==(const AccessibleRow&) const = default;
};

// The window of `form` and everything below it, depth first, in the order the interface gives
// its children. Raises std::runtime_error when the window has no accessible object.
std::vector<AccessibleRow> ReadAccessibleTree(const Form& form);

// The name a reader announces when the window of `form` comes up: its window object's on Win32
// (OBJID_WINDOW, which the system names by the title unless the window answers for itself), its
// interface's on Qt. Raises std::runtime_error when the window has no accessible object.
std::string ReadWindowName(const Form& form);

// The message box on the screen (a dialog of this process), read the same way; empty when no
// box is showing.
std::vector<AccessibleRow> ReadMessageBoxTree();

// Records what this process tells screen readers while it lives (one recorder at a time): a
// control's "name NAME", "value NAME" or "focus NAME" (NAME the control's), "dialog start" and
// "dialog end" for a message box. Events arrive as the toolkit delivers them: run the messages
// before reading.
class AccessibleEventRecorder {
 public:
  AccessibleEventRecorder();
  ~AccessibleEventRecorder();
  AccessibleEventRecorder(const AccessibleEventRecorder&) = delete;
  AccessibleEventRecorder& operator=(const AccessibleEventRecorder&) = delete;

  // Whether "focus" events are heard: the toolkit announces the focus moves itself (the
  // system's events on Win32), and Qt's offscreen platform hands its events to no assistive
  // tool, so there none is heard and a test can check only that the focus got where it should.
  static bool HearsFocus();

  const std::vector<std::string>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  // For the backend's hook.
  void Add(std::string event) { events_.push_back(std::move(event)); }

 private:
  std::vector<std::string> events_;
};

// One line a row, indented by depth: control, role, "name", value.
std::string DumpAccessibleTree(const std::vector<AccessibleRow>& rows);

// Whether a reader finds in `read` what `expected` says: the same place, control, role, name and
// value, except that a system object may report the role "client" (Wine's for every system
// control); its value still counts.
bool ReadsAs(const AccessibleRow& read, const AccessibleRow& expected);

// A GoogleTest failure, with both dumps, unless each row of `actual` ReadsAs the row of
// `expected` at its place, and there are as many. With BRONTEL_DUMP_ACCESSIBILITY set (not
// empty) it also prints the dump of `actual`.
void ExpectAccessibleTree(const std::vector<AccessibleRow>& actual,
                          const std::vector<AccessibleRow>& expected);

}  // namespace brontel::ui::testing
