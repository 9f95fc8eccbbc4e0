// An installation and a removal stopped by a power cut at each of their changing calls in turn,
// over files in memory that keep only what had reached the device (PowerCutFileSystem), in each
// way of losing the rest. What the next start does first (ending the change it finds) must then
// leave the folder, and the Start Menu shortcut, exactly as they were before, or exactly as the
// whole change leaves them: never a mix, never a file emptied or cut short in place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "archive/partial_name.h"
#include "archive/vondral.h"
#include "platform/memory_registry_view.h"
#include "platform/shell_link.h"
#include "platform/shell_link_file.h"
#include "platform/testing/memory_env.h"
#include "platform/testing/power_cut_file_system.h"
#include "setup/core/installation.h"
#include "setup/core/shell_folder.h"
#include "setup/core/shell_link.h"
#include "setup/core/transaction.h"
#include "setup/core/uninstall_entry.h"
#include "setup/core/uninstallation.h"
#include "setup/tests/install_fixture.h"
#include "setup/tests/recording_env.h"

namespace brontel {
namespace {

using platform::testing::ContentLoss;
using platform::testing::ContentLossName;
using platform::testing::CutLoss;
using platform::testing::kEveryContentLoss;
using platform::testing::NameLoss;
using platform::testing::NameLossName;
using platform::testing::PowerCut;
using platform::testing::PowerCutFileSystem;
using testing::kPayloadFiles;
// What a folder holds: each file by its path inside it with its bytes, each folder with a "\"
// after its path and nothing; and where the shortcut leads.
using Contents = std::map<std::string, std::string>;

constexpr char kFolder[] = "C:\\Program Files\\Brontel";
constexpr char kInstaller[] = "C:\\Setup\\SETUP.EXE";

// The services of a run over files that the test chooses (they must outlive their use): the
// registry in memory, the link object over those files, program starts recorded.
class CutEnv : public platform::testing::MemoryEnv {
 public:
  platform::FileSystem& Files() override { return *files; }
  platform::Process& Processes() override { return process; }
  platform::HResult CreateInstance(const platform::Guid& clsid, platform::IUnknown* outer,
                                   std::uint32_t context, const platform::Guid& iid,
                                   void** object) override {
    if (clsid == platform::kCLSID_ShellLink) {
      return platform::CreateShellLinkInstance(files, outer, context, iid, object);
    }
    return MemoryEnv::CreateInstance(clsid, outer, context, iid, object);
  }

