// The installer's command line: the switches of an unattended installation, and the
// uninstaller's. Switches begin with "/" (or "-") and their letters may be in any case; /D=
// comes last and takes the rest of the line as the folder, blanks and all, without quotes; the
// path of /LOG= may be in quotes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brontel {

enum class RunMode {
  kInteractive,  // no switch: the wizard
  kSilent,       // /S: no window at all
  kPassive,      // /P: only the extraction dialog, with no question and no Cancel
  kUsage,        // /?: the usage text
};

struct CommandLine {
  RunMode mode = RunMode::kInteractive;
  // /D=: the folder, a full Windows path (not yet checked further).
  std::optional<std::string> destination;
  // /BACKUP=, /KEEPSITES=, /SHORTCUT=: the answers to the questions of an installation.
  std::optional<bool> backup;
  std::optional<bool> keep_sites;
  std::optional<bool> shortcut;
  // /LOG=: the log file, a full Windows path.
  std::optional<std::string> log;
  // Why the line is refused, naming the switch; empty when it is not.
  std::string error;
};

// Reads `arguments` (platform::ProgramArguments). `raw` is the whole command line where the
// system keeps one (platform::RawCommandLine): /D= then takes the rest of it verbatim; without
// it, the arguments after /D= joined by single blanks. Refused: an argument that is no switch,
// an unknown switch, a value other than 0 or 1, a switch given twice, /S with /P, /D= or /LOG=
// without a path or with one that is not full, a switch after /D=, and /BACKUP=, /KEEPSITES= or
// /SHORTCUT= without /S or /P (the wizard takes /D= as its folder's first text and /LOG= as its
// log). /? anywhere asks for the usage.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::optional<std::string>& raw);

// The usage text that /? shows, beginning "Brontel Setup <kProductVersion> installs ...".
std::string UsageText();

// The uninstaller's line: /S (mode kSilent), /LOG=, /? (kUsage); no switch is the uninstaller
// with its windows (kInteractive). Refused: an argument that is no switch, any other switch, a
// switch given twice, /LOG= without a full path.
CommandLine ParseUninstallCommandLine(const std::vector<std::string>& arguments);
// The uninstaller's usage text.
extern const char kUninstallUsageText[];

// Whether the program at `path` (a Windows or host path) runs as the uninstaller: its file name
// begins with "uninstall", letter case aside.
bool IsUninstallerPath(const std::string& path);

}  // namespace brontel
