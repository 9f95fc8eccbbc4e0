// Where Tab takes the focus: the form's tab order, depth first through the panels, past the
// controls that cannot take the focus, round the end; the same order by the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

namespace input = testing;

// Panel B comes before panel A; inside each the tab order differs from the order of creation.
// Tab reaches btnB, txtB, btnA0, btnA1: not the label, the disabled button, nor the hidden
// panel's button.
constexpr char kLayout[] =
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
    "btnOff: Button in A\n"
    "  Bounds = 10, 70, 80, 25\n"
    "  Enabled = false\n"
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
    "  TabOrder = 0\n"
    "C: Panel in frmTest\n"
    "  Bounds = 0, 150, 100, 50\n"
    "  Visible = false\n"
    "btnC: Button in C\n"
    "  Bounds = 0, 0, 80, 25\n";

class TabOrderTest : public ::testing::Test {
 protected:
  TabOrderTest() : app_(testing::CreateTestBackend()) {}

  static std::string NameOf(const Control* control) {
    return control != nullptr ? control->Name() : "";
  }

  Application app_;
};

TEST_F(TabOrderTest, NextTabStopFollowsTheTabOrderRoundTheEnd) {
  TestForm* form = nullptr;
  app_.CreateForm(form, kLayout);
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
    const Control* from = *c.from != '\0' ? &form->Get<Control>(c.from) : nullptr;
    EXPECT_EQ(NameOf(form->NextTabStop(from, c.backwards)), c.expected);
  }
}

TEST_F(TabOrderTest, NoTabStopWhereNothingCanTakeTheFocus) {
  TestForm* form = nullptr;
  app_.CreateForm(form, kLayout);
  form->Show();
  for (const char* panel : {"A", "B"}) form->Get<Control>(panel).Hide();
  EXPECT_EQ(form->NextTabStop(nullptr, false), nullptr);
  EXPECT_EQ(form->NextTabStop(&form->Get<Control>("btnB"), true), nullptr);
}

TEST_F(TabOrderTest, TheTabKeyWalksTheSameOrder) {
  TestForm* form = nullptr;
  app_.CreateForm(form, kLayout);
  ASSERT_TRUE(input::ActivateWindow(*form));
  form->Get<Control>("btnB").SetFocus();
  for (const char* expected : {"txtB", "btnA0", "btnA1", "btnB"}) {
    input::PressKey(*form, input::Key::kTab);
    EXPECT_EQ(NameOf(form->FocusedControl()), expected);
  }
}

}  // namespace
}  // namespace brontel::ui
