// An installation and a removal killed at each of their changing file-system calls in turn: a
// child process runs them and ends itself abruptly before its n-th call, for every n. What the
// next start does first (ending the change it finds) then leaves the folder, the Start Menu and
// the machine's registry holding exactly what they held before, or exactly what the whole change
// leaves: never a mix. The files lie in a scratch folder on the real disk, which the child sees
// as well, and the registry in a file there that each child loads and saves; under Wine the child
// is a Windows program like the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <string>

#include "base/strings.h"
#include "platform/memory_registry_view.h"
#include "platform/shell_link_file.h"
#include "platform/testing/run_program.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/crash_exit_code.h"
#include "setup/tests/hive_file.h"
#include "setup/tests/install_fixture.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;
using ui::ModalResult;
using Contents = std::map<std::string, std::string>;
// The entry's values in State(), by their small-letter names.
const std::string kEntry = "(registry)" + LowerAscii(kUninstallKey) + "\\";

class CrashInstallTest : public testing::InstallTest {
 protected:
  CrashInstallTest() : InstallTest(testing::Registry::kProgramsNamed, testing::Disk::kScratch) {}

  // Runs the helper's `step`, to stop before call `n` (0: never); its exit code, -1 when it did
  // not exit. Reads back what the helper wrote: the calls of a step run to its end, or the text
  // of a recovery.
  // With `refused` > 0, the file system refuses that rename, and the step takes its change back.
  int RunHelper(const std::string& step, int n = 0, int refused = 0) {
    const std::string out = env_.HostPath("calls");
    std::vector<std::string> argv = {BRONTEL_CRASH_INSTALL_HELPER,
                                     step,
                                     std::to_string(n),
                                     out,
                                     env_.Dest(),
                                     env_.Installer(),
                                     env_.Programs(),
                                     RegistryFile()};
    if (refused > 0) argv.push_back(std::to_string(refused));
    const int code = platform::testing::RunProgramAndWait(argv);
    said_ = testing::ReadHostFile(out);
    return code;
  }

  // The host file that holds the machine's hive between the helper's runs.
  std::string RegistryFile() const { return env_.HostPath("registry"); }
  // Hands the machine's hive as this process has it to the helpers that follow.
  void ShareRegistry() const { ASSERT_TRUE(testing::SaveHive(env_.MachineHive(), RegistryFile())); }

