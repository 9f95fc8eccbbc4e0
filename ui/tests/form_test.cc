/*
 * Builds forms from layout text through Application::CreateForm on the test backend, then checks
 * them through the model's getters and through simulated keys, clicks and window activation. A
 * layout gives the form first, then each component with its class and its parent, with indented
 * settings beneath. Each OnX value in a layout is looked up by name in the handler table that the
 * last CreateForm argument fills. The fixture owns the application, titled "Setup", a recorder of
 * the message boxes it shows, and the log that Recording's handlers append to. The tests cover
 * loading and its errors, Enter and Escape across panels, focus and Tab order, closing, and client
 * alignment.
 */
#include "ui/form.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/exceptions.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/testing/dialog_recorder.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

namespace input = testing;

class FormTest : public ::testing::Test {
 protected:
  // app_ is declared before boxes_, so it is built before the recorder that takes it; the title
  // set here is the one that message boxes carry, as the creation-handler test checks.
  FormTest() : app_(testing::CreateTestBackend()), boxes_(app_) { app_.SetTitle("Setup"); }

  // Publishes handlers that record "<handler>:<sender>".
  std::function<void(HandlerTable&)> Recording(std::vector<std::string> names) {
    // names is copied into the closure so the table can call the handlers after Recording returns;
    // this is captured so each handler appends to the fixture's log.
    return [this, names](HandlerTable& handlers) {
      for (const std::string& name : names) {
        handlers.Add<NotifyEvent>(name, [this, name](Component& sender) {
          // For Recording({"Clicked"}) and a click on btnBGo, the entry is "Clicked:btnBGo".
          calls_.push_back(name + ":" + sender.Name());
        });
      }
    };
  }

  // Must stay declared before boxes_, which is built from it.
  Application app_;
  // Collects each message box the application shows, read back through Boxes() with its text and
  // title.
  testing::DialogRecorder boxes_;
  // Log that Recording's handlers append to; tests compare it whole and clear it between phases.
  std::vector<std::string> calls_;
};

TEST_F(FormTest, LoadMakesTheComponentsTheLayoutNames) {
  TestForm* form = nullptr;
  bool reference_set_in_create = false;
  std::size_t components_in_create = 0;
  // Handlers are resolved by name while loading, so the table the lambda fills must hold every OnX
  // value the layout uses.
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  Caption = \"Test\"\n"
                  "  Bounds = 10, 20, 300, 200\n"
                  "  Font.Name = \"Times New Roman\"\n"
                  "  Font.Height = 20\n"
                  "  OnCreate = Created\n"
                  "Panel1: Panel in frmTest\n"
                  "  Bounds = 5, 6, 100, 50\n"
                  "  BevelInner = Lowered\n"
                  "  Visible = false\n"
                  "lblInside: Label in Panel1\n"
                  "  Bounds = 1, 2\n"
                  "  Caption = \"inside\"\n"
                  "btnGo: Button in frmTest\n"
                  "  Bounds = 8, 100, 90, 28\n"
                  "  Font.Height = 13\n"
                  "  OnClick = Go\n",
                  [&](HandlerTable& handlers) {
                    handlers.Add<NotifyEvent>("Created", [&](Component& sender) {
                      // OnCreate already sees the caller's pointer set, and set to the form that
                      // sends the event.
                      reference_set_in_create = form == &sender;
                      components_in_create = form->Components().size();
                    });
                    handlers.Add<NotifyEvent>("Go", [&](Component&) { calls_.push_back("Go"); });
                  });
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(app_.MainForm(), form);
  EXPECT_TRUE(reference_set_in_create);
  // Three: Panel1, lblInside and btnGo all exist by the time OnCreate runs.
  EXPECT_EQ(components_in_create, 3u);
  EXPECT_EQ(form->Name(), "frmTest");
  EXPECT_EQ(form->Caption(), "Test");
  EXPECT_EQ(form->Width(), 300);
  // CreateForm leaves the form hidden until Show is called.
  EXPECT_FALSE(form->Visible());

  auto& panel = form->Get<Panel>("panel1");  // names match without regard to case
  EXPECT_EQ(panel.Parent(), form);
  EXPECT_EQ(panel.Left(), 5);
  EXPECT_EQ(panel.BevelInner(), Bevel::kLowered);
  EXPECT_FALSE(panel.Visible());
  auto& label = form->Get<Label>("lblInside");
  EXPECT_EQ(label.Parent(), &panel);
  EXPECT_EQ(label.GetFont().name, "Times New Roman");  // from the form, through the panel
  EXPECT_TRUE(label.ParentFont());
  auto& button = form->Get<Button>("btnGo");
  // Font.Height on the button overrides only the height; the next line shows that the name is
  // still inherited from the form.
  EXPECT_EQ(button.GetFont().height, 13);
  EXPECT_EQ(button.GetFont().name, "Times New Roman");
  // Get checks the class as well as the name: btnGo exists but is no Label, so the call throws
  // ELayoutError.
  EXPECT_THROW(form->Get<Label>("btnGo"), ELayoutError);

  form->Show();
  // Simulated input reaches only an active window, so the test stops here if activation fails.
  ASSERT_TRUE(input::ActivateWindow(*form));
  input::Click(button);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Go"}));
}

