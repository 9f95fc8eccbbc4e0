// vorn: creates, lists, tests and extracts archives of the installer's format.
#include <iostream>
#include <string>
#include <vector>

#include "platform/library_search.h"
#include "platform/program_arguments.h"
#include "platform/terminal.h"
#include "tools/vorn/console.h"
#include "tools/vorn/run.h"

int main(int argc, char** argv) {
  // Before anything can load a library: none is taken from beside the program.
  brontel::platform::RestrictLibrarySearch();
  // File names are UTF-8 inside vorn, on Windows too.
  const std::vector<std::string> args = brontel::platform::ProgramArguments(argc, argv);
  brontel::vorn::Console console(std::cout, std::cerr, brontel::platform::StderrIsTerminal());
  return brontel::vorn::Run(args, console);
}
