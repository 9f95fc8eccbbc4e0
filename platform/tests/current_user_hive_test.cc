/*
 * Tests how the current user's registry hive is chosen on POSIX. A user.reg from WINEPREFIX, or
 * from ~/.wine once that folder holds dosdevices, replaces the built-in hive. Otherwise the
 * built-in hive names a Programs folder: XDG_DATA_HOME/applications seen through drive Z:, made
 * with owner-only rights, or Wine's Start Menu folder on a prefix's drive C. The fixture points
 * HOME, XDG_DATA_HOME and USER at throw-away values and clears WINEPREFIX, so each test starts on
 * a desktop without Wine.
 */
#include "platform/posix/current_user_hive.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/registry.h"
#include "platform/tests/host_path_file_system.h"
#include "platform/tests/scoped_env.h"

namespace brontel::platform {
namespace {

using testing::HostPathFileSystem;
using testing::ScopedEnv;
using testing::TempDir;

// The key whose Programs value ProgramsFolder and the built-in hive tests read.
constexpr char kShellFolders[] =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// What the installer does: the Programs folder from the default hive.
std::string ProgramsFolder() {
  Registry registry;
  // A marker of its own, so a missing key is told apart from an empty Programs value.
  if (!registry.OpenKey(kShellFolders)) return "<no key>";
  return registry.ReadString("Programs");
}

// A desktop without Wine whose home is a temporary folder (so C: is that folder and Z: the host
// root), and a Wine prefix of the test's own whose only drive is Z:, used where a test points
// WINEPREFIX at it. Nothing reaches the real home.
class CurrentUserHiveTest : public ::testing::Test {
 protected:
  // Only the home folder and the prefix's Z: link are made here; the data folder stays absent so a
  // test can see whether the hive makes it.
  CurrentUserHiveTest() {
    std::filesystem::create_directories(dir_.path() / "home");
    std::filesystem::create_directories(prefix_ / "dosdevices");
    std::filesystem::create_directory_symlink("/", prefix_ / "dosdevices" / "z:");
  }

  TempDir dir_;
  // Declared after dir_, and the ScopedEnv members after both, because members initialize in
  // declaration order and these use dir_'s path; destruction restores the environment before dir_
  // goes.
  std::filesystem::path prefix_ = dir_.path() / "prefix";
  ScopedEnv home_{"HOME", (dir_.path() / "home").string()};
  // Cleared so the host's own prefix is never picked up; tests that need one set it in a nested
  // ScopedEnv.
  ScopedEnv wine_prefix_{"WINEPREFIX", std::nullopt};
  ScopedEnv data_home_{"XDG_DATA_HOME", (dir_.path() / "data").string()};
  ScopedEnv user_{"USER", "tester"};
};

TEST_F(CurrentUserHiveTest, BuiltInHiveNamesTheApplicationsFolderWithoutUserReg) {
  EXPECT_EQ(UserRegHostPath(), "");
  // The expected value is the applications folder below XDG_DATA_HOME, written as a path through
  // drive Z:.
  EXPECT_EQ(ProgramsFolder(),
            HostPathFileSystem::ThroughDriveZ((dir_.path() / "data/applications").string()));
}

TEST_F(CurrentUserHiveTest, BuiltInHiveMakesTheMissingApplicationsFolder) {
  const auto applications = dir_.path() / "data/applications";
  ASSERT_FALSE(std::filesystem::exists(dir_.path() / "data"));
  ProgramsFolder();
  ASSERT_TRUE(std::filesystem::is_directory(applications));
  // Both the data folder and applications are made, each with exactly owner_all (0700).
  for (const auto& made : {dir_.path() / "data", applications}) {
    EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << made;
  }
  // A folder that is there is left as it is.
  std::filesystem::permissions(applications, std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec);
  // A second lookup with the folder already there must keep the group bits set just above.
  ProgramsFolder();
  EXPECT_EQ(std::filesystem::status(applications).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                std::filesystem::perms::group_exec);
}

TEST_F(CurrentUserHiveTest, NothingIsMadeForAFolderNoDriveHolds) {
  // Its mapping gives "" for every host path, as if no drive held the folder.
  HostPathFileSystem unmapped([](const std::string&) { return std::string(); });
  BuiltInHive(unmapped);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "data"));
}

TEST_F(CurrentUserHiveTest, ApplicationsFolderDefaultsBelowHome) {
  // Unset, empty and relative XDG_DATA_HOME all fall back to the folder below HOME, which is C:
  // here.
  for (const std::optional<std::string>& data_home :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/data")}) {
    // Nested over the fixture's ScopedEnv, so each iteration puts the fixture's value back when it
    // ends.
    ScopedEnv unset("XDG_DATA_HOME", data_home);
    EXPECT_EQ(ProgramsFolder(), "C:\\.local\\share\\applications");
  }
}

