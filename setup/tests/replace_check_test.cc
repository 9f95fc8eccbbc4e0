// A re-installation over a file that cannot be replaced (read-only, held open, a folder in its
// place) finds it before anything changes, on the disk in memory and on the host's own: the
// Retry/Cancel box names the file and the reason, Cancel ends the program with every file as it
// was, and Retry, once the file is free, installs everything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "setup/tests/install_fixture.h"
#include "ui/message_dlg.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;
using ui::ModalResult;

class ReplaceCheckTest : public testing::InstallTest,
                         public ::testing::WithParamInterface<testing::Disk> {
 protected:
  ReplaceCheckTest() : InstallTest(testing::Registry::kProgramsNamed, GetParam()) {}
};

TEST_P(ReplaceCheckTest, AFileThatCannotBeReplacedIsFoundBeforeAnythingChanges) {
  enum class Block { kReadOnly, kHeldOpen, kFolder };
  struct Case {
    Block block;
    const char* why;  // the box's words after the file name
  } const cases[] = {
      {Block::kReadOnly,
       "it is read-only. Clear its read-only attribute and choose Retry, or choose Cancel to stop "
       "the installation."},
      {Block::kHeldOpen,
       "it is in use by another program. Close the program that uses it and choose Retry, or "
       "choose Cancel to stop the installation."},
      {Block::kFolder,
       "it is a folder. Move the folder out of the way and choose Retry, or choose Cancel to stop "
       "the installation."},
  };
  // The third file: before the check, the two before it were replaced before the failure showed.
  const std::string blocked = env_.Dest() + "\\readme.txt";
  for (const Case& c : cases) {
    for (const bool retry : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.why << (retry ? " (Retry)" : " (Cancel)"));
      env_.RemoveTree(env_.Dest());
      Start();
      Answer({ModalResult::kYes, ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
      Install();
      ASSERT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
      MarkInstalledFiles("old");

      std::unique_ptr<FileHandle> held;
      std::error_code error;
      switch (c.block) {
        case Block::kReadOnly:
          ASSERT_FALSE(env_.Files().SetAttributes(blocked, platform::kAttrReadOnly));
          break;
        case Block::kHeldOpen:
          held = env_.Files().OpenFileForReading(blocked, error);
          ASSERT_TRUE(held) << error.message();
          break;
        case Block::kFolder:
          ASSERT_FALSE(env_.Files().RemoveFile(blocked));
          env_.MakeFolders(blocked);
          break;
      }
      const auto unblock = [&] {
        held.reset();
        if (c.block == Block::kReadOnly) env_.Files().SetAttributes(blocked, 0);
        if (c.block == Block::kFolder) env_.RemoveTree(blocked);
      };

      Start();
      bool unchanged_at_box = false;
      boxes_->SetWatcher([&](const ui::MessageBoxRequest& box) {
        if (box.kind != ui::MsgDlgType::kError) return;
        unchanged_at_box = !BackupFolderExists();
        for (const auto& name : kPayloadFiles) {
          if (name != "readme.txt") unchanged_at_box &= Installed(name) == "old " + name;
        }
        if (retry) unblock();
      });
      Answer({ModalResult::kYes, retry ? ModalResult::kRetry : ModalResult::kCancel});
      Answer({ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
      Install();

      ASSERT_GE(boxes_->Boxes().size(), 2u);
      const ui::MessageBoxRequest& box = boxes_->Boxes()[1];
      EXPECT_EQ(box.text, "The file " + blocked + " cannot be replaced: " + c.why);
      EXPECT_EQ(box.kind, ui::MsgDlgType::kError);
      EXPECT_EQ(box.buttons, ui::mbRetry | ui::mbCancel);
      EXPECT_TRUE(unchanged_at_box);
      EXPECT_TRUE(app_->Terminated());
      if (retry) {
        EXPECT_EQ(BoxTexts().back(), testing::kComplete);
        for (const auto& name : kPayloadFiles) {
          EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
        }
        EXPECT_EQ(BackedUp("Brontel.exe"), "old Brontel.exe");
      } else {
        // Nothing more is asked, and nothing has changed.
        EXPECT_EQ(boxes_->Boxes().size(), 2u);
        for (const auto& name : kPayloadFiles) {
          if (name != "readme.txt") {
            EXPECT_EQ(Installed(name), "old " + name) << name;
          }
        }
        EXPECT_EQ(c.block == Block::kFolder, env_.IsFolder(blocked));
        EXPECT_FALSE(BackupFolderExists());
        EXPECT_TRUE(PartialFiles().empty());
        unblock();
      }
      Stop();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, ReplaceCheckTest,
                         ::testing::Values(testing::Disk::kMemory, testing::Disk::kScratch),
                         [](const ::testing::TestParamInfo<testing::Disk>& param) {
                           return param.param == testing::Disk::kMemory ? "Memory" : "HostDisk";
                         });

}  // namespace
}  // namespace brontel
