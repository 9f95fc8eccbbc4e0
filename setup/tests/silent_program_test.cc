// The installer as an administrator runs it: brontel-setup itself, started with /S in a process
// of its own, into a scratch folder on the real disk. On Linux it runs with no display at all;
// under Wine it is the Windows program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/testing/run_program.h"
#include "platform/testing/scratch_folder.h"
#include "setup/core/unattended.h"
#include "setup/shell_folder.h"
#include "setup/tests/install_fixture.h"
#include "setup/tests/link_reader.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;

class SilentProgramTest : public ::testing::Test {
 protected:
  // Runs `program` /S /LOG=<scratch>setup.log with `more` (the /D= last) and no display.
  int Run(const std::vector<std::string>& more, const char* program = BRONTEL_SETUP_PROGRAM) {
    std::vector<std::string> argv = {program, "/S", "/LOG=" + scratch_.Path() + "setup.log"};
    argv.insert(argv.end(), more.begin(), more.end());
    return platform::testing::RunProgramAndWait(argv,
                                                {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  }
  std::string Host(const std::string& relative) const {
    return testing::ReadHostFile(scratch_.HostPath(relative).string());
  }
  std::string LastLogLine() const {
    std::string log = Host("setup.log");
    if (log.size() >= 2) log.resize(log.size() - 2);
    return log.substr(log.rfind("\r\n") == std::string::npos ? 0 : log.rfind("\r\n") + 2);
  }
  bool LogHas(const std::string& text) const {
    return Host("setup.log").find(text) != std::string::npos;
  }

  platform::testing::ScratchFolder scratch_;
  // Blanks in the folder's name: /D= takes them as they are.
  const std::string dest_ = scratch_.Path() + "My Programs\\Brontel";
};

TEST_F(SilentProgramTest, InstallsWithoutAWindowThenKeepsAChangedSiteDatabase) {
  ASSERT_EQ(Run({"/D=" + dest_}), kExitInstalled) << Host("setup.log");
  for (const auto& name : kPayloadFiles) {
    EXPECT_EQ(Host("My Programs\\Brontel\\" + name), PayloadFile(name)) << name;
  }
  EXPECT_EQ(LastLogLine(), "Exit code 0");
  // The shortcut, where this user's Programs folder is (this test's own prefix).
  platform::Env& env = *platform::Env::Default();
  const std::string link = ShellFolderPath(env, "Programs") + "\\Brontel.lnk";
  EXPECT_EQ(testing::ReadLink(env.Files(), link).Path, dest_ + "\\BRONTEL.EXE");

  scratch_.WriteFile("My Programs\\Brontel\\SITES.INI", "[my sites]\r\n");
  ASSERT_EQ(Run({"/BACKUP=0", "/D=" + dest_}), kExitInstalled) << Host("setup.log");
  EXPECT_EQ(Host("My Programs\\Brontel\\SITES.INI"), "[my sites]\r\n");
  EXPECT_EQ(Host("My Programs\\Brontel\\readme.txt"), PayloadFile("readme.txt"));
  EXPECT_FALSE(scratch_.Exists("My Programs\\Brontel\\Backup"));
}

TEST_F(SilentProgramTest, ADamagedPayloadFailsWithNothingChanged) {
  scratch_.WriteFile("My Programs\\Brontel\\readme.txt", "old");
  EXPECT_EQ(Run({"/D=" + dest_}, BRONTEL_DAMAGED_SETUP_PROGRAM), kExitFailed);
  EXPECT_TRUE(LogHas("Error: Bad checksum")) << Host("setup.log");
  EXPECT_EQ(LastLogLine(), "Exit code 2");
  EXPECT_EQ(Host("My Programs\\Brontel\\readme.txt"), "old");
  EXPECT_FALSE(scratch_.Exists("My Programs\\Brontel\\Brontel.exe"));
}

TEST_F(SilentProgramTest, ASecondInstallationAtTheSameTimeIsRefused) {
  // This process stands for the installation that is running.
  const auto running = platform::Env::Default()->Processes().LockInstance(kInstallLockName);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(Run({"/D=" + dest_}), kExitAlreadyRunning);
  EXPECT_TRUE(LogHas("Error: another installation of Brontel is running.")) << Host("setup.log");
  EXPECT_FALSE(scratch_.Exists("My Programs\\Brontel"));
}

}  // namespace
}  // namespace brontel
