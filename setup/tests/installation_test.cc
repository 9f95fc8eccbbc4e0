// One installation through the core alone, over drive C: in memory and without any window: what
// each plan leaves in the folder and in Backup, byte for byte, and what the observer is told and
// asked, in order.
#include "setup/core/installation.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/memory_registry_view.h"
#include "platform/testing/memory_file_system.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;

// Records every call as a line and answers questions from a queue (no, when it runs dry).
class RecordingObserver : public InstallObserver {
 public:
  void ExtractionStarting(std::int32_t count) override { Add("starting " + std::to_string(count)); }
  void EntryStarting(std::int32_t, const std::string& name) override { Add("entry " + name); }
  void ExtractionDone() override { Add("done"); }
  bool AskKeepSiteDatabase() override { return Ask("keep?"); }
  bool AskAddShortcut() override { return Ask("shortcut?"); }
  bool AskViewReadme() override { return Ask("readme?"); }
  bool AskRetryReplace(const std::string& path, std::error_code) override {
    return Ask("retry " + path + "?");
  }
  void Warn(const std::string& text) override { Add("warn " + text); }

  std::deque<bool> answers;
  std::vector<std::string> calls;

 private:
  void Add(const std::string& call) { calls.push_back(call); }
  bool Ask(const std::string& question) {
    Add(question);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class InstallationTest : public ::testing::Test {
 protected:
  InstallOutcome Install(const InstallPlan& plan) {
    TVondral archive(&services_.Files());
    Installation installation(services_, archive, plan, observer_);
    const InstallOutcome outcome = installation.Run();
    EXPECT_EQ(installation.FileCount(), 5);
    EXPECT_EQ(installation.DestDirSlash(), dest_ + "\\");
    return outcome;
  }
  InstallPlan Plan(bool backups, std::optional<bool> keep, std::optional<bool> shortcut) const {
    InstallPlan plan;
    plan.DestDir = dest_;
    plan.BackupReplaced = backups;
    plan.KeepSiteDatabase = keep;
    plan.AddShortcut = shortcut;
    plan.ViewReadme = false;
    return plan;
  }
  // Every installed file with `content`, as an earlier installation the user changed.
  void MarkInstalled(const std::string& content) {
    for (const auto& name : kPayloadFiles) env_.Write(dest_ + "\\" + name, content + name);
  }
  std::string Installed(const std::string& name) const { return env_.Read(dest_ + "\\" + name); }
  std::string BackedUp(const std::string& name) const {
    return env_.Read(dest_ + "\\Backup\\" + name);
  }

  testing::InstallEnvironment env_;
  testing::RecordingEnv services_{&env_.Services()};
  RecordingObserver observer_;
  const std::string dest_ = env_.Dest();
};

// A table of plans over a fresh folder and over an earlier installation.
TEST_F(InstallationTest, EachPlanLeavesItsFilesAndBackups) {
  struct Case {
    const char* name;
    bool earlier;       // an earlier installation, every file changed ("old ...")
    bool sites_as_new;  // ...but SITES.INI as the payload has it
    bool backups;
    bool keep;
    bool shortcut;
  } const cases[] = {
      {"fresh folder", false, false, true, false, true},
      {"again with backups, site database replaced", true, false, true, false, false},
      {"again with backups, changed site database kept", true, false, true, true, false},
      {"again without backups, changed site database kept", true, false, false, true, true},
      {"again without backups, unchanged site database replaced", true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env_.RemoveTree(env_.Root() + "Program Files");
    env_.RemoveTree(env_.Programs());
    env_.MakeFolders(env_.Programs());
    if (c.earlier) {
      MarkInstalled("old ");
      if (c.sites_as_new) env_.Write(dest_ + "\\SITES.INI", PayloadFile("SITES.INI"));
    }
    observer_.calls.clear();
    EXPECT_EQ(Install(Plan(c.backups, c.keep, c.shortcut)), InstallOutcome::kInstalled);

    for (const auto& name : kPayloadFiles) {
      SCOPED_TRACE(name);
      const std::string old =
          c.sites_as_new && name == "SITES.INI" ? PayloadFile(name) : "old " + name;
      const bool kept = c.earlier && c.keep && name == "SITES.INI";
      EXPECT_EQ(Installed(name), kept ? old : PayloadFile(name));
      EXPECT_EQ(BackedUp(name), c.earlier && c.backups ? old : "");
    }
    EXPECT_EQ(env_.IsFolder(dest_ + "\\Backup"), c.earlier && c.backups);
    EXPECT_EQ(env_.IsFile(env_.LinkFile()), c.shortcut);
    if (c.shortcut) {
      EXPECT_EQ(testing::ReadLink(env_.Files(), env_.LinkFile()).Path, dest_ + "\\BRONTEL.EXE");
    }
    // The plan answered everything: nothing was asked.
    for (const std::string& call : observer_.calls) EXPECT_EQ(call.find('?'), std::string::npos);
    EXPECT_TRUE(services_.process.started.empty());
  }
}

// Each installation with backups puts the files it replaces at their plain names in Backup, and
// the backups of earlier installations move to numbered names: none is ever lost. A kept site
// database leaves a copy of itself there too.
TEST_F(InstallationTest, EachNewerBackupTakesThePlainNameAndTheEarlierOnesAreNumbered) {
  ASSERT_EQ(Install(Plan(true, true, false)), InstallOutcome::kInstalled);
  for (const char* version : {"first ", "second ", "third "}) {
    MarkInstalled(version);
    ASSERT_EQ(Install(Plan(true, true, false)), InstallOutcome::kInstalled);
  }
  EXPECT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  EXPECT_EQ(BackedUp("readme.txt"), "third readme.txt");
  EXPECT_EQ(BackedUp("readme (2).txt"), "second readme.txt");
  EXPECT_EQ(BackedUp("readme (1).txt"), "first readme.txt");
  EXPECT_EQ(Installed("SITES.INI"), "third SITES.INI");
  EXPECT_EQ(BackedUp("SITES.INI"), "third SITES.INI");
  EXPECT_EQ(BackedUp("SITES (2).INI"), "second SITES.INI");
  EXPECT_EQ(BackedUp("SITES (1).INI"), "first SITES.INI");
  EXPECT_EQ(env_.FilesBelow(dest_ + "\\Backup").size(), 3 * kPayloadFiles.size());
}

// With nothing planned beyond the folder, the observer is told and asked in the wizard's order.
TEST_F(InstallationTest, WhatThePlanLeavesOpenIsAskedInOrder) {
  MarkInstalled("old ");
  InstallPlan plan;
  plan.DestDir = dest_;
  observer_.answers = {true, true, true};  // keep, shortcut, README
  EXPECT_EQ(Install(plan), InstallOutcome::kInstalled);
  EXPECT_EQ(observer_.calls,
            (std::vector<std::string>{"starting 5", "entry Brontel.exe", "entry Brontel.hlp",
                                      "entry readme.txt", "entry SITES.INI", "keep?",
                                      "entry versions.txt", "done", "shortcut?", "readme?"}));
  EXPECT_EQ(Installed("SITES.INI"), "old SITES.INI");
  EXPECT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  EXPECT_TRUE(env_.IsFile(env_.LinkFile()));
  ASSERT_EQ(services_.process.started.size(), 1u);
  // The viewer is the host's; its last argument names the installed README.
  EXPECT_TRUE(services_.process.started[0].argv.back().ends_with("Brontel/readme.txt") ||
              services_.process.started[0].argv.back().ends_with("Brontel\\readme.txt"))
      << services_.process.started[0].argv.back();
}

// A file that cannot be replaced is asked about before anything changes; giving it up cancels.
TEST_F(InstallationTest, GivingUpAFileThatCannotBeReplacedChangesNothing) {
  MarkInstalled("old ");
  ASSERT_FALSE(env_.Files().SetAttributes(dest_ + "\\versions.txt", platform::kAttrReadOnly));
  EXPECT_EQ(Install(Plan(true, false, true)), InstallOutcome::kCancelled);
  EXPECT_EQ(observer_.calls, (std::vector<std::string>{"retry " + dest_ + "\\versions.txt?"}));
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), "old " + name) << name;
  EXPECT_FALSE(env_.IsFolder(dest_ + "\\Backup"));
  EXPECT_FALSE(env_.IsFile(env_.LinkFile()));
}

// The folder may be one that others write to: what lies at the name a replaced file would go
// aside under is not the run's, and is neither deleted nor written through. The old files take
// names nothing has.
TEST_F(InstallationTest, WhatLiesAtAnAsideNameStaysAndTheOldFilesTakeFreeNames) {
  MarkInstalled("old ");
  env_.Write(dest_ + "\\readme.txt.~old", "someone's file");
  env_.MakeFolders(dest_ + "\\Brontel.exe.~old");
  EXPECT_EQ(Install(Plan(false, false, false)), InstallOutcome::kInstalled);
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
  EXPECT_EQ(env_.Read(dest_ + "\\readme.txt.~old"), "someone's file");
  EXPECT_TRUE(env_.IsFolder(dest_ + "\\Brontel.exe.~old"));
  for (const char* left : {"readme.txt.~old1", "Brontel.exe.~old1", "install.jnl"}) {
    EXPECT_FALSE(env_.IsFile(dest_ + "\\" + left)) << left;
  }
}

// Backups are renames into Backup: a Backup that is a link to another folder stops a run that
// would move files into it before anything changes, and nothing behind the link is touched.
TEST_F(InstallationTest, ABackupThatIsALinkStopsTheInstallationBeforeAnyChange) {
  platform::testing::MemoryFileSystem* memory = env_.MemoryFiles();
  ASSERT_NE(memory, nullptr);
  MarkInstalled("old ");
  env_.Write("C:\\Elsewhere\\readme.txt.~partial", "someone's file");
  ASSERT_FALSE(memory->MakeLink(dest_ + "\\Backup", "C:\\Elsewhere"));
  try {
    Install(Plan(true, false, false));
    ADD_FAILURE() << "the installation went on";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message(), "Cannot back up into " + dest_ +
                                   "\\Backup: it is a link to another folder. Remove it, or "
                                   "install without backups");
  }
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), "old " + name) << name;
  EXPECT_EQ(env_.FilesBelow("C:\\Elsewhere"),
            std::vector<std::string>{"C:\\Elsewhere\\readme.txt.~partial"});
  // Without backups the link is never used, and stays as it is.
  EXPECT_EQ(Install(Plan(false, false, false)), InstallOutcome::kInstalled);
  EXPECT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  EXPECT_EQ(env_.FilesBelow("C:\\Elsewhere"),
            std::vector<std::string>{"C:\\Elsewhere\\readme.txt.~partial"});
}