  platform::FileSystem* files = &MemoryFiles();
  testing::RecordingProcess process;
};

// Answers as the plan does, and gives up what it cannot replace or remove.
class NoQuestions : public InstallObserver, public UninstallObserver {
 public:
  bool AskKeepSiteDatabase() override { return false; }
  bool AskAddShortcut() override { return false; }
  bool AskViewReadme() override { return false; }
  bool AskRetryReplace(const std::string&, std::error_code) override { return false; }
  bool AskRemoveKept(const RemovalOffer&) override { return true; }
  bool AskRetryRemove(const std::string&, std::error_code) override { return false; }
};

void WriteFile(platform::FileSystem& files, const std::string& path, const std::string& bytes) {
  std::error_code error;
  auto handle = files.CreateWritableFile(path, error);
  ASSERT_TRUE(handle) << path << ": " << error.message();
  const auto count = static_cast<std::int32_t>(bytes.size());
  ASSERT_EQ(handle->Write(bytes.data(), count), count) << path;
}

std::string ReadFile(platform::FileSystem& files, const std::string& path) {
  std::error_code error;
  auto handle = files.OpenFileForReading(path, error);
  if (!handle) return "<cannot be read: " + error.message() + ">";
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(handle->Size(), 0)), '\0');
  handle->Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

// What lies below `folder_slash`, partial files left out (the next run removes them).
void AddContents(platform::FileSystem& files, const std::string& folder_slash,
                 const std::string& prefix, Contents& contents) {
  for (const std::string& name : files.FileNames(folder_slash)) {
    if (name.ends_with(kPartialSuffix)) continue;
    contents[prefix + name] = ReadFile(files, folder_slash + name);
  }
  for (const std::string& name : files.Subdirectories(folder_slash)) {
    contents[prefix + name + "\\"] = "";
    AddContents(files, folder_slash + name + "\\", prefix + name + "\\", contents);
  }
}

// The folder's contents, and the shortcut as "(shortcut)": where it leads, or what is wrong with
// it, when it is there.
Contents FolderContents(platform::FileSystem& files) {
  Contents contents;
  AddContents(files, std::string(kFolder) + "\\", "", contents);
  const std::string shortcut = std::string(testing::kPrograms) + "\\Brontel.lnk";
  if (files.GetAttributes(shortcut)) {
    const std::string bytes = ReadFile(files, shortcut);
    const auto link = platform::DecodeShellLink(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    contents["(shortcut)"] = link ? "to " + link->target : "no link: " + bytes;
  }
  return contents;
}

// `now` told apart from `before` and `after`, a line for each path where they differ.
std::string Differences(const Contents& now, const Contents& before, const Contents& after) {
  std::map<std::string, int> paths;
  for (const Contents* contents : {&now, &before, &after}) {
    for (const auto& [path, bytes] : *contents) paths[path];
  }
  const auto state = [](const Contents& contents, const std::string& path) -> std::string {
    const auto it = contents.find(path);
    return it == contents.end() ? "missing" : std::to_string(it->second.size()) + " bytes";
  };
  std::string text;
  for (const auto& [path, unused] : paths) {
    const auto in = [&](const Contents& contents) {
      const auto it = contents.find(path);
      const auto there = now.find(path);
      return (it == contents.end()) == (there == now.end()) &&
             (it == contents.end() || it->second == there->second);
    };
    if (in(before) && in(after)) continue;
    text += "\n  " + path + ": " + state(now, path) + (in(before) ? ", as before" : "") +
            (in(after) ? ", as after" : "") + " (before " + state(before, path) + ", after " +
            state(after, path) + ")";
  }
  return text;
}

class PowerCutTest : public ::testing::TestWithParam<NameLoss> {
 protected:
  PowerCutTest() {
    ShellLinkModuleStart();
    const std::string shell_folders = std::string(kShellFoldersKey).substr(1);
    env_.Hive().SetValue(shell_folders, "Programs",
                         {platform::RegistryType::kString, testing::kPrograms});
    for (const char* folder : {"C:\\users", "C:\\users\\me", "C:\\users\\me\\Start Menu",
                               testing::kPrograms, "C:\\Setup"}) {
      env_.MemoryFiles().CreateDir(folder);
    }
    WriteFile(env_.MemoryFiles(), kInstaller, "stand-in installer");
  }
  ~PowerCutTest() override { ShellLinkModuleStop(); }

  // One installation that backs up what it replaces when `backups`, keeps an existing site
  // database when `keep`, and adds the shortcut.
  void Install(bool backups, bool keep) {
    env_.process.executable = kInstaller;
    InstallPlan plan;
    plan.DestDir = kFolder;
    plan.BackupReplaced = backups;
    plan.KeepSiteDatabase = keep;
    plan.AddShortcut = true;
    plan.ViewReadme = false;
    TVondral archive(&env_.Files());
    NoQuestions observer;
    EXPECT_EQ(Installation(env_, archive, plan, observer).Run(), InstallOutcome::kInstalled);
  }
  // The removal of everything an installation wrote, what it offers included.
  void Remove() {
    env_.process.executable = std::string(kFolder) + "\\" + kUninstallerName;
    UninstallPlan plan;
    plan.folder = kFolder;
    plan.remove_kept = true;
    NoQuestions observer;
    EXPECT_EQ(Uninstallation(env_, plan, observer).Run(), UninstallOutcome::kRemoved);
  }
  // Every installed file with other bytes, as a user who changed them leaves them.
  void MarkInstalled(const std::string& mark) {
    for (const std::string& name : kPayloadFiles) {
      WriteFile(env_.MemoryFiles(), std::string(kFolder) + "\\" + name, mark + name);
    }
  }

  // Runs `change` over the files as they are now, once whole, then once for each n = 1, 2, ...
  // with the power cut at its n-th changing call; after each cut, losing names as the test's
  // parameter says and each way of losing bytes, the next start ends the change, and the folder
  // must hold what it held before or what the whole change left. A cut after the whole change
  // has ended must keep all of it.
  void CutAtEveryCall(const std::function<void()>& change) {
    platform::testing::MemoryFileSystem& start = env_.MemoryFiles();
    const platform::MemoryRegistryView machine = env_.MachineHive();
    const Contents before = FolderContents(start);
    // A power-cut file system that has seen no change gives the files as they are.
    const auto copy_of_start = [&] { return PowerCutFileSystem(&start).AfterCut({}); };

    int total = 0;
    Contents after;
    {
      const auto disk = copy_of_start();
      PowerCutFileSystem files(disk.get());
      env_.files = &files;
      change();
      total = files.ChangingCalls();
      after = FolderContents(files);
    }
    ASSERT_NE(before, after);
    ASSERT_GT(total, 10);

    for (int n = 1; n <= total + 1; ++n) {
      env_.MachineHive() = machine;
      const auto disk = copy_of_start();
      PowerCutFileSystem files(disk.get());
      env_.files = &files;
      files.CutAtCall(n);
      try {
        change();
      } catch (const PowerCut&) {
      }
      ASSERT_EQ(files.IsCut(), n <= total) << n;
      files.Cut();
      const platform::MemoryRegistryView machine_at_cut = env_.MachineHive();
      for (const ContentLoss bytes : kEveryContentLoss) {
        const CutLoss loss{GetParam(), bytes};
        SCOPED_TRACE(::testing::Message()
                     << "cut at call " << n << " of " << total << ", " << ContentLossName(bytes));
        env_.MachineHive() = machine_at_cut;
        const auto restarted = files.AfterCut(loss);
        env_.files = restarted.get();
        std::vector<std::string> warnings;
        std::string told = "nothing";
        try {
          const auto recovery = RecoverInterruptedChange(
              env_, kFolder, [&](const std::string& text) { warnings.push_back(text); });
          if (recovery) told = recovery->text;
        } catch (const std::exception& failure) {
          ADD_FAILURE() << "the next start raised: " << failure.what();
        }
        const Contents now = FolderContents(*restarted);
        if (n > total) {
          EXPECT_TRUE(now == after)
              << "the next start did " << told << Differences(now, before, after);
        } else {
          EXPECT_TRUE(now == before || now == after)
              << "the next start did " << told << Differences(now, before, after);
        }
        EXPECT_EQ(warnings, std::vector<std::string>{});
        if (HasFailure()) return;  // one broken point tells enough
      }
    }
  }

  CutEnv env_;
};

TEST_P(PowerCutTest, AFirstInstallationIsWholeOrAbsent) {
  CutAtEveryCall([this] { Install(/*backups=*/true, /*keep=*/true); });
}

TEST_P(PowerCutTest, AReinstallationWithBackupsEndsWithTheOldOrTheNewSet) {
  Install(true, true);
  MarkInstalled("old ");
  CutAtEveryCall([this] { Install(/*backups=*/true, /*keep=*/true); });
}

TEST_P(PowerCutTest, AReinstallationWithoutBackupsEndsWithTheOldOrTheNewSet) {
  Install(true, true);
  MarkInstalled("old ");
  CutAtEveryCall([this] { Install(/*backups=*/false, /*keep=*/false); });
}

TEST_P(PowerCutTest, ARemovalTakesEverythingOrNothing) {
  Install(true, true);
  MarkInstalled("changed ");
  Install(true, false);  // makes Backup
  WriteFile(env_.MemoryFiles(), std::string(kFolder) + "\\notes.txt", "the user's");
  CutAtEveryCall([this] { Remove(); });
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfLosingNames, PowerCutTest,
                         ::testing::ValuesIn(platform::testing::kEveryNameLoss),
                         [](const ::testing::TestParamInfo<NameLoss>& name_loss) {
                           switch (name_loss.param) {
                             case NameLoss::kEachFolder:
                               return "EachFolderItsOwnFlush";
                             case NameLoss::kInOrder:
                               return "InOrder";
                             case NameLoss::kKept:
                               break;
                           }
                           return "Kept";
                         });

}  // namespace
}  // namespace brontel
