// The real message box and the gauge's immediate repaint, watched through Qt itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "base/exception.h"
#include "ui/application.h"
#include "ui/gauge.h"
#include "ui/message_dlg.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_peer.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

// What the box looked like when it came up.
struct Seen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString default_button;
  QStringList buttons;
  QWidget* parent = nullptr;
  Qt::WindowFlags flags;
  int width = 0;
  // The label holding the text: its width, and the least width it needs to show all of it.
  int label_width = 0;
  int label_least_width = 0;
};

// Waits (from the box's own event loop) for a modal message box, notes what it shows, and acts
// on it.
void WhenBoxShows(Seen& seen, std::function<void(QMessageBox&)> act) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, &seen, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    if (box->defaultButton() != nullptr) seen.default_button = box->defaultButton()->text();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    seen.parent = box->parentWidget();
    seen.flags = box->windowFlags();
    seen.width = box->width();
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
      seen.label_width = label->width();
      seen.label_least_width = label->minimumSizeHint().width();
    }
    act(*box);
  });
  poll->start(10);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() : app_(qt::CreateQtBackend()) { app_.SetTitle("Setup"); }
  Application app_;
};

TEST_F(MessageBoxTest, AWarningWithYesAndNo) {
  Seen seen;
  WhenBoxShows(seen, [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_EQ(MessageDlg("Setup is not complete.", MsgDlgType::kWarning, mbYes | mbNo),
            ModalResult::kYes);
  EXPECT_EQ(seen.title, "Warning");
  EXPECT_EQ(seen.text, "Setup is not complete.");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons.size(), 2);
  EXPECT_EQ(seen.default_button, QMessageBox().addButton(QMessageBox::Yes)->text());
}

TEST_F(MessageBoxTest, EnterEscapeAndTheFrame) {
  struct Case {
    std::function<void(QMessageBox&)> act;
    ModalResult answer;
  } const cases[] = {
      {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, ModalResult::kYes},
      {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, ModalResult::kNo},
      {[](QMessageBox& box) { box.close(); }, ModalResult::kCancel},
  };
  for (const Case& c : cases) {
    Seen seen;
    WhenBoxShows(seen, c.act);
    EXPECT_EQ(
        MessageDlg("Add a shortcut to the Start Menu?", MsgDlgType::kConfirmation, mbYes | mbNo),
        c.answer);
    EXPECT_EQ(seen.title, "Confirm");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
  }
}

TEST_F(MessageBoxTest, TheErrorBoxOfAnEscapedException) {
  Seen seen;
  WhenBoxShows(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  app_.Dispatch([] { throw EInOutError("Disk full"); });
  EXPECT_EQ(seen.title, "Setup");
  EXPECT_EQ(seen.text, "Disk full.");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons.size(), 1);
}

TEST_F(MessageBoxTest, APlainMessageHasNoIcon) {
  Seen seen;
  WhenBoxShows(seen, [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
  ShowMessage("Brontel Setup Complete.");
  EXPECT_EQ(seen.title, "Setup");
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
}

QWidget* WindowOf(Form& form) { return static_cast<qt::QtPeer*>(form.GetPeer())->Widget(); }

// A box opens above the window on top: the extraction dialog (a window that stays on top)
// while it is shown, else the main window. It can be closed but never minimised, and the window
// it belongs to stays where it was.
TEST_F(MessageBoxTest, ABoxBelongsToTheWindowOnTopAndCannotBeMinimised) {
  TestForm* main = nullptr;
  TestForm* dialog = nullptr;
  app_.CreateForm(main, "frmMain: TTestForm\n  ClientSize = 400, 300\n");
  app_.CreateForm(dialog,
                  "frmCopy: TTestForm\n"
                  "  ClientSize = 305, 149\n"
                  "  BorderStyle = None\n"
                  "  StayOnTop = true\n"
                  "  Position = ScreenCenter\n");
  main->Show();
  dialog->Show();
  app_.ProcessMessages();
  const QPoint dialog_at = WindowOf(*dialog)->pos();

  struct Case {
    const char* what;
    std::function<void()> show;
    Form* owner;
  } const cases[] = {
      {"a question while the dialog is up",
       [] { MessageDlg("Keep it?", MsgDlgType::kConfirmation, mbYes | mbNo); }, dialog},
      {"an error while the dialog is up",
       [this] { app_.Dispatch([] { throw EInOutError("Disk full"); }); }, dialog},
      {"a question once the dialog is hidden",
       [&] {
         dialog->Hide();
         MessageDlg("Add a shortcut?", MsgDlgType::kConfirmation, mbYes | mbNo);
       },
       main},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seen seen;
    WhenBoxShows(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    c.show();
    EXPECT_EQ(seen.parent, WindowOf(*c.owner));
    EXPECT_TRUE(seen.flags & Qt::CustomizeWindowHint);  // only the buttons asked for
    EXPECT_TRUE(seen.flags & Qt::WindowTitleHint);
    EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(bool(seen.flags & Qt::WindowStaysOnTopHint), c.owner->StayOnTop());
  }
  EXPECT_EQ(WindowOf(*dialog)->pos(), dialog_at);
}

// A long text wraps at its blanks, and a long path without blanks after its backslashes, so the
// box never grows past a readable width nor cuts its text off.
TEST_F(MessageBoxTest, LongTextsWrap) {
  std::string path = "C:";
  for (int i = 0; i < 24; ++i) path += "\\Subfolder" + std::to_string(i);
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  const int screen_width = QGuiApplication::primaryScreen()->availableGeometry().width();
  for (const std::string& text :
       {"The directory " + path + " does not exist. Create it?", path,
        "Cannot open file " + path + "\\Brontel.hlp: Permission denied", words}) {
    SCOPED_TRACE(text);
    Seen seen;
    WhenBoxShows(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    MessageDlg(text, MsgDlgType::kError, mbOK);
    EXPECT_LE(seen.label_least_width, seen.label_width);
    EXPECT_LE(seen.width, screen_width);
    QString shown = seen.text;
    shown.remove(QChar(0x200B));  // the break chances are not part of the text
    EXPECT_EQ(shown.toStdString(), text);
  }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(MessageBoxTest, TheGaugeRepaintsAtOnceWhenItsPercentageChanges) {
  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  ClientSize = 300, 60\n"
                  "Gauge1: Gauge in frmTest\n"
                  "  Bounds = 20, 20, 261, 29\n"
                  "  Font.Style = Bold\n");
  form->Show();
  app_.ProcessMessages();
  auto& gauge = form->Get<Gauge>("Gauge1");
  PaintCounter counter;
  static_cast<qt::QtPeer*>(gauge.GetPeer())->Widget()->installEventFilter(&counter);

  gauge.SetProgress(8);
  EXPECT_EQ(counter.paints, 1);  // before any message ran
  gauge.SetProgress(8);
  EXPECT_EQ(counter.paints, 1);
  gauge.SetProgress(500);
  EXPECT_EQ(counter.paints, 2);
  gauge.SetProgress(101);  // held at 100 again: no change
  EXPECT_EQ(counter.paints, 2);
}

}  // namespace
}  // namespace brontel::ui