// The value `name` of the entry as the machine's registry holds it, "" when missing.
std::string EntryValue(platform::RegistryView& hive, const std::string& name) {
  const auto value = hive.Value(kUninstallKey, name);
  return value ? value->data : std::string();
}

// The entry's date is the installation's day, written as the list of installed programs reads
// it. Noon UTC is the same day in the time zones people live in.
TEST(InstallDateTextTest, TheDayAsYearMonthDay) {
  const struct {
    std::time_t when;
    const char* text;
  } cases[] = {
      {1699963200, "20231114"},
      {946728000, "20000101"},
      {946641600, "19991231"},
      {1709208000, "20240229"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstallDateText(c.when), c.text) << c.when;
}

// Every installation leaves the uninstaller, a copy of the running program, and the entry in
// the list of installed programs; a second one into another folder updates the one entry.
TEST_F(InstallationTest, TheUninstallerAndTheEntryFollowTheLastInstallation) {
  const std::string before = InstallDateText(std::time(nullptr));
  EXPECT_EQ(Install(Plan(false, true, false)), InstallOutcome::kInstalled);
  const std::string after = InstallDateText(std::time(nullptr));
  EXPECT_EQ(Installed(kUninstallerName), "stand-in installer");

  platform::RegistryView& hive = env_.MachineHive();
  // The payload's 475,512 bytes and the stand-in installer's 18, rounded up to KiB.
  const std::uint32_t kib = 465;
  // Taken around midnight, the installation may bear either date.
  const auto date = hive.Value(kUninstallKey, "InstallDate");
  ASSERT_TRUE(date.has_value());
  EXPECT_TRUE(date->data == before || date->data == after) << date->data;
  testing::ExpectUninstallEntry(hive, dest_, date->data, kib);
  EXPECT_TRUE(UninstallEntryNamesFolder(services_, dest_ + "\\"));

  const std::string other = env_.Root() + "Other Place";
  InstallPlan plan = Plan(false, true, false);
  plan.DestDir = other;
  env_.MakeFolders(other);
  TVondral archive(&services_.Files());
  Installation second(services_, archive, plan, observer_);
  EXPECT_EQ(second.Run(), InstallOutcome::kInstalled);
  EXPECT_EQ(EntryValue(hive, "InstallLocation"), other);
  EXPECT_EQ(EntryValue(hive, "QuietUninstallString"),
            "\"" + other + "\\" + kUninstallerName + "\" /S");
  EXPECT_FALSE(UninstallEntryNamesFolder(services_, dest_ + "\\"));
  int entries = 0;
  dynamic_cast<platform::MemoryRegistryView&>(hive).ForEachValue(
      [&entries](const std::string&, const std::string& name, const platform::RegistryValue&) {
        entries += name == "displayname";
      });
  EXPECT_EQ(entries, 1);
}

// A registry that refuses the entry leaves the installation whole: a warning, no failure.
TEST_F(InstallationTest, AnEntryThatCannotBeWrittenIsOnlyAWarning) {
  class RefusingEditor : public platform::MemoryRegistryEditor {
   public:
    using MemoryRegistryEditor::MemoryRegistryEditor;
    void SetString(const std::string& key, const std::string&, const std::string&) override {
      throw ERegistryException("Cannot write HKEY_LOCAL_MACHINE\\" + key + ": access denied");
    }
  };
  class RefusingEnv : public testing::RecordingEnv {
   public:
    using RecordingEnv::RecordingEnv;
    std::shared_ptr<platform::RegistryEditor> EditRegistry(platform::RegistryRoot) override {
      return std::make_shared<RefusingEditor>(std::make_shared<platform::MemoryRegistryView>());
    }
  } refusing(&env_.Services());
  TVondral archive(&refusing.Files());
  Installation installation(refusing, archive, Plan(false, true, false), observer_);
  EXPECT_EQ(installation.Run(), InstallOutcome::kInstalled);
  EXPECT_EQ(observer_.calls.back(),
            "warn Brontel could not be added to the list of installed programs: Cannot write "
            "HKEY_LOCAL_MACHINE\\" +
                std::string(kUninstallKey) + ": access denied.");
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), PayloadFile(name)) << name;
  EXPECT_EQ(Installed(kUninstallerName), "stand-in installer");
}

