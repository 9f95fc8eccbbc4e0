// The lock that every run holds on the folder it changes, over drive C: in memory: a start
// leaves the journal of a folder that another run holds alone, an installation or a removal
// into such a folder changes nothing and ends with code 4, and the lock never keeps a folder
// that a take-back removes. The other run is a second lock on the same file system, as another
// process, session or user has it.
#include "setup/core/folder_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/sha256.h"
#include "setup/core/exit_codes.h"
#include "setup/core/file_io.h"
#include "setup/core/install_record.h"
#include "setup/core/installation.h"
#include "setup/core/journal.h"
#include "setup/core/start_recovery.h"
#include "setup/core/unattended.h"
#include "setup/core/unattended_uninstall.h"
#include "setup/core/uninstall_entry.h"
#include "setup/core/uninstallation.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;

constexpr char kLog[] = "C:\\setup.log";

// Answers every question no; `cancel_at` (when set) cancels as that entry starts, and `at_entry`
// runs as each one does.
class Observer : public InstallObserver {
 public:
  void EntryStarting(std::int32_t index, const std::string&) override {
    if (at_entry) at_entry();
    cancelled_ = index == cancel_at;
  }
  bool Cancelled() override { return cancelled_; }
  bool AskKeepSiteDatabase() override { return false; }
  bool AskAddShortcut() override { return false; }
  bool AskViewReadme() override { return false; }
  bool AskRetryReplace(const std::string&, std::error_code) override { return false; }

  int cancel_at = -1;
  std::function<void()> at_entry;

 private:
  bool cancelled_ = false;
};

class RemoveAll : public UninstallObserver {
 public:
  bool AskRemoveKept(const RemovalOffer&) override { return true; }
  bool AskRetryRemove(const std::string&, std::error_code) override { return false; }
};

class FolderGuardTest : public ::testing::Test {
 protected:
  FolderGuardTest() { services_.process.executable = env_.Installer(); }

  // The lock of `folder` as another run holds it; null when it cannot be had.
  std::unique_ptr<platform::FolderLock> Lock(const std::string& folder) {
    std::error_code error;
    return env_.Files().LockFolder(folder, error);
  }
  InstallOutcome Install(const std::string& folder, Observer& observer) {
    InstallPlan plan;
    plan.DestDir = folder;
    plan.BackupReplaced = true;
    plan.KeepSiteDatabase = false;
    plan.AddShortcut = true;
    plan.ViewReadme = false;
    TVondral archive(&services_.Files());
    return Installation(services_, archive, plan, observer).Run();
  }
  UninstallOutcome Uninstall(const std::string& folder) {
    UninstallPlan plan;
    plan.folder = folder;
    plan.remove_kept = true;
    RemoveAll observer;
    return Uninstallation(services_, plan, observer).Run();
  }
  // Every file below `folder` with its content.
  std::map<std::string, std::string> Contents(const std::string& folder) const {
    std::map<std::string, std::string> contents;
    for (const std::string& path : env_.FilesBelow(folder)) contents[path] = env_.Read(path);
    return contents;
  }
  // A recovery at start of `folders`, collecting what it tells and warns.
  void Recover(const std::vector<std::string>& folders) {
    RecoverAtStart(
        services_, folders, [this](const std::string& text) { told_.push_back(text); },
        [this](const std::string& text) { warned_.push_back(text); });
  }
  // The log of the last unattended run, or "".
  std::string Log() const { return env_.Read(kLog); }

  testing::InstallEnvironment env_;
  testing::RecordingEnv services_{&env_.Services()};
  const std::string dest_ = env_.Dest();
  std::vector<std::string> told_;
  std::vector<std::string> warned_;
};

// A start leaves the journal of a folder that another run holds as it is, and says so; a held
// folder without a journal is nothing to say. Once the lock is free, the next start ends it.
TEST_F(FolderGuardTest, AStartLeavesTheJournalOfAFolderAnotherRunHolds) {
  testing::LeaveInterruptedInstallation(env_, dest_);
  const std::string quiet = env_.Root() + "Quiet";
  env_.MakeFolders(quiet);
  const std::map<std::string, std::string> before = Contents(dest_);
  auto held = Lock(dest_);
  ASSERT_NE(held, nullptr);
  const auto held_quiet = Lock(quiet);
  ASSERT_NE(held_quiet, nullptr);

  Recover({dest_, quiet});
  EXPECT_EQ(Contents(dest_), before);
  EXPECT_TRUE(told_.empty());
  EXPECT_EQ(warned_, std::vector<std::string>{"Another run of the installer or the uninstaller "
                                              "is changing " +
                                              dest_ + "; its journal is left to that run."});

  held.reset();
  Recover({dest_});
  EXPECT_EQ(told_, std::vector<std::string>{"Finished an interrupted installation of Brontel in " +
                                            dest_ + "."});
  EXPECT_EQ(env_.Read(dest_ + "\\readme.txt"), PayloadFile("readme.txt"));
  EXPECT_FALSE(env_.IsFile(JournalPath(dest_)));
  EXPECT_EQ(warned_.size(), 1u);
  EXPECT_NE(Lock(dest_), nullptr);
}

