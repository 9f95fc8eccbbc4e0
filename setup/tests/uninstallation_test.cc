// Removing an installation through the core alone, over drive C: in memory: what goes, what the
// user made stays unless they say otherwise, and the running uninstaller is handed off last.
#include "setup/core/uninstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/sha256.h"
#include "platform/file_system.h"
#include "platform/testing/fault_file_system.h"
#include "setup/core/install_record.h"
#include "setup/core/installation.h"
#include "setup/core/shell_link.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;

class NoQuestions : public InstallObserver {
 public:
  bool AskKeepSiteDatabase() override { return false; }
  bool AskAddShortcut() override { return false; }
  bool AskViewReadme() override { return false; }
  bool AskRetryReplace(const std::string&, std::error_code) override { return false; }
};

// Records the questions and answers them from queues (no, when one runs dry).
class RecordingUninstallObserver : public UninstallObserver {
 public:
  // Each offer is kept as its changed files followed by Backup.
  bool AskRemoveKept(const RemovalOffer& offer) override {
    std::vector<std::string> paths = offer.changed;
    if (!offer.backup.empty()) paths.push_back(offer.backup);
    asked_kept.push_back(paths);
    return Next(remove_kept);
  }
  bool AskRetryRemove(const std::string& path, std::error_code error) override {
    retries.push_back(path + ": " + error.message());
    if (on_retry) on_retry();
    return Next(retry);
  }
  void Warn(const std::string& text) override { warnings.push_back(text); }

  std::deque<bool> remove_kept;
  std::deque<bool> retry;
  std::function<void()> on_retry;
  std::vector<std::vector<std::string>> asked_kept;
  std::vector<std::string> retries;
  std::vector<std::string> warnings;