TEST_F(FormTest, LayoutFaultsNameTheLineAndKeepNoForm) {
  struct Case {
    const char* layout;
    const char* message;
  } const cases[] = {
      {"frmX: TOther\n",
       "layout TEST line 1: the first entry must be the form, of class TTestForm"},
      {"frmTest: TTestForm\nb: Blob in frmTest\n", "layout TEST line 2: unknown class 'Blob'"},
      {"frmTest: TTestForm\nb: Button in frmTest\n  Colour = clRed\n",
       "layout TEST line 3: unknown setting 'Colour' of Button"},
      {"frmTest: TTestForm\nb: Button in frmTest\n  OnClick = Missing\n",
       "layout TEST line 3: OnClick: no handler named 'Missing'"},
      {"frmTest: TTestForm\n  OnCloseQuery = Clicked\n",
       "layout TEST line 2: OnCloseQuery: handler 'Clicked' does not fit this event"},
      {"frmTest: TTestForm\nb: Button in frmTest\nc: Button in b\n",
       "layout TEST line 3: 'b' is no earlier form or panel"},
      {"frmTest: TTestForm\nb: Button in frmTest\nB: Label in frmTest\n",
       "layout TEST line 3: a second component named 'B'"},
      {"frmTest: TTestForm\nb: Button\n", "layout TEST line 2: the control 'b' needs a parent"},
      {"frmTest: TTestForm\n  Bounds = 1, 2, 3\n",
       "layout TEST line 2: Bounds: Bounds takes left, top and optionally width, height"},
      {"", "layout TEST: no entries"},
  };
  // In each message, the name that follows "layout" is followed by the line of the offending entry
  // or setting, counted from 1.
  for (const Case& c : cases) {
    TestForm* form = nullptr;
    try {
      // Recording publishes one NotifyEvent handler, "Clicked". So OnClick = Missing fails on the
      // name, and OnCloseQuery = Clicked fails because the handler's type does not fit the event.
      app_.CreateForm(form, c.layout, Recording({"Clicked"}));
      // Reached only if CreateForm returned without throwing.
      ADD_FAILURE() << "loaded: " << c.layout;
    } catch (const ELayoutError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // A failed load leaves neither the out pointer nor a main form set, so each case starts from
    // the same state as the first.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(app_.MainForm(), nullptr);
  }
}

TEST_F(FormTest, AnExceptionInTheCreationHandlerIsShownAndTheFormStays) {
  TestForm* form = nullptr;
  // The exception thrown from OnCreate does not leave CreateForm: the form is kept as the main
  // form, and the message goes to a single box.
  app_.CreateForm(form, "frmTest: TTestForm\n  OnCreate = Boom\n", [](HandlerTable& handlers) {
    handlers.Add<NotifyEvent>("Boom",
                              [](Component&) { throw EResNotFound("Resource x not found"); });
  });
  EXPECT_NE(form, nullptr);
  EXPECT_EQ(app_.MainForm(), form);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  // The box text gains a closing full stop: "Resource x not found" is shown as "Resource x not
  // found.".
  EXPECT_EQ(boxes_.Boxes()[0].text, "Resource x not found.");
  EXPECT_EQ(boxes_.Boxes()[0].title, "Setup");
}

// Two panels, each with a default button, a second button and an edit box; one shown at a time.
constexpr char kTwoPanels[] =
    "frmTest: TTestForm\n"
    "  ClientSize = 400, 200\n"
    "A: Panel in frmTest\n"
    "  Bounds = 0, 0, 200, 200\n"
    "btnAGo: Button in A\n"
    "  Bounds = 10, 10, 80, 25\n"
    "  Default = true\n"
    "  OnClick = Clicked\n"
    "btnAOther: Button in A\n"
    "  Bounds = 10, 40, 80, 25\n"
    "  OnClick = Clicked\n"
    "B: Panel in frmTest\n"
    "  Bounds = 200, 0, 200, 200\n"
    "txtB: Edit in B\n"
    "  Bounds = 10, 10, 150, 24\n"
    "btnBGo: Button in B\n"
    "  Bounds = 10, 40, 80, 25\n"
    "  Default = true\n"
    "  OnClick = Clicked\n"
    "btnBCancel: Button in B\n"
    "  Bounds = 10, 70, 80, 25\n"
    "  Cancel = true\n"
    "  OnClick = Clicked\n";

TEST_F(FormTest, EnterPressesTheFocusedButtonElseTheShowingDefault) {
  TestForm* form = nullptr;
  app_.CreateForm(form, kTwoPanels, Recording({"Clicked"}));
  // With A hidden, only B's default button, btnBGo, and its cancel button, btnBCancel, can answer
  // Enter and Escape.
  form->Get<Panel>("A").Hide();
  ASSERT_TRUE(input::ActivateWindow(*form));

  input::PressKey(*form, input::Key::kEnter);  // nothing focused: B's default
  form->Get<Edit>("txtB").SetFocus();
  input::PressKey(*form, input::Key::kEnter);  // from within the edit box: still the default
  form->Get<Button>("btnBCancel").SetFocus();
  input::PressKey(*form, input::Key::kEnter);  // another button of the panel has the focus
  // Escape presses the cancel button of the showing panel, whatever has the focus.
  input::PressKey(*form, input::Key::kEscape);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Clicked:btnBGo", "Clicked:btnBGo",
                                              "Clicked:btnBCancel", "Clicked:btnBCancel"}));

  // Second phase: only A shows, and A has no cancel button, so Escape adds nothing to the log.
  calls_.clear();
  form->Get<Panel>("B").Hide();
  form->Get<Panel>("A").Show();
  // A focused button takes Enter even when it is not the default.
  form->Get<Button>("btnAOther").SetFocus();
  input::PressKey(*form, input::Key::kEnter);
  form->Get<Button>("btnAGo").SetFocus();
  input::PressKey(*form, input::Key::kEnter);
  input::PressKey(*form, input::Key::kEscape);  // no cancel button is showing
  EXPECT_EQ(calls_, (std::vector<std::string>{"Clicked:btnAOther", "Clicked:btnAGo"}));
}

