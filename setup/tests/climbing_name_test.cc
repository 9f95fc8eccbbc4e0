// An installer whose payload names an entry "..\outside.txt": the name would place the file
// beside the destination folder rather than in it. Nothing outside the folder may be moved or
// deleted on its account.
#include <gtest/gtest.h>

#include "setup/copy_form.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using ui::ModalResult;

using ClimbingNameTest = testing::InstallTest;

TEST_F(ClimbingNameTest, TheEntryIsRefusedBeforeTheFileBesideTheFolderIsTouched) {
  env_.MakeFolders(env_.Dest());
  const std::string victim = "C:\\Program Files\\outside.txt";
  env_.Write(victim, "someone else's file");
  Answer({ModalResult::kYes});  // backups
  Install();

  const auto& boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Setup");
  EXPECT_EQ(boxes[1].text, "Entry name leaves the target folder: \"..\\outside.txt\".");
  EXPECT_EQ(env_.Read(victim), "someone else's file");
  // Changed on purpose: the files before it used to be installed; the check before writing
  // now refuses the archive before any file is written.
  EXPECT_TRUE(env_.IsEmptyFolder(env_.Dest()));
}

}  // namespace
}  // namespace brontel
