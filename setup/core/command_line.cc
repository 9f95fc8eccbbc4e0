/*
 * Parses the installer's and the uninstaller's switches into a CommandLine, and holds their usage
 * texts. Each word must begin with "/" or "-", and SwitchName upper-cases its name up to and
 * including "=", so "/backup=1" and "-BACKUP=1" match alike. ParseCommandLine reads the words in
 * order and takes everything after /D= as the folder, preferring the raw line's own text so that
 * blanks survive. The uninstaller's parser takes only /S, /LOG= and /?. Any refusal returns at
 * once with its reason and the hint to /?.
 */
#include "setup/core/command_line.h"

#include <cctype>
#include <string_view>

#include "base/strings.h"
#include "setup/core/product.h"

namespace brontel {

std::string UsageText() {
  return std::string("Brontel Setup ") + kProductVersion + " installs Brontel by Quorvane.\n" +
         "\n"
         "brontel-setup [/S | /P] [/BACKUP=0|1] [/KEEPSITES=0|1] [/SHORTCUT=0|1] [/LOG=file] "
         "[/D=folder]\n"
         "\n"
         "  (no switch)     the installer with its windows\n"
         "  /S              silent: no window at all\n"
         "  /P              passive: only the progress dialog, and no question\n"
         "  /D=folder       the folder to install into, a full path (C:\\Program Files\\Brontel "
         "when\n"
         "                  not given); last on the line, blanks and all, without quotes\n"
         "  /BACKUP=0|1     copy each replaced file into the folder's Backup first (default 1)\n"
         "  /KEEPSITES=0|1  keep an existing site database, SITES.INI (default 1)\n"
         "  /SHORTCUT=0|1   add a Start Menu shortcut (default 1)\n"
         "  /LOG=file       write what is done to a UTF-8 log file, a full path\n"
         "  /?              this text\n"
         "\n"
         "Exit codes: 0 installed, 1 cancelled, 2 failed, 3 bad command line or folder, 4 another\n"
         "installation is running.\n";
}

const char kUninstallUsageText[] =
    "The uninstaller of Brontel removes it from the folder it lies in.\n"
    "\n"
    "uninstall [/S] [/LOG=file]\n"
    "\n"
    "  (no switch)  asks, then removes Brontel; asks again before it removes what you changed\n"
    "               or added there\n"
    "  /S           silent: no window, no question; what you changed or added stays\n"
    "  /LOG=file    write what is done to a UTF-8 log file, a full path\n"
    "  /?           this text\n"
    "\n"
    "Exit codes: 0 removed, 1 cancelled, 2 failed, 3 bad command line, 4 an installation is\n"
    "running.\n";

namespace {

bool IsSwitch(std::string_view word) { return !word.empty() && (word[0] == '/' || word[0] == '-'); }

// The switch's name and "=" in capitals ("D=", "BACKUP="), or its whole name ("S", "?").
std::string SwitchName(std::string_view word) {
  const std::string upper = UpperAscii(word.substr(1));
  const std::size_t equals = upper.find('=');
  // "/log=C:\x" gives "LOG=", and the value starts right after it; "/S" gives "S".
  return equals == std::string::npos ? upper : upper.substr(0, equals + 1);
}

// Used after /D=: a known switch there is refused, while any other word, "/x" included, is read as
// part of the folder.
bool IsKnownSwitch(std::string_view word) {
  if (!IsSwitch(word)) return false;
  const std::string name = SwitchName(word);
  for (const char* known : {"S", "P", "?", "D=", "BACKUP=", "KEEPSITES=", "SHORTCUT=", "LOG="}) {
    if (name == known) return true;
  }
  return false;
}

bool IsFullPath(std::string_view path) {
  // Only drive paths, "C:\" or "C:/", are accepted; a network path "\\server\..." is refused.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

// What follows the /D= of `raw` (the one that begins a word outside quotes), verbatim but for
// trailing blanks; nullopt when there is none.
std::optional<std::string> RawDestination(std::string_view raw) {
  bool quoted = false;
  // A quote toggles the quoted state, so a /D= inside quotes is skipped. The bound keeps a sign
  // and two letters within the line.
  for (std::size_t i = 0; i + 3 <= raw.size(); ++i) {
    if (raw[i] == '"') quoted = !quoted;
    // A switch counts only at the start of the line or after a blank or tab, so "C:\a/D=b" holds
    // none.
    const bool word_start = i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t';
    if (quoted || !word_start || !IsSwitch(raw.substr(i, 1))) continue;
    if (UpperAscii(raw.substr(i + 1, 2)) != "D=") continue;
    std::string rest(raw.substr(i + 3));
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    return rest;
  }
  return std::nullopt;
}

// `value` without the quotes around it, which a program that starts the installer puts around a
// path with blanks; where the system splits the line they are gone already. A Windows path holds
// no quote of its own.
std::string Unquoted(const std::string& value) {
  // Only a pair of quotes at both ends is taken off: "\"C:\a b\x.log\"" becomes C:\a b\x.log.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string Refused(std::string why, const char* program = "brontel-setup") {
  return why + " (" + program + " /? lists the switches)";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::optional<std::string>& raw) {
  CommandLine line;
  bool mode_given = false;
  const auto fail = [&line](std::string why) {
    line.error = Refused(std::move(why));
    return line;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // A bare word is refused, so a folder given without /D= cannot slip in.
    if (!IsSwitch(word)) return fail("\"" + word + "\" is not a switch");
    const std::string name = SwitchName(word);
    std::string value = word.substr(std::min(word.size(), name.size() + 1));
    // /? ends the parse at once: later words are not read, and the check that /BACKUP= and its kin
    // need /S or /P is skipped.
    if (name == "?") {
      line.mode = RunMode::kUsage;
      return line;
    }
    if (name == "S" || name == "P") {
      // Both "/S /S" and "/S /P" are refused, since any second mode word finds mode_given set.
      if (mode_given) return fail("only one of /S and /P may be given");
      mode_given = true;
      line.mode = name == "S" ? RunMode::kSilent : RunMode::kPassive;
    } else if (name == "BACKUP=" || name == "KEEPSITES=" || name == "SHORTCUT=") {
      // One reference picks the field, so the given-twice check and the 0-or-1 check serve all
      // three switches.
      std::optional<bool>& answer = name == "BACKUP="      ? line.backup
                                    : name == "KEEPSITES=" ? line.keep_sites
                                                           : line.shortcut;
      if (answer) return fail("/" + name + " is given twice");
      if (value != "0" && value != "1")
        return fail("/" + name + " takes 0 or 1, not \"" + value + "\"");
      answer = value == "1";
    } else if (name == "LOG=") {
      if (line.log) return fail("/LOG= is given twice");
      // The quotes come off before the check, so a quoted full path passes.
      if (!IsFullPath(value = Unquoted(value)))
        return fail("/LOG= needs the full path of a file, as in /LOG=C:\\setup.log");
      line.log = value;
    } else if (name == "D=") {
      // The rest of the line is the folder: blanks and all, as the line has it.
      std::string folder = value;
      // Words after /D= are joined with single blanks, so runs of blanks that the system's
      // splitting dropped are lost; the raw line below restores the exact text when it is given.
      for (std::size_t j = i + 1; j < arguments.size(); ++j) {
        if (IsKnownSwitch(arguments[j])) {
          return fail("/D= must come last: everything after it is the folder");
        }
        folder += " " + arguments[j];
      }
      if (raw) {
        // When found, the raw text replaces the joined words. Its quotes are kept, so /D="C:\x" is
        // then refused as not a full path.
        if (const auto verbatim = RawDestination(*raw)) folder = *verbatim;
      }
      if (folder.empty()) return fail("/D= needs a folder, as in /D=C:\\Program Files\\Brontel");
      if (!IsFullPath(folder)) {
        return fail("the folder \"" + folder +
                    "\" of /D= is not a full path; give it with its drive, as in /D=C:\\Program "
                    "Files\\Brontel");
      }
      line.destination = folder;
      break;
    } else {
      return fail("\"" + word + "\" is not a switch of this installer");
    }
  }
  // The windows take the folder (as the folder panel's first text) and a log from the line too;
  // the answers to their questions they ask themselves.
  if (!mode_given && (line.backup || line.keep_sites || line.shortcut)) {
    // "/BACKUP=1" alone, with the windows, is refused: those answers are taken from the line only
    // when /S or /P names the mode.
    return fail(
        "/BACKUP=, /KEEPSITES= and /SHORTCUT= belong to an unattended installation: add /S "
        "or /P");
  }
  return line;
}

CommandLine ParseUninstallCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  const auto fail = [&line](std::string why) {
    line.error = Refused(std::move(why), "uninstall");
    return line;
  };
  for (const std::string& word : arguments) {
    if (!IsSwitch(word)) return fail("\"" + word + "\" is not a switch");
    const std::string name = SwitchName(word);
    if (name == "?") {
      line.mode = RunMode::kUsage;
      return line;
    }
    if (name == "S") {
      // Only /S sets kSilent in this parser, so a second /S is caught by the mode that the first
      // one set.
      if (line.mode == RunMode::kSilent) return fail("/S is given twice");
      line.mode = RunMode::kSilent;
    } else if (name == "LOG=") {
      const std::string value = Unquoted(word.substr(name.size() + 1));
      if (line.log) return fail("/LOG= is given twice");
      if (!IsFullPath(value)) {
        return fail("/LOG= needs the full path of a file, as in /LOG=C:\\uninstall.log");
      }
      line.log = value;
    } else {
      return fail("\"" + word + "\" is not a switch of the uninstaller");
    }
  }
  return line;
}

bool IsUninstallerPath(const std::string& path) {
  // Both separators count, so "C:\a/uninstall.exe" yields "uninstall.exe". The test is a prefix
  // with ASCII letter case aside, so "Uninstall Brontel.exe" matches too.
  const std::size_t slash = path.find_last_of("\\/");
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return UpperAscii(name).starts_with("UNINSTALL");
}

}  // namespace brontel