TEST_F(FormTest, DisabledOrHiddenDefaultButtonsAreNotPressed) {
  TestForm* form = nullptr;
  app_.CreateForm(form, kTwoPanels, Recording({"Clicked"}));
  form->Get<Panel>("A").Hide();
  // HandleDialogKey reports whether a button was pressed. A hidden form has nothing showing to
  // press.
  form->Get<Button>("btnBGo").SetEnabled(false);
  EXPECT_FALSE(form->HandleDialogKey(DialogKey::kEnter));  // form itself hidden: nothing shows
  form->Show();
  // Shown now, but btnBGo is disabled and btnAGo sits in the hidden panel, so no default button
  // can be pressed.
  EXPECT_FALSE(form->HandleDialogKey(DialogKey::kEnter));
  form->Get<Button>("btnBGo").SetEnabled(true);
  EXPECT_TRUE(form->HandleDialogKey(DialogKey::kEnter));
  EXPECT_EQ(calls_, (std::vector<std::string>{"Clicked:btnBGo"}));
}

// The focus is left to the window system and the form: nothing here sets it before the keys.
TEST_F(FormTest, EnterReachesTheNextPanelWhenTheFocusedOneIsHidden) {
  TestForm* form = nullptr;
  app_.CreateForm(form, kTwoPanels, Recording({"Clicked"}));
  auto& a = form->Get<Panel>("A");
  auto& b = form->Get<Panel>("B");
  b.Hide();
  // This replaces the layout's OnClick, so the press that swaps the panels adds nothing to calls_;
  // only the second Enter is logged.
  form->Get<Button>("btnAGo").OnClick = [&](Component&) {
    a.Hide();
    b.Show();
  };
  ASSERT_TRUE(input::ActivateWindow(*form));

  // Nothing here has set the focus and only A shows, so Enter presses btnAGo, whose new handler
  // swaps the panels.
  input::PressKey(*form, input::Key::kEnter);
  ASSERT_TRUE(b.Visible());
  // Hiding A, which held the focus, handed the focus on into B, here to txtB.
  EXPECT_TRUE(form->Get<Edit>("txtB").Focused());
  // From the edit box, Enter goes to B's default button.
  input::PressKey(*form, input::Key::kEnter);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Clicked:btnBGo"}));
}

