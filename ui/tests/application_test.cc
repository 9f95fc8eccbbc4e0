/*
 * Tests the Application on the build's toolkit backend. The tests cover message boxes of each kind
 * with their titles, icons and buttons, exceptions thrown by posted tasks, termination, pending
 * tasks, the one-application rule, and the loop ending when the main form closes. A DialogRecorder
 * on the fixture's application records every box and answers each one with the next answer queued
 * through Answer.
 */
#include "ui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "base/exception.h"
#include "ui/exceptions.h"
#include "ui/message_dlg.h"
#include "ui/testing/dialog_recorder.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  // app_ is declared before boxes_, so it exists when boxes_ is built on it. Setup is the title
  // that ShowMessage and error boxes carry.
  ApplicationTest() : app_(testing::CreateTestBackend()), boxes_(app_) { app_.SetTitle("Setup"); }
  Application app_;
  testing::DialogRecorder boxes_;
};

// The answers of a box's buttons, in a table row.
template <typename... Answer>
std::vector<ModalResult> Answers(Answer... answers) {
  return {answers...};
}

// Each box is answered with each of its own buttons in turn, and MessageDlg gives back the one
// pressed.
TEST_F(ApplicationTest, EachKindHasItsTitleIconAndButtons) {
  struct Case {
    MsgDlgType kind;
    MsgDlgButtons buttons;
    const char* title;
    MsgIcon icon;
    ModalResult default_button;
    ModalResult cancel_button;
    std::vector<ModalResult> answers;  // one per button of the box
  } const cases[] = {
      {MsgDlgType::kWarning, mbYes | mbNo, "Warning", MsgIcon::kExclamation, ModalResult::kYes,
       ModalResult::kNo, Answers(ModalResult::kYes, ModalResult::kNo)},
      {MsgDlgType::kError, mbOK, "Error", MsgIcon::kStop, ModalResult::kOk, ModalResult::kOk,
       Answers(ModalResult::kOk)},
      {MsgDlgType::kInformation, mbYes | mbNo, "Information", MsgIcon::kInformation,
       ModalResult::kYes, ModalResult::kNo, Answers(ModalResult::kYes, ModalResult::kNo)},
      {MsgDlgType::kConfirmation, mbYes | mbNo, "Confirm", MsgIcon::kQuestion, ModalResult::kYes,
       ModalResult::kNo, Answers(ModalResult::kYes, ModalResult::kNo)},
      {MsgDlgType::kConfirmation, mbOK | mbCancel, "Confirm", MsgIcon::kQuestion, ModalResult::kOk,
       ModalResult::kCancel, Answers(ModalResult::kOk, ModalResult::kCancel)},
  };
  for (const Case& c : cases) {
    for (const ModalResult answer : c.answers) {
      SCOPED_TRACE(static_cast<int>(answer));
      // The answer is queued before the box opens, and the recorder uses it to answer the box
      // MessageDlg brings up.
      boxes_.Answer(answer);
      EXPECT_EQ(MessageDlg("Sure?", c.kind, c.buttons), answer) << c.title;
      // back() is the box just recorded, since each answer opens one more box.
      const MessageBoxRequest& box = boxes_.Boxes().back();
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.text, "Sure?");
      EXPECT_EQ(box.icon, c.icon) << c.title;
      EXPECT_EQ(box.buttons, c.buttons);
      EXPECT_EQ(box.default_button, c.default_button) << c.title;
      EXPECT_EQ(box.cancel_button, c.cancel_button) << c.title;
      EXPECT_FALSE(box.closed_by_termination);
    }
  }
  // Every queued answer was used, one per box.
  EXPECT_EQ(boxes_.Pending(), 0u);
}

TEST_F(ApplicationTest, ShowMessageIsTitledWithTheApplicationAndHasNoIcon) {
  ShowMessage("Brontel Setup Complete.");
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "Setup");
  EXPECT_EQ(boxes_.Boxes()[0].text, "Brontel Setup Complete.");
  EXPECT_EQ(boxes_.Boxes()[0].icon, MsgIcon::kNone);
  EXPECT_EQ(boxes_.Boxes()[0].buttons, mbOK);
}

