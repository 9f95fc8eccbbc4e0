/*
 * Builds a Windows command line from an argument list, quoting each argument only when it must, so
 * that the C runtime's splitting gives back the same list.
 */
#include "platform/win32/command_line.h"

namespace brontel::platform::win32 {

namespace {

void AppendQuoted(const std::string& argument, std::string& line) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += argument;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote, where each stands for half as many.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Trailing backslashes stand before the closing quote, so they are doubled.
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& argument : argv) {
    if (!line.empty()) line += ' ';
    AppendQuoted(argument, line);
  }
  return line;
}

}  // namespace brontel::platform::win32
