// A re-installation over an installed copy with every changing file-system call of one kind made
// to fail in turn (the staged files' writes, the uninstaller's copy, the journal, the renames of
// the commit, and with them the removal of the partial files they leave, ...). Whatever fails,
// the folder is as it was before the run, and the next run completes and leaves no partial file
// behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/testing/fault_file_system.h"
#include "setup/copy_form.h"
#include "setup/core/transaction.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using platform::testing::Change;
using platform::testing::FaultFileSystem;
using testing::kPayloadFiles;
using testing::PayloadFile;
using ui::ModalResult;

struct FaultCase {
  const char* name;
  Change call;
  std::errc error;
  bool backups;
  bool removals_fail = false;  // and every removal of a file fails too
};

class ReplacementFaultTest : public testing::InstallTest,
                             public ::testing::WithParamInterface<FaultCase> {
 protected:
  // A run over the installed copy through `file_system` (null: the test's own files): backups
  // as the case says, the site database replaced, no shortcut, no README, any Retry question
  // given up.
  void Reinstall(platform::FileSystem* file_system, bool backups) {
    Start();
    services_.files = file_system;
    Answer({backups ? ModalResult::kYes : ModalResult::kNo});
    boxes_->SetFallback(ModalResult::kNo);
    Install();
  }
};

TEST_P(ReplacementFaultTest, EachFailureLeavesTheFolderAsItWasAndTheNextRunCompletes) {
  const FaultCase& c = GetParam();
  Answer({ModalResult::kYes, ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
  Install();  // the first installation
  ASSERT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  const std::string installed = env_.Dest();
  const std::string pristine = installed + ".pristine";

  // How many calls of the kind a whole re-installation makes.
  MarkInstalledFiles("old");
  env_.CopyTree(installed, pristine);
  const std::map<std::string, std::string> before = FolderContents();
  FaultFileSystem counting(&env_.Files());
  Reinstall(&counting, c.backups);
  const int calls = counting.CallCount(c.call);
  const std::map<std::string, std::string> after = FolderContents();
  ASSERT_GT(calls, 0) << "the case never reaches its call";

  // The n-th call fails; for the many writes, a spread of them.
  std::vector<int> failing;
  for (int n = 1; n <= calls; ++n) {
    if (calls <= 12 || n <= 3 || n >= calls - 2 || n % (calls / 6) == 0) failing.push_back(n);
  }
  for (const int n : failing) {
    SCOPED_TRACE(::testing::Message() << c.name << " call " << n << " of " << calls);
    env_.RemoveTree(installed);
    env_.CopyTree(pristine, installed);
    FaultFileSystem faults(&env_.Files());
    faults.FailCall(c.call, n, c.error);
    if (c.removals_fail) faults.FailCalls(Change::kRemoveFile, 1000, std::errc::permission_denied);
    Reinstall(&faults, c.backups);
    // Whatever failed, once the next start has ended what the run left, the folder is as it
    // was (the old files, Backup and the record as they were), or, when the failure came after
    // the new files were in place for good and the run said so, as a whole run leaves it. A
    // partial file stays only when its own removal failed too.
    const bool complete = boxes_->Boxes().back().text == testing::kComplete;
    RecoverInterruptedChange(env_.Services(), installed, [](const std::string&) {});
    EXPECT_EQ(FolderContents(), complete ? after : before);
    if (!c.removals_fail) {
      EXPECT_EQ(PartialFiles(), std::vector<std::string>());
    }

    // The next run, without faults, completes and cleans up.
    Reinstall(nullptr, c.backups);
    EXPECT_EQ(boxes_->Boxes().back().text, testing::kComplete);
    for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
    if (c.backups) {
      const std::multiset<std::string> backed_up = BackupContents();
      for (const auto& name : kPayloadFiles) EXPECT_GE(backed_up.count("old " + name), 1u) << name;
    }
    EXPECT_TRUE(PartialFiles().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ReplacementFaultTest,
    ::testing::Values(
        FaultCase{"WriteFullDisk", Change::kWrite, std::errc::no_space_on_device, true},
        FaultCase{"WriteNoBackups", Change::kWrite, std::errc::io_error, false},
        FaultCase{"CreatePartial", Change::kCreateFile, std::errc::permission_denied, true},
        FaultCase{"RenameIntoPlaceBusy", Change::kRenameReplacing,
                  std::errc::device_or_resource_busy, true},
        FaultCase{"RenameIntoPlaceNoBackups", Change::kRenameReplacing,
                  std::errc::permission_denied, false},
        FaultCase{"BackupCopy", Change::kCopy, std::errc::no_space_on_device, true},
        FaultCase{"BackupRename", Change::kRename, std::errc::io_error, true},
        FaultCase{"WriteAndDelete", Change::kWrite, std::errc::no_space_on_device, true, true},
        FaultCase{"BackupRenameAndDelete", Change::kRename, std::errc::io_error, true, true},
        FaultCase{"Attributes", Change::kSetAttributes, std::errc::io_error, true},
        FaultCase{"BackupFolder", Change::kCreateDir, std::errc::permission_denied, true}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

}  // namespace
}  // namespace brontel
