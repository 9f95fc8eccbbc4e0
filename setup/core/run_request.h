// What one start of the program is asked to do, read once from its command line: which program
// runs (the installer, or the uninstaller under a name beginning with "uninstall"), and which
// front end shows it. Every later step follows this one value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/core/command_line.h"

namespace brontel {

enum class Program { kInstaller, kUninstaller };

enum class FrontEnd {
  kUsage,           // /?: the usage text, and nothing else
  kWindows,         // the wizard, or the uninstaller's boxes
  kRefusedLineBox,  // a refused line without /S or /P: an Error box says why
  kProgressOnly,    // the installer's /P: the extraction dialog alone
  kSilent,          // /S, or a refused /P: the log and the exit code alone
};

struct RunRequest {
  Program program = Program::kInstaller;
  CommandLine line;
  FrontEnd front_end = FrontEnd::kWindows;
  // The command line as a log shows it.
  std::string command_text;
};

// The front end that `line`, read for `program`, asks for.
FrontEnd FrontEndFor(Program program, const CommandLine& line);

// The request of a line already read: `line` for `program`, its front end (FrontEndFor).
RunRequest RequestFor(Program program, CommandLine line, std::string command_text);

// Reads the start of the program at `executable` (a Windows or host path) with `arguments`
// (platform::ProgramArguments) and the whole line `raw` where the system keeps one
// (platform::RawCommandLine), which is then also the log's command line.
RunRequest ReadRunRequest(const std::vector<std::string>& arguments,
                          const std::optional<std::string>& raw, const std::string& executable);

// Whether `front_end` needs the toolkit.
bool NeedsWindows(FrontEnd front_end);

}  // namespace brontel
