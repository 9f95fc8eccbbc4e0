// The installer as an administrator runs it: brontel-setup itself, started with /S in a process
// of its own, into a scratch folder on the real disk. On Linux it runs with no display at all;
// under Wine it is the Windows program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/testing/run_program.h"
#include "platform/testing/scoped_env_variable.h"
#include "platform/testing/scratch_folder.h"
#include "setup/core/exit_codes.h"
#include "setup/core/file_io.h"
#include "setup/core/shell_folder.h"
#include "setup/core/uninstall_entry.h"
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
  bool LogHas(const std::string& text, const char* log = "setup.log") const {
    return Host(log).find(text) != std::string::npos;
  }
  // The uninstaller as the list of installed programs starts it without a window: its
  // QuietUninstallString as written where there is a registry, else the uninstaller with /S;
  // with /LOG=<scratch>uninstall.log.
  int RunQuietUninstall() {
    std::vector<std::string> argv;
#ifdef _WIN32
    const auto quiet = Entry()->Value(kUninstallKey, "QuietUninstallString");
    if (!quiet || !quiet->data.starts_with('"')) {
      ADD_FAILURE() << "no QuietUninstallString";
      return -1;
    }
    const std::size_t end = quiet->data.find('"', 1);
    argv.push_back(quiet->data.substr(1, end - 1));
    for (std::size_t at = end + 1; at < quiet->data.size();) {
      const std::size_t word = quiet->data.find_first_not_of(' ', at);
      if (word == std::string::npos) break;
      at = std::min(quiet->data.find(' ', word), quiet->data.size());
      argv.push_back(quiet->data.substr(word, at - word));
    }
#else
    argv = {scratch_.HostPath("My Programs\\Brontel\\uninstall").string(), "/S"};
#endif
    argv.push_back("/LOG=" + scratch_.Path() + "uninstall.log");
    return platform::testing::RunProgramAndWait(argv,
                                                {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  }
  static std::shared_ptr<platform::RegistryView> Entry() {
    return platform::Env::Default()->EditRegistry(platform::RegistryRoot::kLocalMachine)->View();
  }
  // The lock files in the test's temporary folder: on POSIX the installation lock's file once a
  // run took it (Windows keeps the lock as a mutex, and makes no file).
  std::vector<std::string> LockFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.HostPath("temp"))) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(kInstallLockName) && name.ends_with(".lock")) names.push_back(name);
    }
    return names;
  }
  static std::string MadeTemp(const platform::testing::ScratchFolder& scratch) {
    const std::filesystem::path temp = scratch.HostPath("temp");
    std::filesystem::create_directories(temp);
    return temp.string();
  }

  platform::testing::ScratchFolder scratch_;
  // The installation lock of the test and of the programs it runs goes where the temporary
  // folder is: the test's own, so it never meets the machine's installers or other test runs.
  const platform::testing::ScopedEnv temp_{"TMPDIR", MadeTemp(scratch_)};
  // Blanks in the folder's name: /D= takes them as they are.
  const std::string dest_ = scratch_.Path() + "My Programs\\Brontel";
};

TEST_F(SilentProgramTest, InstallsWithoutAWindowThenKeepsAChangedSiteDatabase) {
  ASSERT_EQ(Run({"/D=" + dest_}), kExitInstalled) << Host("setup.log");
#ifndef _WIN32
  // The run's lock was the file in the test's temporary folder.
  EXPECT_EQ(LockFiles().size(), 1u);
#endif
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
  ASSERT_NE(running.lock, nullptr);
#ifndef _WIN32
  ASSERT_EQ(LockFiles().size(), 1u);  // where the program looks for it too
#endif
  EXPECT_EQ(Run({"/D=" + dest_}), kExitAlreadyRunning);
  EXPECT_TRUE(LogHas("Error: another installation of Brontel is running.")) << Host("setup.log");
  EXPECT_FALSE(scratch_.Exists("My Programs\\Brontel"));
}