TEST_F(ApplicationTest, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn) {
  std::vector<int> ran;
  app_.Post([&] {
    ran.push_back(1);
    throw EFOpenError("Cannot open file x");
  });
  app_.Post([&] {
    ran.push_back(2);
    throw std::runtime_error("not one of ours");
  });
  app_.Post([&] {
    ran.push_back(3);
    app_.Terminate();
  });
  app_.Run();
  // The loop ran all three tasks: a throwing task does not stop it, and Run returns once the third
  // task terminates.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  for (const MessageBoxRequest& box : boxes_.Boxes()) {
    EXPECT_EQ(box.title, "Setup");
    EXPECT_EQ(box.kind, MsgDlgType::kError);
    EXPECT_EQ(box.icon, MsgIcon::kStop);
    EXPECT_EQ(box.buttons, mbOK);
  }
  // Each message is shown with a full stop added, for the program's own exception type and for a
  // standard one alike.
  EXPECT_EQ(boxes_.Boxes()[0].text, "Cannot open file x.");
  EXPECT_EQ(boxes_.Boxes()[1].text, "not one of ours.");
}

TEST_F(ApplicationTest, OnceTerminatingEveryBoxClosesAtOnceWithCancel) {
  boxes_.Answer(ModalResult::kYes);
  app_.Terminate();
  EXPECT_TRUE(app_.Terminated());
  // After Terminate the box is still recorded, but it closes with kCancel and does not take the
  // queued Yes.
  EXPECT_EQ(MessageDlg("Add a shortcut?", MsgDlgType::kConfirmation, mbYes | mbNo),
            ModalResult::kCancel);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_TRUE(boxes_.Boxes()[0].closed_by_termination);
  EXPECT_EQ(boxes_.Pending(), 1u);  // the queued Yes was never used
}

TEST_F(ApplicationTest, ProcessMessagesRunsWhatIsPending) {
  bool ran = false;
  app_.Post([&] { ran = true; });
  EXPECT_FALSE(ran);
  app_.ProcessMessages();
  EXPECT_TRUE(ran);
}

TEST_F(ApplicationTest, OnlyOneApplicationAtATime) {
  EXPECT_EQ(Application::Current(), &app_);
  // The second construction throws, and Current still returns the first application.
  EXPECT_THROW(Application second(testing::CreateTestBackend()), EInvalidOperation);
  EXPECT_EQ(Application::Current(), &app_);
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsTheLoop) {
  int asked = 0;
  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  ClientSize = 200, 100\n"
                  "  OnCloseQuery = AskToClose\n",
                  [&](HandlerTable& handlers) {
                    handlers.Add<CloseQueryEvent>("AskToClose", [&](Component&, bool& can_close) {
                      // On the first request asked becomes 1, the comparison is false and the form
                      // stays open; on the second, asked is 2 and the form closes.
                      can_close = ++asked == 2;  // the first request is refused
                    });
                  });
  ASSERT_EQ(app_.MainForm(), form);
  app_.Post([&] { testing::CloseWindow(*form); });
  // Runs after the refused close and checks that the form is still shown and the loop still
  // running.
  app_.Post([&] {
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(app_.Terminated());
    testing::CloseWindow(*form);
  });
  app_.Run();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(form->Visible());
  // Closing the main form hid it and terminated the application, which is why Run returned.
  EXPECT_TRUE(app_.Terminated());
}

TEST(PostTest, TasksStillPendingWhenTheApplicationGoesAreDropped) {
  bool ran = false;
  {
    Application app(testing::CreateTestBackend());
    app.Post([&] { ran = true; });
  }
  Application next(testing::CreateTestBackend());
  // The new application's queue does not hold the first one's task, so ProcessMessages runs
  // nothing.
  next.ProcessMessages();
  EXPECT_FALSE(ran);
}

TEST(MessageDlgWithoutApplicationTest, Raises) {
  // With no Application alive, MessageDlg raises instead of showing a box.
  EXPECT_THROW(MessageDlg("x", MsgDlgType::kError, mbOK), EInvalidOperation);
}

}  // namespace
}  // namespace brontel::ui