  // What the user finds: the folder's contents, every file in the Start Menu's folder (a link by
  // the program it starts: the times of the program it records differ from run to run), and the
  // machine's registry as the helpers left it (but the day of the installation).
  Contents State() const {
    Contents state = FolderContents();
    for (const std::string& path : env_.FilesBelow(env_.Programs())) {
      const std::string bytes = env_.Read(path);
      const auto link = platform::DecodeShellLink(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      state["(menu)" + path.substr(env_.Programs().size())] =
          link ? "a link to " + link->target : bytes;
    }
    platform::MemoryRegistryView hive;
    EXPECT_TRUE(testing::LoadHive(RegistryFile(), hive));
    hive.ForEachValue(
        [&](const std::string& key, const std::string& name, const platform::RegistryValue& value) {
          if (name != "installdate") state["(registry)" + key + "\\" + name] = value.data;
        });
    return state;
  }

  // The names in `contents` whose content differs from `expected`'s, or that only one holds.
  static std::string Differences(const Contents& contents, const Contents& expected) {
    std::string text;
    for (const auto& [name, content] : contents) {
      const auto found = expected.find(name);
      if (found == expected.end()) {
        text += " +" + name;
      } else if (found->second != content) {
        text += " ~" + name;
      }
    }
    for (const auto& [name, content] : expected) {
      if (!contents.contains(name)) text += " -" + name;
    }
    return text;
  }

  // For n = 1, 2, ...: puts the folder and the menu back to `before`, kills `step` before its n-th
  // call, lets the next start recover, and expects `before` or `after`; until a run ends without
  // the kill. With `refused` > 0 the step gives up at that rename and takes its change back; a kill
  // then falls in the take-back too (where the change may still go forward at the next start, when
  // the kill comes before the journal says it is taken back); every third n is tried. With
  // `recovery_kills`, for every ninth n, the next starts are killed at their first, second, ...
  // call in turn before one recovers.
  void KillAtEveryCall(const std::string& step, const Contents& before, const Contents& after,
                       int refused = 0, bool recovery_kills = false) {
    const std::string folder = env_.Dest();
    const std::string pristine = folder + ".pristine";
    const std::string menu = env_.Programs();
    const std::string pristine_menu = menu + ".pristine";
    env_.CopyTree(folder, pristine);
    env_.CopyTree(menu, pristine_menu);
    const std::string pristine_registry = testing::ReadHostFile(RegistryFile());
    ASSERT_EQ(RunHelper(step, 0, refused), refused > 0 ? 1 : 0);
    const int total = std::atoi(said_.c_str());
    ASSERT_GT(total, 10);
    ASSERT_EQ(State(), refused > 0 ? before : after);
    RecordProperty(step + "_changing_calls", total);
    for (int n = 1; n <= total; ++n) {
      // A take-back repeats the commit's kinds of calls: every third kill point shows them.
      if (refused > 0 && n % 3 != 0) continue;
      SCOPED_TRACE(::testing::Message() << step << " killed before call " << n << " of " << total);
      env_.RemoveTree(folder);
      env_.CopyTree(pristine, folder);
      env_.RemoveTree(menu);
      env_.CopyTree(pristine_menu, menu);
      std::ofstream(RegistryFile(), std::ios::binary) << pristine_registry;
      ASSERT_EQ(RunHelper(step, n, refused), testing::kCrashExitCode);
      const bool kill_recovery = recovery_kills && n % 9 == 0;
      for (int m = 1; kill_recovery && RunHelper("recover", m) == testing::kCrashExitCode; ++m) {
      }
      ASSERT_EQ(RunHelper("recover"), 0);
      // A kill leaves nothing a start would have to warn about.
      EXPECT_EQ(said_.find("warning:"), std::string::npos) << said_;
      const Contents now = State();
      EXPECT_TRUE(now == before || now == after)
          << "recovery: " << said_ << "; against the old set:" << Differences(now, before)
          << "; against the new set:" << Differences(now, after);
      EXPECT_EQ(env_.IsFile(folder + "\\install.jnl"), false);
      if (HasFailure()) break;  // one broken n tells enough
    }
    // The folder, the menu and the registry as they were, for the next use.
    for (const auto& [place, copy] :
         {std::pair{folder, pristine}, std::pair{menu, pristine_menu}}) {
      env_.RemoveTree(place);
      env_.CopyTree(copy, place);
      env_.RemoveTree(copy);
    }
    std::ofstream(RegistryFile(), std::ios::binary) << pristine_registry;
  }

  std::string said_;
};

TEST_F(CrashInstallTest, AKilledReinstallEndsWithTheOldOrTheNewSetAndTheNextRunCompletes) {
  Answer({ModalResult::kYes, ModalResult::kNo, ModalResult::kNo, ModalResult::kNo});
  Install();  // the first installation, in this process
  ASSERT_EQ(Installed("readme.txt"), PayloadFile("readme.txt"));
  Stop();
  ShareRegistry();
  MarkInstalledFiles("old");
  // An earlier shortcut of the user's, which the new one replaces.
  env_.Write(env_.LinkFile(), "the user's link");
  const Contents before = State();
  // What one whole re-installation with backups makes of it: the new files, the old ones in
  // Backup, the record of both, and the new shortcut.
  const std::string folder = env_.Dest();
  const std::string menu = env_.Programs();
  env_.CopyTree(folder, folder + ".probe");
  env_.CopyTree(menu, menu + ".probe");
  const std::string registry = testing::ReadHostFile(RegistryFile());
  ASSERT_EQ(RunHelper("install"), 0);
  const Contents after = State();
  for (const auto& name : kPayloadFiles) {
    ASSERT_EQ(after.at(name), PayloadFile(name)) << name;
    ASSERT_EQ(after.at("Backup\\" + name), "old " + name) << name;
  }
  ASSERT_EQ(after.at("Backup\\"), "(folder)");
  ASSERT_EQ(after.at("(menu)\\Brontel.lnk"), "a link to " + folder + "\\BRONTEL.EXE");
  ASSERT_EQ(after.at(kEntry + "installlocation"), folder);
  ASSERT_EQ(after.size(), before.size() + 5 + 1);  // the backups and Backup itself
  env_.RemoveTree(folder);
  env_.CopyTree(folder + ".probe", folder);
  env_.RemoveTree(menu);
  env_.CopyTree(menu + ".probe", menu);
  std::ofstream(RegistryFile(), std::ios::binary) << registry;

  KillAtEveryCall("install", before, after);
  // The same run with its third rename refused gives up and takes back what it renamed: killed
  // in the commit or in the take-back, and its next starts killed in turn as well.
  KillAtEveryCall("install", before, after, /*refused=*/3, /*recovery_kills=*/true);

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
  ShareRegistry();
  MarkInstalledFiles("changed");       // offered, and removed as the helper says yes
  ASSERT_EQ(RunHelper("install"), 0);  // a second installation makes Backup
  ASSERT_TRUE(BackupFolderExists());
  env_.Write(env_.Dest() + "\\notes.txt", "the user's");
  const Contents before = State();
  ASSERT_TRUE(before.contains("(menu)\\Brontel.lnk"));
  ASSERT_TRUE(before.contains(kEntry + "installlocation"));
  KillAtEveryCall("remove", before, Contents{{"notes.txt", "the user's"}});
}

}  // namespace
}  // namespace brontel