TEST_F(CurrentUserHiveTest, BuiltInHiveLeavesProgramsOutWhenNoDriveHoldsIt) {
  HostPathFileSystem unmapped([](const std::string&) { return std::string(); });
  Registry registry(BuiltInHive(unmapped));
  ASSERT_TRUE(registry.OpenKey(kShellFolders));
  // The Shell Folders key is still built but its Programs value is empty, and no Control
  // Panel\Colors key is built in.
  EXPECT_EQ(registry.ReadString("Programs"), "");
  EXPECT_FALSE(registry.OpenKey("\\Control Panel\\Colors"));
}

// Inside a Wine prefix without user.reg the shortcut goes where Wine's shell keeps the Start
// Menu, on the prefix's drive C, and nothing is made outside the prefix.
TEST_F(CurrentUserHiveTest, APrefixWithoutUserRegUsesWinesOwnProgramsFolder) {
  const std::string wine_programs =
      "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  const std::filesystem::path below_c =
      "users/tester/AppData/Roaming/Microsoft/Windows/Start Menu/Programs";
  struct Case {
    const char* what;
    std::filesystem::path prefix;
    bool from_wineprefix;  // else the prefix is ~/.wine
    bool drive_c;
  } const cases[] = {
      {"WINEPREFIX", dir_.path() / "p1", true, true},
      {"~/.wine", dir_.path() / "home/.wine", false, true},
      {"WINEPREFIX without drive C", dir_.path() / "p2", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // drive_c is made in every case; only the dosdevices c: link decides whether the prefix has a
    // drive C.
    std::filesystem::create_directories(c.prefix / "dosdevices");
    std::filesystem::create_directories(c.prefix / "drive_c");
    if (c.drive_c) {
      std::filesystem::create_directory_symlink("../drive_c", c.prefix / "dosdevices" / "c:");
    }
    // In the ~/.wine case WINEPREFIX stays unset and the prefix is found through the fixture's
    // HOME.
    ScopedEnv prefix("WINEPREFIX", c.from_wineprefix ? std::optional<std::string>(c.prefix.string())
                                                     : std::nullopt);
    EXPECT_EQ(UserRegHostPath(), "");
    // Without drive C the folder has no Windows path, so Programs reads empty.
    EXPECT_EQ(ProgramsFolder(), c.drive_c ? wine_programs : "");
    // The Start Menu folder is made inside drive_c only when the c: link exists.
    EXPECT_EQ(std::filesystem::is_directory(c.prefix / "drive_c" / below_c), c.drive_c);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "data"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "home/.local"));
  }
  // A non-ASCII user name goes into the path as its UTF-8 bytes, unchanged.
  ScopedEnv other_user("USER", "\xCE\x95\xCE\xBB");
  EXPECT_EQ(
      WineProgramsFolder(),
      "C:\\users\\\xCE\x95\xCE\xBB\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
}

TEST_F(CurrentUserHiveTest, PrefixUserRegReplacesTheBuiltInHive) {
  ScopedEnv prefix("WINEPREFIX", prefix_.string());
  dir_.Write("prefix/user.reg",
             "WINE REGISTRY Version 2\n[Control Panel\\\\Colors] 1\n\"Window\"=\"1 2 3\"\n");
  EXPECT_EQ(UserRegHostPath(), (prefix_ / "user.reg").string());
  // The loaded file replaces the built-in hive entirely, so the Shell Folders key is absent.
  EXPECT_EQ(ProgramsFolder(), "<no key>");
  Registry registry;
  ASSERT_TRUE(registry.OpenKey("Control Panel\\Colors"));
  EXPECT_EQ(registry.ReadString("Window"), "1 2 3");
}

TEST_F(CurrentUserHiveTest, HomeWinePrefixIsUsedOnlyWithItsDriveFolder) {
  const auto user_reg =
      dir_.Write("home/.wine/user.reg",
                 "WINE REGISTRY Version 2\n[Control Panel\\\\Colors] 1\n\"Window\"=\"4 5 6\"\n");
  EXPECT_EQ(UserRegHostPath(), "");  // No ~/.wine/dosdevices: not a prefix.

  // Adding dosdevices turns ~/.wine into a prefix, and its user.reg is then used.
  std::filesystem::create_directories(dir_.path() / "home/.wine/dosdevices");
  EXPECT_EQ(UserRegHostPath(), user_reg.string());
  Registry registry;
  ASSERT_TRUE(registry.OpenKey("Control Panel\\Colors"));
  EXPECT_EQ(registry.ReadString("Window"), "4 5 6");
}

TEST_F(CurrentUserHiveTest, MalformedUserRegIsReported) {
  ScopedEnv prefix("WINEPREFIX", prefix_.string());
  const auto user_reg =
      dir_.Write("prefix/user.reg", "WINE REGISTRY Version 2\n[Colors] 1\n\"Window\"=\"1 2\n");
  try {
    // Building the default view loads user.reg and must raise; falling through records a failure.
    RegistryView::Default();
    ADD_FAILURE() << "a malformed user.reg was accepted";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Malformed registry file \"" + user_reg.string() +
                               "\" at line 3: unterminated string");
  }
}

}  // namespace
}  // namespace brontel::platform
