// An installer whose payload has a damaged entry: readme.txt, the third file, does not add up to
// its checksum. Staging finds it: the failure is shown in the application's error box and stops
// the sequence, and the folder is as it was.
#include <gtest/gtest.h>

#include "setup/copy_form.h"
#include "setup/core/exit_codes.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/install_fixture.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

using ui::ModalResult;

using BadChecksumTest = testing::InstallTest;

TEST_F(BadChecksumTest, TheErrorIsShownAndTheSequenceStopsWithTheDialogOnScreen) {
  Answer({ModalResult::kYes, ModalResult::kNo});
  boxes_->SetFallback(ModalResult::kYes);  // a shortcut question would be answered Yes
  Install();

  const auto& boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].text, testing::kBackupQuestion);
  EXPECT_EQ(boxes[2].title, "Setup");
  EXPECT_EQ(boxes[2].kind, ui::MsgDlgType::kError);
  EXPECT_EQ(boxes[2].icon, ui::MsgIcon::kStop);
  EXPECT_EQ(boxes[2].buttons, ui::mbOK);
  EXPECT_EQ(boxes[2].text, "Bad checksum during expansion -- data may be invalid.");

  // The dialog stays, on top, at the file found damaged.
  ASSERT_NE(frmMain->frmCopy, nullptr);
  EXPECT_TRUE(frmMain->frmCopy->Visible());
  EXPECT_EQ(frmMain->frmCopy->Label1->Caption(), "Extracting: readme.txt");
  EXPECT_LT(frmMain->frmCopy->Gauge1->Progress(), 100);
  EXPECT_FALSE(frmMain->PathPanel->Visible());
  EXPECT_FALSE(frmMain->WelcomePanel->Visible());
  EXPECT_FALSE(app_->Terminated());

  // The two files staged before it are gone again, and so is the folder the wizard made: no
  // uninstaller, record or entry either.
  EXPECT_FALSE(env_.Files().GetAttributes(env_.Dest()));
  EXPECT_FALSE(env_.Files().GetAttributes(env_.LinkFile()));
  EXPECT_FALSE(env_.MachineHive().KeyExists(kUninstallKey));
  EXPECT_TRUE(process_.started.empty());
  EXPECT_EQ(frmMain->ExitCode(), kExitFailed);

  // The dialog can still be hidden with its Cancel button.
  ui::testing::Click(*frmMain->frmCopy->btnCopyCancel);
  EXPECT_FALSE(frmMain->frmCopy->Visible());
}

}  // namespace
}  // namespace brontel
