#include "platform/text_viewer.h"

#include "platform/win32/system_folder.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform {

// Notepad with the path unquoted after it, the command line Windows users know. The path goes in
// as its blank-separated words, which join back into exactly that line; only a path with
// blanks that would give an empty word (two in a row, or one at an end) is passed whole, and
// so quoted, to keep the file it names.
ProgramStart TextViewerCommand(FileSystem&, const std::string& path) {
  // The system's Notepad by its full path: a "notepad.exe" beside the installer is never run.
  ProgramStart start{WideToUtf8(win32::SystemFile(L"notepad.exe")), {"notepad"}};
  std::vector<std::string>& argv = start.argv;
  if (path.empty() || path.front() == ' ' || path.back() == ' ' ||
      path.find("  ") != std::string::npos || path.find_first_of("\t\"") != std::string::npos) {
    argv.push_back(path);
    return start;
  }
  std::size_t from = 0;
  for (std::size_t blank; (blank = path.find(' ', from)) != std::string::npos; from = blank + 1) {
    argv.push_back(path.substr(from, blank - from));
  }
  argv.push_back(path.substr(from));
  return start;
}

}  // namespace brontel::platform
