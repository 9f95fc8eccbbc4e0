/*
 * Decides which program runs from the executable's path, parses the arguments with that program's
 * parser, and picks the front end from the mode and any parse error; RequestFor gathers these
 * together with the line the log shows.
 */
#include "setup/core/run_request.h"

#include <utility>

namespace brontel {

FrontEnd FrontEndFor(Program program, const CommandLine& line) {
  // A parse error changes only the /P and interactive choices: /? and /S keep their front ends
  // whatever the line's error.
  switch (line.mode) {
    case RunMode::kUsage:
      return FrontEnd::kUsage;
    case RunMode::kSilent:
      return FrontEnd::kSilent;
    case RunMode::kPassive:
      // Nobody watches the dialog of a refused /P: only its log and exit code can tell.
      return line.error.empty() && program == Program::kInstaller ? FrontEnd::kProgressOnly
                                                                  : FrontEnd::kSilent;
    case RunMode::kInteractive:
      break;
  }
  return line.error.empty() ? FrontEnd::kWindows : FrontEnd::kRefusedLineBox;
}

RunRequest RequestFor(Program program, CommandLine line, std::string command_text) {
  RunRequest request;
  request.program = program;
  request.front_end = FrontEndFor(program, line);
  request.line = std::move(line);
  request.command_text = std::move(command_text);
  return request;
}

RunRequest ReadRunRequest(const std::vector<std::string>& arguments,
                          const std::optional<std::string>& raw, const std::string& executable) {
  const Program program =
      IsUninstallerPath(executable) ? Program::kUninstaller : Program::kInstaller;
  CommandLine line = program == Program::kUninstaller ? ParseUninstallCommandLine(arguments)
                                                      : ParseCommandLine(arguments, raw);
  // Without the system's raw line, the log's line is rebuilt from the program's fixed name and
  // each argument after a blank: "uninstall /S" for the uninstaller given the one argument "/S".
  std::string command_text = program == Program::kUninstaller ? "uninstall" : "brontel-setup";
  for (const std::string& word : arguments) command_text += " " + word;
  return RequestFor(program, std::move(line), raw.value_or(command_text));
}

bool NeedsWindows(FrontEnd front_end) {
  // Only kUsage and kSilent run without the toolkit.
  return front_end == FrontEnd::kWindows || front_end == FrontEnd::kRefusedLineBox ||
         front_end == FrontEnd::kProgressOnly;
}

}  // namespace brontel
