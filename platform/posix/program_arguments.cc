/*
 * Hands main's arguments over as they are; POSIX keeps no separate command line.
 */
#include "platform/program_arguments.h"

namespace brontel::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) return {};
  // Drops argv[0], the program's name; argc 1 gives an empty list.
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::optional<std::string> RawCommandLine() { return std::nullopt; }

}  // namespace brontel::platform