 private:
  static bool Next(std::deque<bool>& answers) {
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Public, so that the cases of a table can change the installation through it.
class UninstallationTest : public ::testing::Test {
 public:
  // An installation as the installer makes it: the payload, the uninstaller, the shortcut and
  // the entry, with backups of the files it replaces.
  void Install(const std::string& folder) {
    services_.process.executable = env_.Installer();
    InstallPlan plan;
    plan.DestDir = folder;
    plan.BackupReplaced = true;
    plan.KeepSiteDatabase = true;
    plan.AddShortcut = true;
    plan.ViewReadme = false;
    TVondral archive(&services_.Files());
    NoQuestions observer;
    Installation installation(services_, archive, plan, observer);
    ASSERT_EQ(installation.Run(), InstallOutcome::kInstalled);
  }
  // Runs the uninstaller that lies in `folder`, as a double click on it would.
  UninstallOutcome Uninstall(const std::string& folder, std::optional<bool> remove_kept = {}) {
    services_.process.executable = folder + "\\" + kUninstallerName;
    UninstallPlan plan;
    plan.folder = folder;
    plan.remove_kept = remove_kept;
    Uninstallation uninstallation(services_, plan, observer_);
    const UninstallOutcome outcome = uninstallation.Run();
    kept_ = uninstallation.Kept();
    holds_others_ = uninstallation.HoldsOthers();
    return outcome;
  }
  std::string In(const std::string& name) const { return dest_ + "\\" + name; }
  bool EntryExists() { return env_.MachineHive().KeyExists(kUninstallKey); }
  // Every file left below the folder, sorted.
  std::vector<std::string> Left() const {
    auto files = env_.FilesBelow(dest_);
    std::sort(files.begin(), files.end());
    return files;
  }

  testing::InstallEnvironment env_;
  testing::RecordingEnv services_{&env_.Services()};
  RecordingUninstallObserver observer_;
  const std::string dest_ = env_.Dest();
  std::vector<std::string> kept_;
  bool holds_others_ = false;
};

// The installation goes, in order: every file, the shortcut and the entry are gone by the time
// the running uninstaller hands itself off, and it is still there at that moment.
TEST_F(UninstallationTest, AnUntouchedInstallationGoesWithTheUninstallerHandedOffLast) {
  Install(dest_);
  ASSERT_TRUE(EntryExists());
  ASSERT_TRUE(env_.IsFile(env_.LinkFile()));
  std::vector<std::string> left_at_hand_off;
  bool shortcut_at_hand_off = true, entry_at_hand_off = true;
  services_.process.on_remove_after_exit = [&] {
    left_at_hand_off = Left();
    shortcut_at_hand_off = env_.IsFile(env_.LinkFile());
    entry_at_hand_off = EntryExists();
  };
  EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);

  // The installation made the folder and, on this empty drive, the one above it: both go once
  // empty, the deepest first.
  const std::vector<std::pair<std::string, std::vector<std::string>>> hand_off = {
      {In(kUninstallerName), {dest_, env_.Root() + "Program Files"}}};
  EXPECT_EQ(services_.process.removals_after_exit, hand_off);
  EXPECT_EQ(left_at_hand_off, std::vector<std::string>{In(kUninstallerName)});
  EXPECT_FALSE(shortcut_at_hand_off);
  EXPECT_FALSE(entry_at_hand_off);
  EXPECT_TRUE(observer_.asked_kept.empty());
  EXPECT_TRUE(kept_.empty());
  EXPECT_TRUE(observer_.warnings.empty());
}

// The record lies in a folder others may write to: a line added to it that names a file outside
// the folder makes it no record, and the removal goes on as without one, touching nothing outside.
TEST_F(UninstallationTest, ARecordLineThatLeavesTheFolderTouchesNothingOutside) {
  const std::string victim = env_.Root() + "victim.txt";
  env_.Write(victim, "not Brontel's");
  Install(dest_);
  const std::string record = env_.Read(In(kInstallRecordName));
  env_.Write(In(kInstallRecordName),
             record + "file 13 " + Sha256Hex("not Brontel's") + " ..\\..\\victim.txt\n");
  EXPECT_EQ(Uninstall(dest_, true), UninstallOutcome::kRemoved);
  EXPECT_EQ(env_.Read(victim), "not Brontel's");
  ASSERT_EQ(observer_.warnings.size(), 1u);
  EXPECT_NE(observer_.warnings[0].find("cannot be read"), std::string::npos)
      << observer_.warnings[0];
  // Without a record the payload files go, as they were written.
  for (const auto& name : testing::kPayloadFiles) EXPECT_FALSE(env_.IsFile(In(name))) << name;
}

// A journal that the start could neither finish nor undo is never written over: the uninstaller
// stops before it changes anything.
TEST_F(UninstallationTest, ALeftJournalStopsTheRemovalBeforeAnyChange) {
  Install(dest_);
  env_.Write(In("install.jnl"), "a journal nobody could end");
  EXPECT_THROW(Uninstall(dest_), EInOutError);
  for (const auto& name : testing::kPayloadFiles) EXPECT_TRUE(env_.IsFile(In(name))) << name;
  EXPECT_EQ(env_.Read(In("install.jnl")), "a journal nobody could end");
  EXPECT_TRUE(EntryExists());
}

// What the user changed stays, and is asked about; what no installation wrote stays without a
// question; the rest goes. Running the uninstaller a second time finds nothing more of the
// installation to remove.
TEST_F(UninstallationTest, WhatTheUserMadeStaysUnlessTheySayOtherwise) {
  struct Case {
    const char* name;
    std::function<void(UninstallationTest&)> change;
    std::vector<std::string> kept;  // names below the folder
    bool shortcut_stays = false;
    std::vector<std::string> others = {};  // names below the folder that are not Brontel's
  };
  const std::vector<Case> cases = {
      {"site database changed",
       [](UninstallationTest& t) { t.env_.Write(t.In("SITES.INI"), "[my sites]"); },
       {"SITES.INI"}},
      {"backups of an earlier installation",
       [](UninstallationTest& t) {
         t.env_.Write(t.In("readme.txt"), "an older readme");
         t.Install(t.dest_);  // replaces it, with a backup
       },
       {"Backup"}},
      {"a file of the user's own",
       [](UninstallationTest& t) { t.env_.Write(t.In("notes.txt"), "mine"); },
       {},
       false,
       {"notes.txt"}},
      {"the program replaced by another version",
       [](UninstallationTest& t) { t.env_.Write(t.In("Brontel.exe"), "Brontel 2.03"); },
       {"Brontel.exe"}},
      {"two lines of the README swapped (same byte sum)",
       [](UninstallationTest& t) {
         std::string text = PayloadFile("readme.txt");
         const auto first = text.find('\n');
         const auto second = text.find('\n', first + 1);
         ASSERT_NE(second, std::string::npos);
         std::rotate(text.begin(), text.begin() + first + 1, text.begin() + second + 1);
         ASSERT_NE(text, PayloadFile("readme.txt"));
         t.env_.Write(t.In("readme.txt"), text);
       },
       {"readme.txt"}},
      {"the shortcut leads elsewhere",
       [](UninstallationTest& t) {
         AddStartMenuShortcut(t.services_, t.env_.Root() + "Elsewhere\\");
       },
       {},
       true},
      {"the entry is missing",
       [](UninstallationTest& t) { DeleteUninstallEntry(t.services_); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env_.RemoveTree(dest_);
    env_.RemoveTree(env_.Programs());
    env_.MakeFolders(env_.Programs());
    Install(dest_);
    c.change(*this);
    observer_ = RecordingUninstallObserver();
    EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);

    std::vector<std::string> kept, left = {In(kUninstallerName)};
    for (const std::string& name : c.kept) kept.push_back(In(name));
    EXPECT_EQ(kept_, kept);
    if (kept.empty()) {
      EXPECT_TRUE(observer_.asked_kept.empty());
    } else {
      EXPECT_EQ(observer_.asked_kept, std::vector<std::vector<std::string>>{kept});
    }
    for (const std::string& name : c.others) left.push_back(In(name));
    EXPECT_EQ(holds_others_, !c.others.empty());
    for (const std::string& path : kept) {
      if (env_.IsFolder(path)) {
        for (const auto& file : env_.FilesBelow(path)) left.push_back(file);
      } else {
        left.push_back(path);
      }
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Left(), left);
    EXPECT_EQ(env_.IsFile(env_.LinkFile()), c.shortcut_stays);
    EXPECT_FALSE(EntryExists());
    EXPECT_TRUE(observer_.warnings.empty());

    // Once more: with the record gone nothing there is Brontel's, and nothing is touched.
    observer_ = RecordingUninstallObserver();
    EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kNotInstalled);
    EXPECT_TRUE(observer_.asked_kept.empty());
    EXPECT_EQ(Left(), left);
  }
}

// Said yes, the changed files, Backup and its numbered copies go as well; what no installation
// wrote still stays.
TEST_F(UninstallationTest, YesRemovesTheUsersFilesAndBackupToo) {
  Install(dest_);
  env_.Write(In("readme.txt"), "an older readme");
  Install(dest_);
  env_.Write(In("readme.txt"), "older still");
  Install(dest_);  // Backup\readme.txt and Backup\readme (1).txt
  env_.Write(In("SITES.INI"), "[my sites]");
  env_.Write(In("Notes\\today.txt"), "mine");
  ASSERT_TRUE(env_.IsFile(In("Backup\\readme (1).txt")));
  observer_.remove_kept = {true};
  EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
  EXPECT_EQ(observer_.asked_kept,
            (std::vector<std::vector<std::string>>{{In("SITES.INI"), In("Backup")}}));
  EXPECT_EQ(Left(), (std::vector<std::string>{In("Notes\\today.txt"), In(kUninstallerName)}));
  EXPECT_FALSE(env_.IsFolder(In("Backup")));
}

// Partial files that a killed installation left go with the installation, and a read-only
// payload file is no obstacle.
TEST_F(UninstallationTest, LeftoversAndReadOnlyFilesGo) {
  Install(dest_);
  env_.Write(In("readme.txt.~partial"), "half");
  env_.Write(In(std::string(kUninstallerName) + ".~partial"), "half");
  ASSERT_FALSE(env_.Files().SetAttributes(In("versions.txt"), platform::kAttrReadOnly));
  EXPECT_EQ(Uninstall(dest_, false), UninstallOutcome::kRemoved);
  EXPECT_EQ(Left(), std::vector<std::string>{In(kUninstallerName)});
  EXPECT_TRUE(observer_.retries.empty());
}

// A file in use is found in the check, before anything goes, whatever its read-only bit: Cancel
// leaves everything; Retry, once it is free, goes on.
TEST_F(UninstallationTest, AFileInUseIsAskedAboutBeforeAnythingGoes) {
  struct Case {
    const char* what;
    const char* name;  // in the folder
    bool partial;      // made for the case, read-only and held for writing; else held open
  };
  const Case cases[] = {
      {"a payload file held open", "Brontel.hlp", false},
      // A partial file always goes, so this one is checked whatever its content.
      {"a read-only file held for writing", "versions.txt.~partial", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env_.RemoveTree(dest_);
    env_.MakeFolders(env_.Programs());
    services_.process.removals_after_exit.clear();
    observer_ = RecordingUninstallObserver();
    Install(dest_);
    const std::string path = In(c.name);
    std::error_code error;
    std::unique_ptr<FileHandle> held;
    if (c.partial) {
      held = env_.Files().CreateWritableFile(path, error);
      ASSERT_NE(held, nullptr);
      ASSERT_FALSE(env_.Files().SetAttributes(path, platform::kAttrReadOnly));
    } else {
      held = env_.Files().OpenFile(path, error);
      ASSERT_NE(held, nullptr);
    }
    const std::vector<std::string> before = Left();

    EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kCancelled);
    ASSERT_EQ(observer_.retries.size(), 1u);
    EXPECT_TRUE(observer_.retries[0].starts_with(path + ": ")) << observer_.retries[0];
    EXPECT_EQ(Left(), before);
    EXPECT_TRUE(EntryExists());
    EXPECT_TRUE(env_.IsFile(env_.LinkFile()));
    EXPECT_TRUE(services_.process.removals_after_exit.empty());

    observer_ = RecordingUninstallObserver();
    observer_.retry = {true};
    observer_.on_retry = [&held] { held.reset(); };
    EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
    EXPECT_EQ(Left(), std::vector<std::string>{In(kUninstallerName)});
  }
}

// The entry of another folder's installation is not this uninstaller's to remove.
TEST_F(UninstallationTest, AnEntryThatNamesAnotherFolderStays) {
  const std::string other = env_.Root() + "Other Brontel";
  Install(dest_);
  Install(other);
  EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
  EXPECT_TRUE(UninstallEntryNamesFolder(services_, other + "\\"));
  // The shortcut is the later installation's too.
  EXPECT_TRUE(env_.IsFile(env_.LinkFile()));
}

// Each kind of folder an installation can meet, removed by an uninstaller that runs from
// elsewhere (as the removal copy does) and is answered No: only what installations wrote goes,
// only changed recorded files and a Backup they made are offered, and only folders they made
// are removed, once empty.
TEST_F(UninstallationTest, OnlyWhatInstallationsWroteIsRemovedOrOffered) {
  using Change = std::function<void(UninstallationTest&, const std::string&)>;
  const Change nothing = [](UninstallationTest&, const std::string&) {};
  struct Case {
    const char* name;
    std::string dest;
    Change before;                     // before the installation
    Change after;                      // between the installation and the removal
    std::vector<std::string> offered;  // below dest
    std::vector<std::string> left;     // files below dest afterwards
    std::vector<std::string> gone;     // folders removed
    std::vector<std::string> stay;     // folders left
  };
  const auto older_readme = [](UninstallationTest& t, const std::string& dest) {
    t.env_.Write(dest + "\\readme.txt", "an older readme");
    t.Install(dest);
  };
  const std::vector<Case> cases = {
      {"fresh folder",
       "C:\\Fresh\\Brontel",
       nothing,
       nothing,
       {},
       {},
       {"C:\\Fresh\\Brontel", "C:\\Fresh"},
       {}},
      {"existing folder with user files",
       "C:\\Work",
       [](UninstallationTest& t, const std::string& dest) {
         t.env_.Write(dest + "\\thesis.doc", "chapter one");
         t.env_.Write(dest + "\\notes\\monday.txt", "ideas");
       },
       nothing,
       {},
       {"notes\\monday.txt", "thesis.doc"},
       {},
       {"C:\\Work", "C:\\Work\\notes"}},
      {"re-installation",
       "C:\\Again",
       nothing,
       older_readme,
       {"Backup"},
       {"Backup\\Brontel.exe", "Backup\\Brontel.hlp", "Backup\\SITES.INI", "Backup\\readme.txt",
        "Backup\\versions.txt"},
       {},
       {"C:\\Again"}},
      {"installation from before records",
       "C:\\Older",
       nothing,
       [](UninstallationTest& t, const std::string& dest) {
         ASSERT_FALSE(t.env_.Files().RemoveFile(dest + "\\install.rec"));
         t.env_.Write(dest + "\\readme.txt", "edited");
         t.env_.Write(dest + "\\thesis.doc", "chapter one");
       },
       {},
       {"readme.txt", "thesis.doc"},
       {},
       {"C:\\Older"}},
      {"installation from before records, untouched",
       "C:\\Oldest",
       nothing,
       [](UninstallationTest& t, const std::string& dest) {
         ASSERT_FALSE(t.env_.Files().RemoveFile(dest + "\\install.rec"));
       },
       {},
       {},
       {"C:\\Oldest"},
       {}},
      {"a changed recorded file",
       "C:\\Edited",
       nothing,
       [](UninstallationTest& t, const std::string& dest) {
         t.env_.Write(dest + "\\versions.txt", "edited");
       },
       {"versions.txt"},
       {"versions.txt"},
       {},
       {"C:\\Edited"}},
      {"a kept site database",
       "C:\\Sites",
       [](UninstallationTest& t, const std::string& dest) {
         t.env_.Write(dest + "\\SITES.INI", "[my sites]");
       },
       nothing,
       {"Backup"},
       {"Backup\\SITES.INI", "SITES.INI"},
       {},
       {"C:\\Sites"}},
      {"Backup there before",
       "C:\\Kept",
       [](UninstallationTest& t, const std::string& dest) {
         t.env_.Write(dest + "\\Backup\\mine.txt", "mine");
         t.env_.Write(dest + "\\readme.txt", "the user's readme");
       },
       nothing,
       {},
       {"Backup\\mine.txt", "Backup\\readme.txt"},
       {},
       {"C:\\Kept\\Backup"}},
      {"a link in Backup's place",
       "C:\\Linked",
       nothing,
       [older_readme](UninstallationTest& t, const std::string& dest) {
         older_readme(t, dest);
         t.env_.RemoveTree(dest + "\\Backup");
         t.env_.Write("C:\\Elsewhere\\keep.txt", "behind the link");
         ASSERT_FALSE(t.env_.MemoryFiles()->MakeLink(dest + "\\Backup", "C:\\Elsewhere"));
       },
       {"Backup"},
       {"Backup\\keep.txt"},
       {},
       {"C:\\Linked", "C:\\Elsewhere"}},
      {"a second folder made by /D=",
       "C:\\Tools\\a\\b",
       [](UninstallationTest& t, const std::string&) { t.env_.MakeFolders("C:\\Tools"); },
       nothing,
       {},
       {},
       {"C:\\Tools\\a\\b", "C:\\Tools\\a"},
       {"C:\\Tools"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before(*this, c.dest);
    Install(c.dest);
    c.after(*this, c.dest);
    observer_ = RecordingUninstallObserver();
    services_.process.executable = "C:\\Temp\\brontel-remove.exe";
    UninstallPlan plan;
    plan.folder = c.dest;
    Uninstallation uninstallation(services_, plan, observer_);
    EXPECT_EQ(uninstallation.Run(), UninstallOutcome::kRemoved);

    std::vector<std::vector<std::string>> offered;
    if (!c.offered.empty()) offered.emplace_back();
    for (const std::string& name : c.offered) offered.back().push_back(c.dest + "\\" + name);
    EXPECT_EQ(observer_.asked_kept, offered);
    std::vector<std::string> left;
    for (const std::string& name : c.left) left.push_back(c.dest + "\\" + name);
    std::vector<std::string> files = env_.FilesBelow(c.dest);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, left);
    for (const std::string& folder : c.gone) EXPECT_FALSE(env_.IsFolder(folder)) << folder;
    for (const std::string& folder : c.stay) EXPECT_TRUE(env_.IsFolder(folder)) << folder;
    EXPECT_TRUE(observer_.warnings.empty());
  }
  EXPECT_EQ(env_.Read("C:\\Elsewhere\\keep.txt"), "behind the link");
}

// A Backup replaced by a link goes as the link when the user says so: nothing behind it is
// removed, and nothing there stops the removal.
TEST_F(UninstallationTest, ALinkGoesAsTheLinkAlone) {
  Install(dest_);
  env_.Write(In("readme.txt"), "an older readme");
  Install(dest_);
  env_.RemoveTree(In("Backup"));
  env_.Write("C:\\Elsewhere\\readme.txt.~partial", "the user's");
  env_.Write("C:\\Elsewhere\\Sub\\deep.txt", "the user's too");
  ASSERT_FALSE(env_.MemoryFiles()->MakeLink(In("Backup"), "C:\\Elsewhere"));
  std::error_code error;
  const auto held = env_.Files().CreateWritableFile("C:\\Elsewhere\\Sub\\deep.txt", error);
  ASSERT_NE(held, nullptr);
  observer_.remove_kept = {true};
  EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
  EXPECT_TRUE(observer_.retries.empty());
  EXPECT_FALSE(env_.Files().GetAttributes(In("Backup")));
  EXPECT_EQ(env_.Read("C:\\Elsewhere\\readme.txt.~partial"), "the user's");
  EXPECT_TRUE(env_.IsFile("C:\\Elsewhere\\Sub\\deep.txt"));
}

// A removal refused at its n-th rename aside, for each n, puts everything back: the folder, the
// shortcut and the entry are as before. One whose n-th deletion fails, once everything is aside,
// still removes the rest, and its journal lets the next start delete what was left.
TEST_F(UninstallationTest, ARemovalIsAllOrNothing) {
  platform::testing::FaultFileSystem faults(&env_.Files());
  int renames = 0;
  int removals = 0;
  {
    Install(dest_);
    services_.files = &faults;
    ASSERT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
    renames = faults.CallCount(platform::testing::Change::kRename);
    removals = faults.CallCount(platform::testing::Change::kRemoveFile);
    services_.files = nullptr;
    services_.process.removals_after_exit.clear();
  }
  ASSERT_GE(renames, 7);  // five files, the uninstaller, the shortcut and the record
  for (int n = 1; n <= renames; ++n) {
    SCOPED_TRACE("refused rename " + std::to_string(n));
    env_.RemoveTree(dest_);
    env_.MakeFolders(env_.Programs());
    Install(dest_);
    const std::vector<std::string> before = Left();
    const std::string link = env_.Read(env_.LinkFile());
    platform::testing::FaultFileSystem refusing(&env_.Files());
    services_.files = &refusing;
    observer_ = RecordingUninstallObserver();
    refusing.FailCall(platform::testing::Change::kRename, n, std::errc::device_or_resource_busy);
    EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kCancelled);
    EXPECT_EQ(observer_.retries.size(), 1u);
    EXPECT_EQ(Left(), before);
    EXPECT_EQ(env_.Read(env_.LinkFile()), link);
    EXPECT_TRUE(EntryExists());
    EXPECT_TRUE(services_.process.removals_after_exit.empty());
    services_.files = nullptr;
  }
  int warned = 0;
  for (int n = 1; n <= removals; ++n) {
    SCOPED_TRACE("failing deletion " + std::to_string(n));
    env_.RemoveTree(dest_);
    env_.MakeFolders(env_.Programs());
    Install(dest_);
    platform::testing::FaultFileSystem failing(&env_.Files());
    services_.files = &failing;
    observer_ = RecordingUninstallObserver();
    failing.FailCall(platform::testing::Change::kRemoveFile, n);
    EXPECT_EQ(Uninstall(dest_), UninstallOutcome::kRemoved);
    EXPECT_FALSE(EntryExists());
    EXPECT_FALSE(env_.IsFile(env_.LinkFile()));
    services_.files = nullptr;
    // The next start deletes what was left aside, the shortcut outside the folder included.
    std::vector<std::string> warnings;
    const auto recovery = RecoverInterruptedChange(
        env_.Services(), dest_, [&](const std::string& text) { warnings.push_back(text); });
    if (recovery) {
      EXPECT_TRUE(recovery->finished);
    }
    // A file put aside that stays was named to the user, and left for that next start.
    for (const std::string& warning : observer_.warnings) {
      EXPECT_TRUE(
          warning.starts_with("The file ") &&
          warning.ends_with(" The next run of the installer or the uninstaller tries again."))
          << warning;
      EXPECT_TRUE(recovery.has_value());
    }
    warned += observer_.warnings.empty() ? 0 : 1;
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(Left(), std::vector<std::string>{In(kUninstallerName)});
    EXPECT_FALSE(env_.IsFile(env_.LinkFile() + ".~gone"));
    services_.process.removals_after_exit.clear();
  }
  EXPECT_GE(warned, 7);  // each file put aside
}

}  // namespace
}  // namespace brontel
