// A re-installation killed at each of its changing file-system calls in turn: a child process
// runs it and ends itself abruptly before its n-th call, for every n. After each, every file is
// whole, its old version (at its name or in Backup) or its new one, and the next run completes
// and leaves no partial file. The files lie in a scratch folder on the real disk, which the
// child sees as well; under Wine the child is a Windows program like the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/testing/run_program.h"
#include "setup/tests/crash_exit_code.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;
using ui::ModalResult;

class CrashInstallTest : public testing::InstallTest {
 protected:
  CrashInstallTest() : InstallTest(testing::Registry::kProgramsNamed, testing::Disk::kScratch) {}

  // Runs the helper to stop before call `n` (0: never); its exit code, -1 when it did not exit.
  int RunHelper(int n) {
    const std::string count = env_.HostPath("calls");
    const int code = platform::testing::RunProgramAndWait(
        {BRONTEL_CRASH_INSTALL_HELPER, std::to_string(n), count, env_.Dest(), env_.Installer()});
    calls_ = std::atoi(testing::ReadHostFile(count).c_str());
    return code;
  }

  int calls_ = 0;  // changing calls of the last run that ended by itself
};

TEST_F(CrashInstallTest, AKilledReinstallLeavesOldOrNewFilesAndTheNextRunCleansUp) {
  Answer({ModalResult::kYes, ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
  Install();  // the first installation, in this process
  ASSERT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  Stop();
  MarkInstalledFiles("old");
  const std::string installed = env_.Dest();
  const std::string pristine = installed + ".pristine";
  env_.CopyTree(installed, pristine);

  ASSERT_EQ(RunHelper(0), 0);
  const int total = calls_;
  ASSERT_GT(total, 10);
  RecordProperty("changing_calls", total);
  for (const auto& name : kPayloadFiles) ASSERT_EQ(Installed(name), PayloadFile(name));

  for (int n = 1; n <= total; ++n) {
    SCOPED_TRACE(::testing::Message() << "killed before call " << n << " of " << total);
    env_.RemoveTree(installed);
    env_.CopyTree(pristine, installed);
    ASSERT_EQ(RunHelper(n), testing::kCrashExitCode);
    ExpectEachFileOldOrNew(/*backups=*/true);

    ASSERT_EQ(RunHelper(0), 0);
    for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
    const std::multiset<std::string> backed_up = BackupContents();
    for (const auto& name : kPayloadFiles) EXPECT_GE(backed_up.count("old " + name), 1u) << name;
    EXPECT_TRUE(PartialFiles().empty());
    if (HasFailure()) break;  // one broken n tells enough
  }
}

}  // namespace
}  // namespace brontel
