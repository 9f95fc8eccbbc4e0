// The package manager's installer manifest that the build writes, held to the program: each
// switch, with a folder and a log path put in for its tokens, means to the installer's own parser
// what the manifest says it does; each expected return code is the exit code of that case; the
// entry it names is the one the installation writes.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/memory_env.h"
#include "setup/core/command_line.h"
#include "setup/core/exit_codes.h"
#include "setup/core/product.h"
#include "setup/core/uninstall_entry.h"
#include "setup/tests/manifest_reader.h"

namespace brontel {
namespace {

// What a package manager puts in for the tokens: paths with blanks, as a user's profile has.
constexpr char kLogPath[] = "C:\\Users\\Jo Smith\\AppData\\Local\\Temp\\Brontel 2.02.log";
constexpr char kInstallPath[] = "D:\\Apps\\Brontel Two";

// The arguments a Windows program gets from `line` (the rules of CommandLineToArgvW): blanks
// outside quotes part them, quotes group, backslashes count only before a quote.
std::vector<std::string> SplitLikeWindows(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      std::size_t run = 0;
      while (i < line.size() && line[i] == '\\') ++run, ++i;
      if (i < line.size() && line[i] == '"') {
        word.append(run / 2, '\\');
        if (run % 2 == 1) {
          word += '"';
        } else {
          quoted = !quoted;
        }
      } else {
        word.append(run, '\\');
        --i;
      }
      in_word = true;
    } else if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::string Replaced(std::string text, const std::string& token, const std::string& value) {
  const std::size_t at = text.find(token);
  if (at != std::string::npos) text.replace(at, token.size(), value);
  return text;
}

class WingetManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_THROW(manifest_ = testing::ReadManifest(BRONTEL_WINGET_INSTALLER_MANIFEST));
  }
  std::string Value(const std::string& place) const { return manifest_.Value(place); }

  testing::Manifest manifest_;
};

// Each line a package manager makes of the switches, the folder's last as /D= wants it, parsed
// as the installer parses it on Windows (with the raw line) and elsewhere (arguments only).
TEST_F(WingetManifestTest, EachSwitchMeansToTheInstallerWhatTheManifestSays) {
  const std::string silent = Value("InstallerSwitches.Silent");
  const std::string passive = Value("InstallerSwitches.SilentWithProgress");
  const std::string log = Replaced(Value("InstallerSwitches.Log"), "<LOGPATH>", kLogPath);
  const std::string folder =
      Replaced(Value("InstallerSwitches.InstallLocation"), "<INSTALLPATH>", kInstallPath);
  ASSERT_NE(log, Value("InstallerSwitches.Log")) << "no <LOGPATH> token";
  ASSERT_NE(folder, Value("InstallerSwitches.InstallLocation")) << "no <INSTALLPATH> token";

  struct Case {
    std::string switches;
    RunMode mode;
    bool has_log, has_folder;
  } const cases[] = {
      {silent, RunMode::kSilent, false, false},
      {passive, RunMode::kPassive, false, false},
      {silent + " " + log + " " + folder, RunMode::kSilent, true, true},
      {passive + " " + log + " " + folder, RunMode::kPassive, true, true},
      {silent + " " + folder, RunMode::kSilent, false, true},
      {passive + " " + log, RunMode::kPassive, true, false},
      // The windows, with what a package manager passes in every mode.
      {log + " " + folder, RunMode::kInteractive, true, true},
      {log, RunMode::kInteractive, true, false},
      {folder, RunMode::kInteractive, false, true},
  };
  for (const Case& c : cases) {
    const std::string raw = "\"C:\\Downloads\\brontel-setup-2.02-win64.exe\" " + c.switches;
    std::vector<std::string> arguments = SplitLikeWindows(raw);
    arguments.erase(arguments.begin());
    for (const std::optional<std::string>& whole :
         {std::optional<std::string>(raw), std::optional<std::string>()}) {
      SCOPED_TRACE(raw + (whole ? " (the whole line)" : " (its arguments)"));
      const CommandLine line = ParseCommandLine(arguments, whole);
      EXPECT_EQ(line.error, "");
      EXPECT_EQ(line.mode, c.mode);
      EXPECT_EQ(line.log, c.has_log ? std::optional<std::string>(kLogPath) : std::nullopt);
      EXPECT_EQ(line.destination,
                c.has_folder ? std::optional<std::string>(kInstallPath) : std::nullopt);
      EXPECT_FALSE(line.backup || line.keep_sites || line.shortcut);
    }
  }
}

// The codes the manifest expects are exactly the program's for those cases; a failure (2) is
// left to the package manager's own report.
TEST_F(WingetManifestTest, EachExpectedReturnCodeIsTheProgramsExitCodeForThatCase) {
  std::map<int, std::string> expected;
  for (int i = 0;
       manifest_.Has("ExpectedReturnCodes[" + std::to_string(i) + "]" + ".InstallerReturnCode");
       ++i) {
    const std::string item = "ExpectedReturnCodes[" + std::to_string(i) + "]";
    expected[std::stoi(Value(item + ".InstallerReturnCode"))] = Value(item + ".ReturnResponse");
  }
  const std::map<int, std::string> program = {
      {kExitCancelled, "cancelledByUser"},
      {kExitBadCommandLine, "invalidParameter"},
      {kExitAlreadyRunning, "installInProgress"},
  };
  EXPECT_EQ(expected, program);
  EXPECT_FALSE(expected.contains(kExitInstalled));
  EXPECT_FALSE(expected.contains(kExitFailed));
}

// The entry the manifest names is the one an installation writes, value for value, under the
// key that its ProductCode names.
TEST_F(WingetManifestTest, TheEntryItNamesIsTheOneTheInstallationWrites) {
  platform::testing::MemoryEnv env;
  WriteUninstallEntry(env, UninstallEntry{"C:\\Program Files\\Brontel\\", 42, "20261213"});
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                          Value("AppsAndFeaturesEntries[0].ProductCode");
  ASSERT_TRUE(env.MachineHive().KeyExists(key)) << key;
  for (const char* name : {"DisplayName", "Publisher", "DisplayVersion"}) {
    const auto written = env.MachineHive().Value(key, name);
    ASSERT_TRUE(written.has_value()) << name;
    EXPECT_EQ(written->data, Value(std::string("AppsAndFeaturesEntries[0].") + name)) << name;
  }
  EXPECT_EQ(Value("PackageVersion"), kProductVersion);
  EXPECT_FALSE(manifest_.Has("AppsAndFeaturesEntries[1].DisplayName"));
}

}  // namespace
}  // namespace brontel
