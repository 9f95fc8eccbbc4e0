// The installer's command line: a table of lines and what each one asks for, or why it is
// refused.
#include "setup/core/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/core/product.h"

namespace brontel {
namespace {

// Every installer refusal ends with this pointer to the usage; the rows give errors without it and
// the loop adds it.
constexpr char kSee[] = " (brontel-setup /? lists the switches)";

// The usage names the version the build gives the product, as the log and the entry do.
TEST(CommandLineTest, TheUsageNamesTheProductsVersion) {
  // The first line is built from kProductVersion, so the test follows the build's version rather
  // than a fixed number.
  EXPECT_TRUE(UsageText().starts_with(std::string("Brontel Setup ") + kProductVersion +
                                      " installs Brontel by Quorvane.\n"))
      << UsageText();
}

TEST(CommandLineTest, EachLineGivesItsRunOrTheReasonItIsRefused) {
  // One row per command line: the arguments as split, the mode expected, each answer that should
  // have been read, and the refusal text.
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    // An empty optional means the switch was not given, and the parser must leave it unset.
    std::optional<std::string> destination;
    std::optional<bool> backup, keep_sites, shortcut;
    std::optional<std::string> log;
    std::string error;  // without kSee
  } const cases[] = {
      {{}, RunMode::kInteractive, {}, {}, {}, {}, {}, ""},
      {{"/S"}, RunMode::kSilent, {}, {}, {}, {}, {}, ""},
      {{"-p"}, RunMode::kPassive, {}, {}, {}, {}, {}, ""},
      {{"/?"}, RunMode::kUsage, {}, {}, {}, {}, {}, ""},
      {{"/S", "-?", "/bogus"}, RunMode::kUsage, {}, {}, {}, {}, {}, ""},
      {{"/s", "/backup=0", "-KeepSites=1", "/SHORTCUT=0", "/LOG=C:\\logs\\setup.log",
        "/D=C:\\Program", "Files\\Brontel"},
       RunMode::kSilent,
       "C:\\Program Files\\Brontel",
       false,
       true,
       false,
       "C:\\logs\\setup.log",
       ""},
      {{"/S", "/D=d:/Tools"}, RunMode::kSilent, "d:/Tools", {}, {}, {}, {}, ""},
      // What is wrong, said with the switch.
      {{"/S", "/D="},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "/D= needs a folder, as in /D=C:\\Program Files\\Brontel"},
      {{"/S", "/D=Brontel"},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "the folder \"Brontel\" of /D= is not a full path; give it with its drive, as in "
       "/D=C:\\Program Files\\Brontel"},
      {{"/S", "/D=\\Brontel"},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "the folder \"\\Brontel\" of /D= is not a full path; give it with its drive, as in "
       "/D=C:\\Program Files\\Brontel"},
      {{"/D=C:\\x", "/S"},
       RunMode::kInteractive,
       {},
       {},
       {},
       {},
       {},
       "/D= must come last: everything after it is the folder"},
      {{"/S", "/X"},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "\"/X\" is not a switch of this installer"},
      {{"/S", "C:\\x"}, RunMode::kSilent, {}, {}, {}, {}, {}, "\"C:\\x\" is not a switch"},
      {{"/S", "/S"}, RunMode::kSilent, {}, {}, {}, {}, {}, "only one of /S and /P may be given"},
      {{"/S", "/P"}, RunMode::kSilent, {}, {}, {}, {}, {}, "only one of /S and /P may be given"},
      {{"/S", "/BACKUP=1", "/backup=1"},
       RunMode::kSilent,
       {},
       true,
       {},
       {},
       {},
       "/BACKUP= is given twice"},
      {{"/S", "/SHORTCUT=yes"},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "/SHORTCUT= takes 0 or 1, not \"yes\""},
      {{"/S", "/KEEPSITES"},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "\"/KEEPSITES\" is not a switch of this installer"},
      {{"/S", "/LOG=setup.log"},
       RunMode::kSilent,
       {},
       {},
       {},
       {},
       {},
       "/LOG= needs the full path of a file, as in /LOG=C:\\setup.log"},
      // The windows take a folder and a log; a path in quotes loses them.
      {{"/LOG=\"C:\\My Logs\\setup.log\"", "/D=C:\\Program", "Files\\Brontel"},
       RunMode::kInteractive,
       "C:\\Program Files\\Brontel",
       {},
       {},
       {},
       "C:\\My Logs\\setup.log",
       ""},
      {{"/D=E:\\Brontel"}, RunMode::kInteractive, "E:\\Brontel", {}, {}, {}, {}, ""},
      {{"-p", "/log=\"D:\\setup.log\""}, RunMode::kPassive, {}, {}, {}, {}, "D:\\setup.log", ""},
      {{"/LOG=\"setup.log\""},
       RunMode::kInteractive,
       {},
       {},
       {},
       {},
       {},
       "/LOG= needs the full path of a file, as in /LOG=C:\\setup.log"},
      // The answers to the wizard's questions are the wizard's.
      {{"/LOG=C:\\setup.log", "/BACKUP=1"},
       RunMode::kInteractive,
       {},
       true,
       {},
       {},
       {},
       "/BACKUP=, /KEEPSITES= and /SHORTCUT= belong to an unattended installation: add /S or /P"},
      {{"/SHORTCUT=0", "/D=C:\\x"},
       RunMode::kInteractive,
       {},
       {},
       {},
       false,
       {},
       "/BACKUP=, /KEEPSITES= and /SHORTCUT= belong to an unattended installation: add /S or /P"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // The joined words name the failing row in the trace; the trailing blank is harmless.
    for (const auto& word : c.arguments) joined += word + " ";
    SCOPED_TRACE(joined);
    // With no raw line, /D= takes the remaining split arguments joined by one blank each, so
    // "C:\Program" and "Files\Brontel" give "C:\Program Files\Brontel".
    const CommandLine line = ParseCommandLine(c.arguments, std::nullopt);
    // An empty expected error means the line must be accepted; otherwise the parser's text must
    // end with kSee.
    EXPECT_EQ(line.error, c.error.empty() ? "" : c.error + kSee);
    // A refused line keeps its mode too: it decides whether the refusal shows in a box or in
    // the log and on the console.
    EXPECT_EQ(line.mode, c.mode);
    // The answers of a refused line are not checked.
    if (!c.error.empty()) continue;
    // Row by row this pins down, among others, that /? wins over a bogus switch, that switches
    // take either prefix in any case, and that quotes around a /LOG= path are stripped.
    EXPECT_EQ(line.destination, c.destination);
    EXPECT_EQ(line.backup, c.backup);
    EXPECT_EQ(line.keep_sites, c.keep_sites);
    EXPECT_EQ(line.shortcut, c.shortcut);
    EXPECT_EQ(line.log, c.log);
  }
}

// Where the system keeps the whole line, /D= takes the rest of it as it stands: several blanks
// in a row, and blanks the argument splitting would have dropped.
TEST(CommandLineTest, TheFolderIsTheRestOfTheRawLineVerbatim) {
  // raw is the whole line as the system kept it, program name included; arguments is the same line
  // as split, without the program name.
  struct Case {
    std::string raw;
    std::vector<std::string> arguments;
    std::string destination;
  } const cases[] = {
      {"setup.exe /S /D=C:\\My  Programs\\Brontel  ",
       {"/S", "/D=C:\\My", "Programs\\Brontel"},
       "C:\\My  Programs\\Brontel"},
      {"\"C:\\dl /D=x\\setup.exe\" /s -d=D:\\a b", {"/s", "-d=D:\\a", "b"}, "D:\\a b"},
      // A quoted log path, as a package manager passes it, may hold a /D= of its own.
      {"setup.exe /LOG=\"C:\\x /D=y\\setup.log\" /D=C:\\Program  Files\\Brontel",
       {"/LOG=C:\\x /D=y\\setup.log", "/D=C:\\Program", "Files\\Brontel"},
       "C:\\Program  Files\\Brontel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    // From the raw line the folder is the text after /D=, in any case and with either prefix,
    // inner blanks kept and trailing ones dropped; a /D= inside a quoted program path or log path
    // does not count.
    const CommandLine line = ParseCommandLine(c.arguments, c.raw);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.destination, c.destination);
  }
}

// The uninstaller knows only /S, /LOG= and /?.
TEST(CommandLineTest, TheUninstallersLineHasItsOwnFewSwitches) {
  // These rows carry only mode, log and error, as the uninstaller reads nothing else.
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    std::optional<std::string> log;
    std::string error;  // without the pointer to /?
  } const cases[] = {
      {{}, RunMode::kInteractive, {}, ""},
      {{"/s"}, RunMode::kSilent, {}, ""},
      {{"-S", "/LOG=C:\\u.log"}, RunMode::kSilent, "C:\\u.log", ""},
      {{"/LOG=D:\\u.log"}, RunMode::kInteractive, "D:\\u.log", ""},
      {{"/S", "/LOG=\"D:\\my logs\\u.log\""}, RunMode::kSilent, "D:\\my logs\\u.log", ""},
      {{"/?", "/bogus"}, RunMode::kUsage, {}, ""},
      {{"/S", "/S"}, RunMode::kSilent, {}, "/S is given twice"},
      {{"/P"}, RunMode::kInteractive, {}, "\"/P\" is not a switch of the uninstaller"},
      {{"/S", "/D=C:\\Brontel"},
       RunMode::kSilent,
       {},
       "\"/D=C:\\Brontel\" is not a switch of the uninstaller"},
      {{"now"}, RunMode::kInteractive, {}, "\"now\" is not a switch"},
      {{"/LOG=u.log"},
       RunMode::kInteractive,
       {},
       "/LOG= needs the full path of a file, as in /LOG=C:\\uninstall.log"},
  };
  // Unlike the installer, the uninstaller refuses a repeated /S as given twice, and its refusals
  // point to its own /?.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // It takes the split arguments only; /D= is no switch of the uninstaller.
    const CommandLine line = ParseUninstallCommandLine(c.arguments);
    EXPECT_EQ(line.error, c.error.empty() ? "" : c.error + " (uninstall /? lists the switches)");
    EXPECT_EQ(line.mode, c.mode);
    if (!c.error.empty()) continue;
    EXPECT_EQ(line.log, c.log);
  }
}

// By these cases, a path is the uninstaller when its last part, without extension and " (n)", is
// uninstall in any case and with either separator; a folder named uninstall or a name such as
// my-uninstall is not.
TEST(CommandLineTest, AProgramNamedUninstallIsTheUninstaller) {
  for (const char* path : {"C:\\Program Files\\Brontel\\uninstall.exe", "/opt/brontel/uninstall",
                           "C:\\B\\UNINSTALL (2).EXE", "uninstall"}) {
    EXPECT_TRUE(IsUninstallerPath(path)) << path;
  }
  for (const char* path : {"C:\\Setup\\brontel-setup.exe", "C:\\uninstall\\setup.exe",
                           "/opt/uninstall/brontel-setup", "my-uninstall.exe"}) {
    EXPECT_FALSE(IsUninstallerPath(path)) << path;
  }
}

}  // namespace
}  // namespace brontel
