// Unattended installations through the core, over drive C: in memory and without any window:
// the command line's answers, the log, and the exit code of each way a run can end.
#include "setup/core/unattended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/fault_file_system.h"
#include "setup/core/exit_codes.h"
#include "setup/core/product.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;

// The log path given to every run through /LOG=; the fixture's constructor makes its folder.
constexpr char kLog[] = "C:\\logs\\setup.log";

class UnattendedTest : public ::testing::Test {
 protected:
  // Makes C:\logs before any run, so that the log at kLog has a folder to be written into.
  UnattendedTest() { env_.MakeFolders("C:\\logs"); }

  // A silent run of `arguments` (/S first, /LOG= after it); returns the exit code.
  int Run(std::vector<std::string> arguments) {
    // Puts /S and /LOG= ahead of the caller's switches: Run({"/X"}) parses {"/S",
    // "/LOG=C:\logs\setup.log", "/X"}, so every run here is silent and logs to kLog.
    arguments.insert(arguments.begin(), {"/S", std::string("/LOG=") + kLog});
    const RunRequest request = RequestFor(
        Program::kInstaller, ParseCommandLine(arguments, std::nullopt), "brontel-setup /S ...");
    // The sleep hook only records each wait in slept_, so retries take no real time. The install
    // step is the windowless core over services_. slept_ is never cleared, so it holds every wait
    // made since the fixture was built.
    return RunUnattended(
        services_, request, [this](std::chrono::milliseconds wait) { slept_.push_back(wait); },
        [this](const InstallPlan& plan, UnattendedObserver& observer) {
          return InstallWithoutWindows(services_, plan, observer);
        });
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = env_.Read(kLog);
    // Splits the log at each CRLF. A last piece without one is dropped: "a\r\nb\r\n" gives {"a",
    // "b"}, while "a\r\nb" gives only {"a"}.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
  ::testing::AssertionResult Logged(const std::string& line) const {
    const auto lines = LogLines();
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
      return ::testing::AssertionSuccess();
    }
    std::string all;
    for (const auto& logged : lines) all += "\n  " + logged;
    return ::testing::AssertionFailure() << "no line \"" << line << "\" in the log:" << all;
  }
  std::string Installed(const std::string& name) const {
    return env_.Read(env_.Dest() + "\\" + name);
  }
  // Writes content followed by the name into each payload file. With "old " the file SITES.INI
  // holds "old SITES.INI", which is what ExpectAllOld looks for.
  void MarkInstalled(const std::string& content) const {
    for (const auto& name : kPayloadFiles) env_.Write(env_.Dest() + "\\" + name, content + name);
  }
  // Checks that a run left the earlier installation as it was: every file is unchanged and no
  // Backup folder was made.
  void ExpectAllOld() const {
    for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), "old " + name) << name;
    EXPECT_FALSE(env_.IsFolder(env_.Dest() + "\\Backup"));
  }

  testing::InstallEnvironment env_;
  // Wraps the environment's services and records calls such as started processes. Its file system
  // is swapped for a faulty one in one test.
  testing::RecordingEnv services_{&env_.Services()};
  std::vector<std::chrono::milliseconds> slept_;
};

TEST_F(UnattendedTest, ASilentRunInstallsEverythingAndLogsEachStep) {
  EXPECT_EQ(Run({"/D=C:\\Program Files\\Brontel"}), kExitInstalled);
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
  EXPECT_EQ(testing::ReadLink(env_.Files(), env_.LinkFile()).Path,
            "C:\\Program Files\\Brontel\\BRONTEL.EXE");
  // With no /README switch, the run starts no process.
  EXPECT_TRUE(services_.process.started.empty());  // no README
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 4u);
  // The first three lines come in a fixed order: version, command line, destination.
  EXPECT_EQ(lines[0], std::string("Brontel Setup ") + kProductVersion);
  EXPECT_EQ(lines[1], "Command line: brontel-setup /S ...");
  EXPECT_EQ(lines[2], "Destination: C:\\Program Files\\Brontel");
  for (const auto& name : kPayloadFiles) {
    EXPECT_TRUE(Logged("Expanded C:\\Program Files\\Brontel\\" + name)) << name;
  }
  EXPECT_TRUE(Logged("Added the Start Menu shortcut to C:\\Program Files\\Brontel\\BRONTEL.EXE"));
  EXPECT_EQ(lines.back(), "Exit code 0");
}