// A first installation that died before its renames is taken back at the next start, and the
// folders it made go too, though the start held the lock of the folder while it took it back.
TEST_F(FolderGuardTest, ATakeBackRemovesTheFoldersItMadeThoughTheyWereLocked) {
  const std::string tools = env_.Root() + "Tools";
  const std::string folder = tools + "\\Brontel";
  env_.Write(folder + "\\readme.txt.~partial", "cut short");
  Journal journal;
  journal.folder = folder;
  journal.made = {tools, folder};
  journal.staged = {{folder + "\\readme.txt.~partial",
                     static_cast<std::int64_t>(PayloadFile("readme.txt").size()),
                     Sha256Hex(PayloadFile("readme.txt"))}};
  journal.renames = {{folder + "\\readme.txt.~partial", folder + "\\readme.txt"}};
  ASSERT_FALSE(WriteJournal(env_.Files(), journal));

  Recover({folder});
  EXPECT_EQ(told_, std::vector<std::string>{"Undid an interrupted installation of Brontel in " +
                                            folder + "."});
  EXPECT_TRUE(warned_.empty());
  EXPECT_FALSE(env_.IsFolder(tools));
}

// An installation into a folder that another run holds changes nothing there and says why;
// unattended, it ends with code 4.
TEST_F(FolderGuardTest, AnInstallationIntoAFolderAnotherRunHoldsChangesNothing) {
  for (const auto& name : kPayloadFiles) env_.Write(dest_ + "\\" + name, "old " + name);
  const std::map<std::string, std::string> before = Contents(dest_);
  const auto held = Lock(dest_);
  ASSERT_NE(held, nullptr);
  const std::string text = "Another run of the installer or the uninstaller is changing " + dest_;

  Observer observer;
  try {
    Install(dest_, observer);
    ADD_FAILURE() << "the installation went on";
  } catch (const EFolderInUse& error) {
    EXPECT_EQ(error.Message(), text);
  }
  const RunRequest request =
      RequestFor(Program::kInstaller,
                 ParseCommandLine({"/S", std::string("/LOG=") + kLog, "/D=" + dest_}, std::nullopt),
                 "brontel-setup /S");
  EXPECT_EQ(RunUnattended(
                services_, request, [](std::chrono::milliseconds) {},
                [this](const InstallPlan& plan, UnattendedObserver& unattended) {
                  return InstallWithoutWindows(services_, plan, unattended);
                }),
            kExitAlreadyRunning);
  EXPECT_NE(Log().find("\r\nError: " + text + ".\r\nExit code 4\r\n"), std::string::npos) << Log();
  EXPECT_EQ(Contents(dest_), before);
  EXPECT_FALSE(env_.IsFile(env_.LinkFile()));
  EXPECT_FALSE(env_.MachineHive().KeyExists(kUninstallKey));
}

// A first installation makes its folder before anything else and holds the lock of it while it
// writes there; cancelled, it removes the folders it made, which the lock kept until it went.
TEST_F(FolderGuardTest, AFirstInstallationHoldsTheFolderItMakes) {
  const std::string tools = env_.Root() + "Tools";
  const std::string folder = tools + "\\Brontel";
  Observer observer;
  int held_at_entry = 0;
  observer.at_entry = [&] { held_at_entry += Lock(folder) == nullptr; };
  ASSERT_EQ(Install(folder, observer), InstallOutcome::kInstalled);
  EXPECT_EQ(held_at_entry, static_cast<int>(kPayloadFiles.size()));
  EXPECT_NE(Lock(folder), nullptr);
  InstallRecord record;
  ASSERT_EQ(ReadInstallRecord(env_.Files(), folder + "\\", record), RecordState::kFound);
  EXPECT_EQ(record.folders, (std::vector<std::string>{tools, folder}));

  const std::string other = env_.Root() + "Other\\Brontel";
  Observer cancelling;
  cancelling.cancel_at = 2;
  EXPECT_EQ(Install(other, cancelling), InstallOutcome::kCancelled);
  EXPECT_FALSE(env_.IsFolder(env_.Root() + "Other"));
}

// A removal of a folder that another run holds removes nothing and says why; unattended, it
// ends with code 4. Once the lock is free, it removes everything, the folder too.
TEST_F(FolderGuardTest, ARemovalOfAFolderAnotherRunHoldsRemovesNothing) {
  Observer observer;
  ASSERT_EQ(Install(dest_, observer), InstallOutcome::kInstalled);
  const std::map<std::string, std::string> before = Contents(dest_);
  auto held = Lock(dest_);
  ASSERT_NE(held, nullptr);

  EXPECT_THROW(Uninstall(dest_), EFolderInUse);
  services_.process.executable = dest_ + "\\" + kUninstallerName;
  EXPECT_EQ(
      RunSilentUninstall(services_,
                         RequestFor(Program::kUninstaller,
                                    ParseUninstallCommandLine({"/S", std::string("/LOG=") + kLog}),
                                    "uninstall /S"),
                         [](std::chrono::milliseconds) {}),
      kExitAlreadyRunning);
  EXPECT_NE(Log().find("\r\nError: Another run of the installer or the uninstaller is changing " +
                       dest_ + ".\r\nExit code 4\r\n"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Contents(dest_), before);
  EXPECT_TRUE(env_.MachineHive().KeyExists(kUninstallKey));

  held.reset();
  services_.process.executable = env_.Installer();
  EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
  EXPECT_FALSE(env_.IsFolder(dest_));
}

}  // namespace
}  // namespace brontel