// Installed silently, removed silently as the list of installed programs would: the entry
// names everything, and afterwards the folder, the shortcut and the entry are gone.
TEST_F(SilentProgramTest, TheQuietUninstallStringRemovesTheWholeInstallation) {
#ifdef _WIN32
  // The uninstaller's temporary folder, where its copy goes.
  const platform::testing::ScopedEnv tmp{"TMP", scratch_.HostPath("temp").string()};
#endif
  // The folder above is the user's, so it stays.
  scratch_.WriteFile("My Programs\\mine.txt", "mine");
  ASSERT_EQ(Run({"/D=" + dest_}), kExitInstalled) << Host("setup.log");
  platform::Env& env = *platform::Env::Default();
  const std::string link = ShellFolderPath(env, "Programs") + "\\Brontel.lnk";
  ASSERT_TRUE(FileExists(env.Files(), link));
#ifdef _WIN32
  // The size as the installer counts it: the five files and the uninstaller, in KiB.
  std::int64_t bytes = 0;
  for (const char* name :
       {"Brontel.exe", "Brontel.hlp", "readme.txt", "SITES.INI", "versions.txt", "uninstall.exe"}) {
    bytes += static_cast<std::int64_t>(Host("My Programs\\Brontel\\" + std::string(name)).size());
  }
  testing::ExpectUninstallEntry(*Entry(), dest_, InstallDateText(std::time(nullptr)),
                                static_cast<std::uint32_t>((bytes + 1023) / 1024));
#else
  EXPECT_TRUE(scratch_.Exists("My Programs\\Brontel\\uninstall"));
#endif

  EXPECT_EQ(RunQuietUninstall(), kExitInstalled) << Host("uninstall.log");
  EXPECT_TRUE(LogHas("Brontel is removed.", "uninstall.log")) << Host("uninstall.log");
  // On Windows a copy of the uninstaller removes it, and the folder, once it has ended.
  for (int i = 0; i < 600 && scratch_.Exists("My Programs\\Brontel"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(scratch_.Exists("My Programs\\Brontel"));
  EXPECT_EQ(Host("My Programs\\mine.txt"), "mine");
  EXPECT_FALSE(FileExists(env.Files(), link));
  EXPECT_FALSE(Entry()->KeyExists(kUninstallKey));
#ifdef _WIN32
  // The copy ran from a folder of its own in the temporary folder, under a random name.
  std::error_code error;
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.HostPath("temp"))) {
    if (entry.path().filename().string().starts_with("brontel-remove")) {
      copies.push_back(entry.path());
    }
  }
  ASSERT_EQ(copies.size(), 1u);
  const std::string name = copies[0].filename().string();
  EXPECT_EQ(name.size(), std::string("brontel-remove-").size() + 32) << name;
  // The installer's own program, which it installed as the uninstaller.
  const std::filesystem::path copy = copies[0] / "brontel-remove.exe";
  EXPECT_EQ(testing::ReadHostFile(copy.string()), testing::ReadHostFile(BRONTEL_SETUP_PROGRAM));
  // It has ended once its file can go (else the next restart would remove it).
  bool gone = false;
  for (int i = 0; i < 300 && !gone; ++i) {
    gone = std::filesystem::remove(copy, error);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone) << error.message();
#endif
}

// A file another program holds open stops the silent uninstaller, after its retries, with
// nothing removed.
TEST_F(SilentProgramTest, AFileInUseStopsTheUninstallerWithNothingRemoved) {
  ASSERT_EQ(Run({"/D=" + dest_}), kExitInstalled) << Host("setup.log");
  std::error_code error;
  const auto held = platform::Env::Default()->Files().OpenFile(dest_ + "\\Brontel.hlp", error);
  ASSERT_NE(held, nullptr) << error.message();
  EXPECT_EQ(RunQuietUninstall(), kExitFailed) << Host("uninstall.log");
  EXPECT_TRUE(LogHas("Error: The file " + dest_ +
                         "\\Brontel.hlp cannot be removed: it is in use by another program "
                         "(tried for 10 seconds).",
                     "uninstall.log"))
      << Host("uninstall.log");
  for (const auto& name : kPayloadFiles) {
    EXPECT_EQ(Host("My Programs\\Brontel\\" + name), PayloadFile(name)) << name;
  }
#ifdef _WIN32
  EXPECT_TRUE(Entry()->KeyExists(kUninstallKey));
#endif
}

}  // namespace
}  // namespace brontel
