// Windows command lines: a program receives one string and splits it into arguments itself, by
// the rules of the C runtime's startup code (CommandLineToArgvW).
#pragma once

#include <string>
#include <vector>

namespace brontel::platform::win32 {

// The command line that splits back into exactly `argv`: arguments joined by blanks, each put in
// quotes when empty or when it holds a blank, a tab or a quote, with the backslashes before a
// quote (and before the closing quote) doubled and each quote escaped. Text is UTF-8.
std::string JoinCommandLine(const std::vector<std::string>& argv);

}  // namespace brontel::platform::win32