// A host without a registry to write gets the uninstaller and no entry, without a warning.
TEST_F(InstallationTest, AHostWithoutARegistryGetsNoEntryAndNoWarning) {
  class NoRegistryEnv : public testing::RecordingEnv {
   public:
    using RecordingEnv::RecordingEnv;
    std::shared_ptr<platform::RegistryEditor> EditRegistry(platform::RegistryRoot root) override {
      return platform::NewUnwritableRegistry(root);
    }
  } host(&env_.Services());
  TVondral archive(&host.Files());
  Installation installation(host, archive, Plan(false, true, false), observer_);
  EXPECT_EQ(installation.Run(), InstallOutcome::kInstalled);
  for (const std::string& call : observer_.calls) EXPECT_FALSE(call.starts_with("warn")) << call;
  EXPECT_EQ(Installed(kUninstallerName), "stand-in installer");
}

// The uninstaller is checked with the payload's files before the first is replaced.
TEST_F(InstallationTest, AnUninstallerThatCannotBeReplacedIsAskedAboutFirst) {
  MarkInstalled("old ");
  env_.Write(dest_ + "\\" + kUninstallerName, "old uninstaller");
  ASSERT_FALSE(
      env_.Files().SetAttributes(dest_ + "\\" + kUninstallerName, platform::kAttrReadOnly));
  EXPECT_EQ(Install(Plan(false, true, false)), InstallOutcome::kCancelled);
  EXPECT_EQ(observer_.calls,
            (std::vector<std::string>{"retry " + dest_ + "\\" + kUninstallerName + "?"}));
  for (const auto& name : kPayloadFiles) EXPECT_EQ(Installed(name), "old " + name) << name;
  EXPECT_FALSE(env_.MachineHive().KeyExists(kUninstallKey));
}

}  // namespace
}  // namespace brontel