// While its window is in the background nobody moves the focus off a hidden button; a key that
// reaches the button then is still the form's to decide.
TEST_F(FormTest, AHiddenButtonThatStillHoldsTheFocusLeavesEnterToTheForm) {
  TestForm* form = nullptr;
  TestForm* other = nullptr;
  app_.CreateForm(form, kTwoPanels, Recording({"Clicked"}));
  // A second form to take the activation, so that the first one goes to the background.
  app_.CreateForm(other, "frmOther: TTestForm\n  ClientSize = 100, 50\n");
  form->Get<Panel>("B").Hide();
  ASSERT_TRUE(input::ActivateWindow(*form));
  form->Get<Button>("btnAGo").SetFocus();
  // The form is now inactive, so hiding A below leaves the focus where it is, on btnAGo.
  ASSERT_TRUE(input::ActivateWindow(*other));

  form->Get<Panel>("A").Hide();
  form->Get<Panel>("B").Show();
  // The key goes to the form, which presses B's default rather than the hidden button that still
  // has the focus.
  input::PressKey(*form, input::Key::kEnter);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Clicked:btnBGo"}));
}

// Panel B comes first in tab order, and inside each panel the tab order differs from the order
// of creation.
constexpr char kTabOrders[] =
    "frmTest: TTestForm\n"
    "  ClientSize = 400, 200\n"
    "A: Panel in frmTest\n"
    "  Bounds = 0, 0, 200, 200\n"
    "  TabOrder = 1\n"
    "btnA1: Button in A\n"
    "  Bounds = 10, 40, 80, 25\n"
    "  TabOrder = 1\n"
    "btnA0: Button in A\n"
    "  Bounds = 10, 10, 80, 25\n"
    "  TabOrder = 0\n"
    "B: Panel in frmTest\n"
    "  Bounds = 200, 0, 200, 200\n"
    "  TabOrder = 0\n"
    "lblB: Label in B\n"
    "  Bounds = 10, 100\n"
    "  Caption = \"label\"\n"
    "txtB: Edit in B\n"
    "  Bounds = 10, 40, 150, 24\n"
    "  TabOrder = 1\n"
    "btnB: Button in B\n"
    "  Bounds = 10, 10, 80, 25\n"
    "  TabOrder = 0\n";

