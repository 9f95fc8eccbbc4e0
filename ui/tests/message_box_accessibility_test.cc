// What a screen reader finds in the real message box, whatever the backend: a dialog named by
// its title, with its text and its buttons.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/application.h"
#include "ui/message_dlg.h"
#include "ui/testing/accessibility_tree.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel::ui {
namespace {

using testing::AccessibleRow;

TEST(MessageBoxAccessibilityTest, AReaderFindsADialogNamedByItsTitleWithItsTextAndButtons) {
  Application app(testing::CreateTestBackend());
  app.SetTitle("Setup");
  struct Case {
    const char* what;
    std::function<void()> show;
    std::vector<AccessibleRow> expected;
  } const cases[] = {
      {"a warning with Yes and No",
       [] { MessageDlg("Setup is not complete.", MsgDlgType::kWarning, mbYes | mbNo); },
       {{0, "", "dialog", "Warning", ""},
        {1, "", "static text", "Setup is not complete.", ""},
        {1, "", "push button", "Yes", ""},
        {1, "", "push button", "No", ""}}},
      {"a plain message under the application's title",
       [] { ShowMessage("Brontel Setup Complete."); },
       {{0, "", "dialog", "Setup", ""},
        {1, "", "static text", "Brontel Setup Complete.", ""},
        {1, "", "push button", "OK", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AccessibleRow> read;
    // Runs from the box's own loop, where the box is up: read as a reader would, then answer.
    app.Post([&read] {
      read = testing::ReadMessageBoxTree();
      testing::PressKeyOnMessageBox(testing::Key::kEscape);
    });
    c.show();
    testing::ExpectAccessibleTree(read, c.expected);
  }
}

}  // namespace
}  // namespace brontel::ui
