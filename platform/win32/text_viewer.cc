#include "platform/text_viewer.h"

namespace brontel::platform {

// Notepad with the path unquoted after it, the command line Windows users know. The path goes in
// as its blank-separated words, which join back into exactly that line; only a path with
// blanks that would give an empty word (two in a row, or one at an end) is passed whole, and
// so quoted, to keep the file it names.
std::vector<std::string> TextViewerCommand(FileSystem&, const std::string& path) {
  std::vector<std::string> argv = {"notepad"};
  if (path.empty() || path.front() == ' ' || path.back() == ' ' ||
      path.find("  ") != std::string::npos || path.find_first_of("\t\"") != std::string::npos) {
    argv.push_back(path);
    return argv;
  }
  std::size_t start = 0;
  for (std::size_t blank; (blank = path.find(' ', start)) != std::string::npos; start = blank + 1) {
    argv.push_back(path.substr(start, blank - start));
  }
  argv.push_back(path.substr(start));
  return argv;
}

}  // namespace brontel::platform