// What the switches answer, over an earlier installation whose files the user changed.
TEST_F(UnattendedTest, TheSwitchesAnswerTheQuestionsAndMissingOnesMeanYes) {
  // kept means SITES.INI keeps its old content, backups means each old file is copied into Backup,
  // and shortcut means the Start Menu link exists.
  struct Case {
    std::vector<std::string> switches;
    bool kept;
    bool backups;
    bool shortcut;
  } const cases[] = {
      {{}, true, true, true},
      {{"/KEEPSITES=0", "/BACKUP=0", "/SHORTCUT=0"}, false, false, false},
      {{"/KEEPSITES=1", "/BACKUP=0"}, true, false, true},
  };
  for (const Case& c : cases) {
    // The switch count tells the three cases apart: 0, 3 and 2.
    SCOPED_TRACE(c.switches.size());
    // Each case starts over from an earlier installation whose files all read "old " plus their
    // name.
    env_.RemoveTree(env_.Root() + "Program Files");
    env_.RemoveTree(env_.Programs());
    env_.MakeFolders(env_.Programs());
    MarkInstalled("old ");
    EXPECT_EQ(Run(c.switches), kExitInstalled);
    for (const auto& name : kPayloadFiles) {
      // SITES.INI is the only file a run can keep; every other file is replaced by the payload.
      const bool kept = c.kept && name == "SITES.INI";
      EXPECT_EQ(Installed(name), kept ? "old " + name : PayloadFile(name)) << name;
      EXPECT_EQ(env_.Read(env_.Dest() + "\\Backup\\" + name), c.backups ? "old " + name : "");
    }
    EXPECT_EQ(env_.IsFile(env_.LinkFile()), c.shortcut);
    EXPECT_EQ(Logged("Kept " + env_.Dest() + "\\SITES.INI"), c.kept);
  }
}

// Each way a run can fail: its exit code, its reason in the log, and nothing changed.
TEST_F(UnattendedTest, EachFailureHasItsExitCodeAndReasonAndChangesNothing) {
  MarkInstalled("old ");
  platform::testing::FaultFileSystem full(&env_.Files());
  full.SetDiskFull(100000);  // room for the log, not for the payload
  services_.files = &full;
  EXPECT_EQ(Run({}), kExitFailed);
  // The runs after this one go without the disk-full file system.
  services_.files = nullptr;
  EXPECT_TRUE(
      Logged("Error: Not enough disk space to expand C:\\Program Files\\Brontel\\"
             "Brontel.exe."));
  ExpectAllOld();

  {
    // While this lock is held, the run sees another installation and stops; the lock is released
    // at the end of the block.
    const auto other = services_.process.LockInstance(kInstallLockName);
    ASSERT_NE(other.lock, nullptr);
    EXPECT_EQ(Run({}), kExitAlreadyRunning);
    EXPECT_TRUE(Logged("Error: another installation of Brontel is running."));
  }
  // A lock that the system cannot make is no other installation: waiting would not mend it.
  services_.process.locks.RefuseLocks(std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_EQ(Run({}), kExitFailed);
  services_.process.locks.RefuseLocks({});
  EXPECT_TRUE(
      Logged("Error: The lock that keeps two installations of Brontel apart cannot be made: No "
             "such file or directory."));
  // A failed run ends its log with "Exit code 2".
  EXPECT_EQ(LogLines().back(), "Exit code 2");
  ExpectAllOld();

  EXPECT_EQ(Run({"/D=C:\\"}), kExitBadCommandLine);
  EXPECT_TRUE(Logged("Error: Please choose a folder, not the root of a drive."));
  EXPECT_EQ(Run({"/X"}), kExitBadCommandLine);
  EXPECT_TRUE(
      Logged("Error: \"/X\" is not a switch of this installer (brontel-setup /? lists "
             "the switches)."));
  // A rejected command line ends the log with "Exit code 3".
  EXPECT_EQ(LogLines().back(), "Exit code 3");

  // A file held open is tried again once a second for ten seconds, then named.
  std::error_code error;
  // Holding readme.txt open until the end of the test keeps it from being replaced, so every retry
  // fails.
  auto held = env_.Files().OpenFileForReading(env_.Dest() + "\\readme.txt", error);
  ASSERT_TRUE(held) << error.message();
  EXPECT_EQ(Run({}), kExitFailed);
  // Ten one-second waits were recorded by the sleep hook, which means no earlier run in this test
  // waited.
  EXPECT_EQ(slept_, std::vector<std::chrono::milliseconds>(10, std::chrono::seconds(1)));
  EXPECT_TRUE(
      Logged("Error: The file C:\\Program Files\\Brontel\\readme.txt cannot be replaced: "
             "it is in use by another program (tried for 10 seconds)."));
  ExpectAllOld();
}

}  // namespace
}  // namespace brontel
