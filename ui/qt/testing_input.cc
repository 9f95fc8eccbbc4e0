// Test input and the test backend on Qt.
#include "ui/testing/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include "ui/qt/conversions.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_peer.h"
#include "ui/testing/test_backend.h"

namespace brontel::ui::testing {

using qt::QtPeer;
using qt::ToQt;

namespace {
// Null when the control has no peer; each caller then does nothing.
QWidget* WidgetOf(const Control& control) {
  auto* peer = static_cast<QtPeer*>(control.GetPeer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

// Any key not listed maps to Qt::Key_unknown.
Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::kEnter:
      return Qt::Key_Return;
    case Key::kEscape:
      return Qt::Key_Escape;
    case Key::kTab:
      return Qt::Key_Tab;
    case Key::kSpace:
      return Qt::Key_Space;
  }
  return Qt::Key_unknown;
}
}  // namespace

std::unique_ptr<Backend> CreateTestBackend() { return qt::CreateQtBackend(); }

// Shows a hidden form first, then waits up to 2000 ms for the window to become active. Returns
// false when the form has no widget or the window never becomes active.
bool ActivateWindow(Form& form) {
  if (!form.Visible()) form.Show();
  QWidget* window = WidgetOf(form);
  if (window == nullptr) return false;
  window->activateWindow();
  return QTest::qWaitForWindowActive(window, 2000);
}

void Click(Control& control) {
  if (QWidget* widget = WidgetOf(control)) QTest::mouseClick(widget, Qt::LeftButton);
}

// The key goes to the widget that has focus in the form's window, or else to the window itself.
void PressKey(Form& form, Key key) {
  QWidget* window = WidgetOf(form);
  if (window == nullptr) return;
  QWidget* target = window->focusWidget();
  QTest::keyClick(target != nullptr ? target : window, QtKey(key));
}

// Acts only when the active modal widget is a visible QMessageBox; otherwise the key is dropped.
void PressKeyOnMessageBox(Key key) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  QWidget* target = box->focusWidget();
  QTest::keyClick(target != nullptr ? target : box, QtKey(key));
}

void TypeText(Edit& edit, const std::string& text) {
  QWidget* widget = WidgetOf(edit);
  if (widget == nullptr) return;
  widget->setFocus();
  const QString typed = ToQt(text);
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar c = typed[i];
    // Printable ASCII (0x20 to 0x7E) is typed as a key click. For example, 'a' (0x61) is clicked,
    // while 'é' (0xE9) goes as a text event below.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClick(widget, c.toLatin1());
      continue;
    }
    // A character no key of the test keyboard carries arrives as an input method would send it:
    // a key event with the text (a surrogate pair as one text).
    QString one(c);
    // A high surrogate takes the next code unit with it, and i steps past the pair. A high
    // surrogate that ends the string is sent alone.
    if (c.isHighSurrogate() && i + 1 < typed.size()) one += typed[++i];
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, one, Qt::NoModifier);
  }
}

void CloseWindow(Form& form) {
  if (QWidget* window = WidgetOf(form)) window->close();
}

// setCurrentIndex emits only currentIndexChanged, because Qt raises activated only for a user's
// pick, so activated is emitted by hand. No bounds check is made on `index`.
void ChooseDrive(DriveComboBox& box, int index) {
  auto* combo = qobject_cast<QComboBox*>(WidgetOf(box));
  if (combo == nullptr) return;
  // What the drop-down list does when a line is picked: the box shows it, then tells.
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void DoubleClickItem(DirectoryListBox& list, int index) {
  auto* widget = qobject_cast<QListWidget*>(WidgetOf(list));
  // An index outside the list does nothing.
  if (widget == nullptr || index < 0 || index >= widget->count()) return;
  QListWidgetItem* item = widget->item(index);
  // Scrolled into view so that the centre of its rectangle lies in the viewport, which receives
  // the mouse events of an item view.
  widget->scrollToItem(item);
  QPoint at = widget->visualItemRect(item).center();
  // The window system's order for a double-click: press, release, double-click, release.
  QWidget* viewport = widget->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

// `x` and `y` are in the window's own coordinates. Alpha is dropped, and 0 comes back when the
// form has no widget.
std::uint32_t GrabPixel(Form& form, int x, int y) {
  QWidget* window = WidgetOf(form);
  if (window == nullptr) return 0;
  QImage image = window->grab().toImage();
  return image.pixel(x, y) & 0xFFFFFF;
}

// False when the form has no widget or the PNG cannot be written.
bool SaveGrab(Form& form, const std::string& path) {
  QWidget* window = WidgetOf(form);
  return window != nullptr && window->grab().save(ToQt(path), "PNG");
}

}  // namespace brontel::ui::testing
