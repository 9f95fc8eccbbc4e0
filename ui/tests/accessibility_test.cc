// What the model tells screen readers, whatever the backend: roles, names, values and the
// reading order of a container's children.
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include "ui/edit.h"
#include "ui/exceptions.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/testing/headless_backend.h"
#include "ui/tests/test_form.h"

namespace brontel::ui {
namespace {

// Runs against the headless backend, so every expectation here concerns the model alone, with no
// toolkit underneath.
class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() : app_(std::make_unique<testing::HeadlessBackend>()) {}

  // The names of the controls AccessibleChildren gives for the container, in the order it gives
  // them.
  std::vector<std::string> Names(const Control& container) {
    std::vector<std::string> names;
    for (const Control* c : AccessibleChildren(container)) names.push_back(c->Name());
    return names;
  }

  Application app_;
};

// Made in another order than they are read; the shadow, the backdrop and a hidden control are
// not read at all.
TEST_F(AccessibilityTest, ChildrenAreReadFromTheTopThenFromTheLeft) {
  TestForm* form = nullptr;
  // The controls are made in another order than they are expected to be read, so the reading order
  // has to come from their bounds.
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "  Caption = \"Setup\"\n"
                  "back: Panel in frmTest\n"
                  "  Bounds = 0, 0, 400, 300\n"
                  "  Decorative = true\n"
                  "btnRight: Button in frmTest\n"
                  "  Bounds = 200, 100, 80, 25\n"
                  "btnLeft: Button in frmTest\n"
                  "  Bounds = 100, 100, 80, 25\n"
                  "shadow: Label in frmTest\n"
                  "  Bounds = 12, 12\n"
                  "  Caption = \"Title\"\n"
                  "  Decorative = true\n"
                  "title: Label in frmTest\n"
                  "  Bounds = 10, 10\n"
                  "  Caption = \"Title\"\n"
                  "hidden: Label in frmTest\n"
                  "  Bounds = 10, 50\n"
                  "  Caption = \"Not shown\"\n"
                  "  Visible = false\n"
                  "picture: Image in frmTest\n"
                  "  Bounds = 10, 40, 32, 32\n"
                  "  AccessibleName = \"The   product\"\n");
  ASSERT_NE(form, nullptr);
  // Reading goes by top, then by left. The title is at top 10 and the picture at 40, then both
  // buttons at top 100, where btnLeft at left 100 comes before btnRight at 200 even though
  // btnRight was made first.
  EXPECT_EQ(Names(*form), (std::vector<std::string>{"title", "picture", "btnLeft", "btnRight"}));
  // Once shown, the label is read in its place by position: top 50, between the picture and the
  // buttons.
  form->Get<Label>("hidden").Show();
  EXPECT_EQ(Names(*form),
            (std::vector<std::string>{"title", "picture", "hidden", "btnLeft", "btnRight"}));
  EXPECT_EQ(RoleOf(*form), AccessibleRole::kWindow);
  // The form is named by its Caption.
  EXPECT_EQ(AccessibleNameOf(*form), "Setup");
  const Control& picture = form->Get<Control>("picture");
  EXPECT_EQ(RoleOf(picture), AccessibleRole::kGraphic);
  // A run of spaces in an AccessibleName comes out as one space.
  EXPECT_EQ(AccessibleNameOf(picture), "The product");
}

TEST_F(AccessibilityTest, TheEditBoxIsNamedByItsLabelAndTheGaugeByNothing) {
  TestForm* form = nullptr;
  app_.CreateForm(form,
                  "frmTest: TTestForm\n"
                  "prompt: Label in frmTest\n"
                  "  Caption = \"Select a directory  for installation:\"\n"
                  "  FocusControl = path\n"
                  "path: Edit in frmTest\n"
                  "  Bounds = 0, 20, 200, 24\n"
                  "other: Edit in frmTest\n"
                  "  Bounds = 0, 60, 200, 24\n"
                  "g: Gauge in frmTest\n"
                  "  Bounds = 0, 90, 200, 24\n");
  ASSERT_NE(form, nullptr);
  auto& path = form->Get<Edit>("path");
  path.SetText("C:\\Program Files\\Brontel");
  EXPECT_EQ(RoleOf(path), AccessibleRole::kText);
  // The edit box takes its name from the label whose FocusControl it is, with the double space in
  // the caption collapsed to one.
  EXPECT_EQ(AccessibleNameOf(path), "Select a directory for installation:");
  // The value of an edit box is its text.
  EXPECT_EQ(AccessibleValueOf(path), "C:\\Program Files\\Brontel");
  // No label points at other, so it has no name.
  EXPECT_EQ(AccessibleNameOf(form->Get<Edit>("other")), "");
  form->Get<Label>("prompt").SetCaption("Folder:");
  // The name follows the label's caption as it changes, not the caption it had at loading.
  EXPECT_EQ(AccessibleNameOf(path), "Folder:");
  auto& gauge = form->Get<Gauge>("g");
  gauge.SetProgress(12);
  EXPECT_EQ(RoleOf(gauge), AccessibleRole::kProgressBar);
  EXPECT_EQ(AccessibleNameOf(gauge), "");
  // The gauge's value is its progress as percentage text, and no label gives it a name.
  EXPECT_EQ(AccessibleValueOf(gauge), "12%");
}

TEST_F(AccessibilityTest, AFocusControlThatIsNoControlOfTheFormIsALayoutError) {
  TestForm* form = nullptr;
  EXPECT_THROW(app_.CreateForm(form,
                               "frmTest: TTestForm\n"
                               "prompt: Label in frmTest\n"
                               "  Caption = \"Name:\"\n"
                               "  FocusControl = nowhere\n"),
               ELayoutError);
  // The failed load leaves the pointer null, as it was before the call.
  EXPECT_EQ(form, nullptr);
}

}  // namespace
}  // namespace brontel::ui
