#include "ui/qt/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include "ui/form.h"
#include "ui/qt/conversions.h"
#include "ui/qt/qt_peer.h"

namespace brontel::ui::qt {

namespace {

class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool ClosedByFrame() const { return closed_by_frame_; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    closed_by_frame_ = true;
    QMessageBox::closeEvent(event);
  }

 private:
  bool closed_by_frame_ = false;
};

struct ButtonKind {
  MsgDlgButtons flag;
  QMessageBox::StandardButton standard;
  ModalResult result;
};

constexpr ButtonKind kButtons[] = {
    {mbYes, QMessageBox::Yes, ModalResult::kYes},
    {mbNo, QMessageBox::No, ModalResult::kNo},
    {mbOK, QMessageBox::Ok, ModalResult::kOk},
    {mbCancel, QMessageBox::Cancel, ModalResult::kCancel},
    {mbAbort, QMessageBox::Abort, ModalResult::kAbort},
    {mbRetry, QMessageBox::Retry, ModalResult::kRetry},
    {mbIgnore, QMessageBox::Ignore, ModalResult::kIgnore},
};

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kExclamation:
      return QMessageBox::Warning;
    case MsgIcon::kStop:
      return QMessageBox::Critical;
    case MsgIcon::kInformation:
      return QMessageBox::Information;
    case MsgIcon::kQuestion:
      return QMessageBox::Question;
    case MsgIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// The window of the form the box belongs to, else the active window.
QWidget* OwnerWindow(const MessageBoxRequest& request) {
  if (request.owner != nullptr) {
    if (auto* peer = static_cast<QtPeer*>(request.owner->GetPeer())) {
      if (QWidget* window = peer->Widget()) return window;
    }
  }
  return QApplication::activeWindow();
}

}  // namespace

QString WrappableText(const std::string& text) {
  // A zero-width space after each "\" lets a long path without blanks break there.
  QString wrappable;
  for (const QChar c : ToQt(text)) {
    wrappable += c;
    if (c == u'\\') wrappable += QChar(0x200B);
  }
  return wrappable;
}

ModalResult RunMessageBox(const MessageBoxRequest& request) {
  // A child of its owner's window, so the window system keeps it above that window (also one
  // that stays on top); a title and a close box, but nothing to minimise or maximise it with,
  // since a box out of sight would leave its application waiting for an answer nobody can give.
  QWidget* owner = OwnerWindow(request);
  Box box(owner);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (owner != nullptr && (owner->windowFlags() & Qt::WindowStaysOnTopHint)) {
    flags |= Qt::WindowStaysOnTopHint;
  }
  // Setting the modality gives a message box its default flags again, so it comes first.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlags(flags);
  box.setWindowTitle(ToQt(request.title));
  box.setTextFormat(Qt::PlainText);
  box.setText(WrappableText(request.text));
  box.setIcon(IconOf(request.icon));
  for (const ButtonKind& kind : kButtons) {
    if (!(request.buttons & kind.flag)) continue;
    QPushButton* button = box.addButton(kind.standard);
    if (kind.result == request.default_button) box.setDefaultButton(button);
    if (kind.result == request.cancel_button) box.setEscapeButton(button);
  }
  box.exec();
  if (box.ClosedByFrame()) return ModalResult::kCancel;
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) return ModalResult::kCancel;
  QMessageBox::StandardButton standard = box.standardButton(clicked);
  for (const ButtonKind& kind : kButtons) {
    if (kind.standard == standard) return kind.result;
  }
  return ModalResult::kCancel;
}

}  // namespace brontel::ui::qt