TEST_F(FormTest, AFocusedControlThatCannotKeepTheFocusPassesItOnInTabOrder) {
  struct Case {
    const char* what;
    const char* focused;
    std::function<void(Form&)> change;
    const char* expected;  // empty: no control has the focus
  };
  // Returns a change that hides the named control; the name pointer is copied into the inner
  // lambda.
  auto hide = [](const char* name) { return [name](Form& f) { f.Get<Control>(name).Hide(); }; };
  // The tab order of kTabOrders is btnB, txtB, btnA0, btnA1. A control that loses the focus hands
  // it to the next stop that can take it: hiding B while txtB has it wraps round to btnA0. Hiding
  // every panel leaves no control with the focus.
  const Case cases[] = {
      {"hidden itself", "btnB", hide("btnB"), "txtB"},
      {"disabled", "btnB", [](Form& f) { f.Get<Control>("btnB").SetEnabled(false); }, "txtB"},
      {"its panel hidden", "txtB", hide("B"), "btnA0"},
      {"the other panel hidden", "btnA1", hide("B"), "btnA1"},
      {"another panel shown", "btnA1",
       [](Form& f) {
         // Hiding and showing B again must not take the focus away from A's button.
         f.Get<Control>("B").Hide();
         f.Get<Control>("B").Show();
       },
       "btnA1"},
      {"every panel hidden", "btnA1",
       [](Form& f) {
         f.Get<Control>("A").Hide();
         f.Get<Control>("B").Hide();
       },
       ""},
      {"a panel shown after all were hidden", "btnA1",
       [](Form& f) {
         // Once all panels are hidden, the focus is lost. Showing A gives it to A's first tab
         // stop, btnA0, not to btnA1, which had it before.
         f.Get<Control>("A").Hide();
         f.Get<Control>("B").Hide();
         f.Get<Control>("A").Show();
       },
       "btnA0"},
      {"a control enabled after all were disabled", "btnA0",
       [](Form& f) {
         // Disabling every stop leaves nothing focused; enabling txtB alone then hands the focus
         // to it.
         for (const char* name : {"btnA0", "btnA1", "btnB", "txtB"}) {
           f.Get<Control>(name).SetEnabled(false);
         }
         f.Get<Control>("txtB").SetEnabled(true);
       },
       "txtB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestForm* form = nullptr;
    // A fresh form for each case, destroyed at its end, so no case sees another's changes.
    app_.CreateForm(form, kTabOrders, Recording({}));
    ASSERT_TRUE(input::ActivateWindow(*form));
    form->Get<Control>(c.focused).SetFocus();
    ASSERT_TRUE(form->Get<Control>(c.focused).Focused());

    c.change(*form);
    Control* focused = form->FocusedControl();
    EXPECT_EQ(focused != nullptr ? focused->Name() : "", c.expected);
    // DestroyForm also resets the pointer to null, as the close test checks.
    app_.DestroyForm(form);
  }
}

// Beyond kTabOrders: a disabled button in A, and a hidden panel with a button in it. Tab reaches
// btnB, txtB, btnA0, btnA1 and nothing else.
constexpr char kTabOrdersWithUnreachable[] =
    "btnOff: Button in A\n"
    "  Bounds = 10, 70, 80, 25\n"
    "  Enabled = false\n"
    "C: Panel in frmTest\n"
    "  Bounds = 0, 150, 100, 50\n"
    "  Visible = false\n"
    "btnC: Button in C\n"
    "  Bounds = 0, 0, 80, 25\n";

// Gives an empty string for null, so the expectations can write no control as "".
std::string NameOf(const Control* control) { return control != nullptr ? control->Name() : ""; }

TEST_F(FormTest, NextTabStopFollowsTheTabOrderRoundTheEnd) {
  TestForm* form = nullptr;
  // kTabOrdersWithUnreachable only adds entries, so appending it to kTabOrders gives one layout.
  app_.CreateForm(form, std::string(kTabOrders) + kTabOrdersWithUnreachable, Recording({}));
  form->Show();
  struct Case {
    const char* from;  // empty: no control
    bool backwards;
    const char* expected;
  } const cases[] = {
      {"", false, "btnB"},       {"", true, "btnA1"},       {"btnB", false, "txtB"},
      {"txtB", false, "btnA0"},  {"btnA0", false, "btnA1"}, {"btnA1", false, "btnB"},
      {"btnB", true, "btnA1"},   {"btnA0", true, "txtB"},   {"lblB", false, "btnB"},
      {"btnOff", true, "btnA1"}, {"btnC", false, "btnB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.backwards ? " backwards" : " forwards"));
    // A null start begins at either end of the order: forwards it gives btnB, backwards btnA1.
    const Control* from = *c.from != '\0' ? &form->Get<Control>(c.from) : nullptr;
    // The start need not be a tab stop itself: lblB forwards gives btnB, btnOff backwards gives
    // btnA1, and btnC in the hidden panel C forwards gives btnB.
    EXPECT_EQ(NameOf(form->NextTabStop(from, c.backwards)), c.expected);
  }

  // With A and B hidden, no control can take the focus, so both directions give null, even when
  // starting from btnB.
  for (const char* panel : {"A", "B"}) form->Get<Control>(panel).Hide();
  EXPECT_EQ(form->NextTabStop(nullptr, false), nullptr);
  EXPECT_EQ(form->NextTabStop(&form->Get<Control>("btnB"), true), nullptr);
}

TEST_F(FormTest, TheTabKeyWalksTheFormsTabOrder) {
  TestForm* form = nullptr;
  app_.CreateForm(form, std::string(kTabOrders) + kTabOrdersWithUnreachable, Recording({}));
  ASSERT_TRUE(input::ActivateWindow(*form));
  // Starting from btnB, four presses of Tab go once round the order and back to btnB, passing over
  // btnOff, lblB and btnC.
  form->Get<Control>("btnB").SetFocus();
  for (const char* expected : {"txtB", "btnA0", "btnA1", "btnB"}) {
    input::PressKey(*form, input::Key::kTab);
    EXPECT_EQ(NameOf(form->FocusedControl()), expected);
  }
}

TEST_F(FormTest, CloseAsksAndOnlyTheMainFormEndsTheApplication) {
  bool allow = false;
  auto publish = [&](HandlerTable& handlers) {
    // The handler reads allow at each close, so one table serves both forms, and flipping allow
    // changes the answer.
    handlers.Add<CloseQueryEvent>("Ask", [&](Component&, bool& can_close) { can_close = allow; });
  };
  TestForm* main_form = nullptr;
  TestForm* dialog = nullptr;
  app_.CreateForm(main_form, "frmTest: TTestForm\n  OnCloseQuery = Ask\n", publish);
  // Both forms load the same layout, name included; the first one created stays MainForm.
  app_.CreateForm(dialog, "frmTest: TTestForm\n  OnCloseQuery = Ask\n", publish);
  main_form->Show();
  dialog->Show();

  // Refused by the handler, so the dialog stays visible.
  dialog->Close();
  EXPECT_TRUE(dialog->Visible());
  allow = true;
  dialog->Close();
  EXPECT_FALSE(dialog->Visible());
  // Closing a form other than the main one does not end the application.
  EXPECT_FALSE(app_.Terminated());

  allow = false;
  // Closing through the window system asks the same OnCloseQuery handler as Close does.
  input::CloseWindow(*main_form);
  EXPECT_TRUE(main_form->Visible());
  EXPECT_FALSE(app_.Terminated());
  allow = true;
  input::CloseWindow(*main_form);
  EXPECT_FALSE(main_form->Visible());
  EXPECT_TRUE(app_.Terminated());

  app_.DestroyForm(dialog);
  // DestroyForm resets the caller's pointer and leaves the main form in place.
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(app_.MainForm(), main_form);
}

TEST_F(FormTest, ClientAlignedControlsFillTheClientArea) {
  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  ClientSize = 300, 120\n"
                  "Back: Panel in frmTest\n"
                  "  Align = Client\n",
                  Recording({}));
  auto& back = form->Get<Panel>("Back");
  // Align = Client sizes the panel to the 300 by 120 client area, with no Bounds given.
  EXPECT_EQ(back.Width(), 300);
  EXPECT_EQ(back.Height(), 120);
  // Follows a change of client size at once, before the form is shown.
  form->SetClientSize(250, 100);
  EXPECT_EQ(back.Width(), 250);
  EXPECT_EQ(back.Height(), 100);
  form->Show();
  // Lets the backend's size messages reach the form before the sizes are read again.
  app_.ProcessMessages();
  // The window system's size comes back in layout units, rounded so that it covers the window.
  EXPECT_GE(back.Width(), 250);
  // Rounding up may add at most one unit to the 250.
  EXPECT_LE(back.Width(), 251);
  EXPECT_EQ(back.Height(), form->ClientHeight());
}

}  // namespace
}  // namespace brontel::ui
