// The real message box and the gauge's immediate repaint, watched through Qt itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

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
  QMessageBox::StandardButtons standard_buttons;
  QWidget* parent = nullptr;
  Qt::WindowFlags flags;
  int width = 0;
  // The label holding the text: its width, and the least width it needs to show all of it.
  int label_width = 0;
  int label_least_width = 0;
};

// How long a box may take to come up and go again once acted on: far more than it ever needs,
// so only a box that never comes, or never goes, runs into it.
constexpr int kBoxDeadlineMs = 60000;

// Waits (from the box's own event loop) for a modal message box, notes what it shows in `seen`,
// and acts on it. One box per watch, which must outlive the call that shows the box. A box that
// has not come up, or is still up, when the deadline passes fails the test, and the modal window
// or event loop that holds the test is ended, so that the test goes on instead of hanging.
class BoxWatch {
 public:
  BoxWatch(Seen& seen, std::function<void(QMessageBox&)> act) : seen_(seen), act_(act) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    waited_.start();
    poll_.start(10);
  }
  ~BoxWatch() {
    if (!acted_ && !timed_out_) ADD_FAILURE() << "no message box came up";
  }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

 private:
  void Poll() {
    if (waited_.elapsed() > kBoxDeadlineMs) {
      poll_.stop();
      timed_out_ = true;
      ADD_FAILURE() << (acted_ ? "the message box was still up" : "no message box came up")
                    << " after " << kBoxDeadlineMs / 1000 << " s";
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
      } else {
        QCoreApplication::exit(1);  // leaves every event loop running
      }
      return;
    }
    if (acted_) return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    acted_ = true;
    seen_.title = box->windowTitle();
    seen_.text = box->text();
    seen_.icon = box->icon();
    if (box->defaultButton() != nullptr) seen_.default_button = box->defaultButton()->text();
    for (QAbstractButton* button : box->buttons()) seen_.buttons << button->text();
    seen_.standard_buttons = box->standardButtons();
    seen_.parent = box->parentWidget();
    seen_.flags = box->windowFlags();
    seen_.width = box->width();
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
      seen_.label_width = label->width();
      seen_.label_least_width = label->minimumSizeHint().width();
    }
    act_(*box);
  }

  Seen& seen_;
  std::function<void(QMessageBox&)> act_;
  QTimer poll_;
  QElapsedTimer waited_;
  bool acted_ = false;
  bool timed_out_ = false;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() : app_(qt::CreateQtBackend()) { app_.SetTitle("Setup"); }
  Application app_;
};

TEST_F(MessageBoxTest, AWarningWithYesAndNo) {
  Seen seen;
  BoxWatch watch(seen, [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_EQ(MessageDlg("Setup is not complete.", MsgDlgType::kWarning, mbYes | mbNo),
            ModalResult::kYes);
  EXPECT_EQ(seen.title, "Warning");
  EXPECT_EQ(seen.text, "Setup is not complete.");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons.size(), 2);
  EXPECT_EQ(seen.default_button, QMessageBox().addButton(QMessageBox::Yes)->text());
}

// The box has exactly the buttons asked for, and each gives its own answer.
TEST_F(MessageBoxTest, EachButtonOfTheBoxGivesItsAnswer) {
  struct Press {
    QMessageBox::StandardButton button;
    ModalResult answer;
  };
  struct Case {
    MsgDlgButtons buttons;
    QMessageBox::StandardButtons shown;
    std::vector<Press> presses;
  } const cases[] = {
      {mbYes | mbNo,
       QMessageBox::Yes | QMessageBox::No,
       {{QMessageBox::Yes, ModalResult::kYes}, {QMessageBox::No, ModalResult::kNo}}},
      {mbOK, QMessageBox::Ok, {{QMessageBox::Ok, ModalResult::kOk}}},
      {mbOK | mbCancel,
       QMessageBox::Ok | QMessageBox::Cancel,
       {{QMessageBox::Ok, ModalResult::kOk}, {QMessageBox::Cancel, ModalResult::kCancel}}},
      {mbAbort | mbRetry | mbIgnore,
       QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
       {{QMessageBox::Abort, ModalResult::kAbort},
        {QMessageBox::Retry, ModalResult::kRetry},
        {QMessageBox::Ignore, ModalResult::kIgnore}}},
  };
  for (const Case& c : cases) {
    for (const Press& press : c.presses) {
      SCOPED_TRACE(static_cast<int>(press.answer));
      Seen seen;
      BoxWatch watch(seen, [&press](QMessageBox& box) {
        if (QAbstractButton* button = box.button(press.button)) {
          button->click();
        } else {
          box.close();
        }
      });
      EXPECT_EQ(MessageDlg("Go on?", MsgDlgType::kConfirmation, c.buttons), press.answer);
      EXPECT_EQ(seen.standard_buttons, c.shown);
    }
  }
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
    BoxWatch watch(seen, c.act);
    EXPECT_EQ(
        MessageDlg("Add a shortcut to the Start Menu?", MsgDlgType::kConfirmation, mbYes | mbNo),
        c.answer);
    EXPECT_EQ(seen.title, "Confirm");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
  }
}

TEST_F(MessageBoxTest, TheErrorBoxOfAnEscapedException) {
  Seen seen;
  BoxWatch watch(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  app_.Dispatch([] { throw EInOutError("Disk full"); });
  EXPECT_EQ(seen.title, "Setup");
  EXPECT_EQ(seen.text, "Disk full.");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons.size(), 1);
}

TEST_F(MessageBoxTest, APlainMessageHasNoIcon) {
  Seen seen;
  BoxWatch watch(seen, [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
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
    BoxWatch watch(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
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
    BoxWatch watch(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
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
