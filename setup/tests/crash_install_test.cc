// An installation and a removal killed at each of their changing file-system calls in turn: a
// child process runs them and ends itself abruptly before its n-th call, for every n. What the
// next start does first (ending the change it finds) then leaves the folder holding exactly what
// it held before, or exactly what the whole change leaves: never a mix. The files lie in a
// scratch folder on the real disk, which the child sees as well; under Wine the child is a
// Windows program like the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/testing/run_program.h"
#include "setup/tests/crash_exit_code.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;
using ui::ModalResult;
using Contents = std::map<std::string, std::string>;

class CrashInstallTest : public testing::InstallTest {
 protected:
  CrashInstallTest() : InstallTest(testing::Registry::kProgramsNamed, testing::Disk::kScratch) {}

  // Runs the helper's `step`, to stop before call `n` (0: never); its exit code, -1 when it did
  // not exit. Reads back what the helper wrote: the calls of a step run to its end, or the text
  // of a recovery.
  int RunHelper(const std::string& step, int n = 0) {
    const std::string out = env_.HostPath("calls");
    const int code =
        platform::testing::RunProgramAndWait({BRONTEL_CRASH_INSTALL_HELPER, step, std::to_string(n),
                                              out, env_.Dest(), env_.Installer()});
    said_ = testing::ReadHostFile(out);
    return code;
  }

  // For n = 1, 2, ...: puts the folder back to `before`, kills `step` before its n-th call, lets
  // the next start recover, and expects `before` or `after`; until a run ends without the kill.
  void KillAtEveryCall(const std::string& step, const Contents& before, const Contents& after) {
    const std::string folder = env_.Dest();
    const std::string pristine = folder + ".pristine";
    env_.CopyTree(folder, pristine);
    ASSERT_EQ(RunHelper(step), 0);
    const int total = std::atoi(said_.c_str());
    ASSERT_GT(total, 10);
    ASSERT_EQ(FolderContents(), after);
    RecordProperty(step + "_changing_calls", total);
    for (int n = 1; n <= total; ++n) {
      SCOPED_TRACE(::testing::Message() << step << " killed before call " << n << " of " << total);
      env_.RemoveTree(folder);
      env_.CopyTree(pristine, folder);
      ASSERT_EQ(RunHelper(step, n), testing::kCrashExitCode);
      ASSERT_EQ(RunHelper("recover"), 0);
      const Contents now = FolderContents();
      EXPECT_TRUE(now == before || now == after) << "recovery: " << said_;
      EXPECT_EQ(env_.IsFile(folder + "\\install.jnl"), false);
      if (HasFailure()) return;  // one broken n tells enough
    }
  }

  std::string said_;
};

TEST_F(CrashInstallTest, AKilledReinstallEndsWithTheOldOrTheNewSetAndTheNextRunCompletes) {
  Answer({ModalResult::kYes, ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
  Install();  // the first installation, in this process
  ASSERT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  Stop();
  MarkInstalledFiles("old");
  const Contents before = FolderContents();
  // What one whole re-installation with backups makes of it: the new files, the old ones in
  // Backup, the record of both.
  const std::string folder = env_.Dest();
  env_.CopyTree(folder, folder + ".probe");
  ASSERT_EQ(RunHelper("install"), 0);
  const Contents after = FolderContents();
  for (const auto& name : kPayloadFiles) {
    ASSERT_EQ(after.at(name), PayloadFile(name)) << name;
    ASSERT_EQ(after.at("Backup\\" + name), "old " + name) << name;
  }
  env_.RemoveTree(folder);
  env_.CopyTree(folder + ".probe", folder);

  KillAtEveryCall("install", before, after);

  // And a run after a kill and its recovery completes, leaving no partial file.
  ASSERT_EQ(RunHelper("install", 3), testing::kCrashExitCode);
  ASSERT_EQ(RunHelper("install"), 0);
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
  EXPECT_TRUE(PartialFiles().empty());
}

TEST_F(CrashInstallTest, AKilledRemovalEndsWithEverythingOrNothingRemoved) {
  Answer({ModalResult::kYes, ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
  Install();
  Stop();
  MarkInstalledFiles("changed");       // offered, and removed as the helper says yes
  ASSERT_EQ(RunHelper("install"), 0);  // a second installation makes Backup
  ASSERT_TRUE(BackupFolderExists());
  env_.Write(env_.Dest() + "\\notes.txt", "the user's");
  const Contents before = FolderContents();
  KillAtEveryCall("remove", before, Contents{{"notes.txt", "the user's"}});
}

}  // namespace
}  // namespace brontel
