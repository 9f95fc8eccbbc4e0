// Windows command lines, and the one that shows a text file.
#include "platform/win32/command_line.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include "platform/text_viewer.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform::win32 {
namespace {

// The arguments the system's own splitter finds in a command line.
std::vector<std::string> SplitBySystem(const std::string& line) {
  int count = 0;
  // The system parses the first word by the rules for a program name, so a dummy "program" is put
  // first.
  wchar_t** words = ::CommandLineToArgvW(Utf8ToWide("program " + line).c_str(), &count);
  std::vector<std::string> argv;
  // Starts at 1 to skip that dummy word.
  for (int i = 1; i < count; ++i) argv.push_back(WideToUtf8(words[i]));
  ::LocalFree(words);
  return argv;
}

TEST(CommandLineTest, QuotesOnlyWhatNeedsIt) {
  const struct {
    std::vector<std::string> argv;
    const char* line;
  } cases[] = {
      {{"notepad", "C:\\readme.txt"}, "notepad C:\\readme.txt"},
      {{"a b", ""}, "\"a b\" \"\""},
      {{"x", "C:\\a b\\"}, "x \"C:\\a b\\\\\""},
      {{"x", "say \"hi\""}, "x \"say \\\"hi\\\"\""},
      {{"x", "back\\\\\"q"}, "x \"back\\\\\\\\\\\"q\""},
      {{"x", "C:\\no\\quote\\needed\\"}, "x C:\\no\\quote\\needed\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinCommandLine(c.argv), c.line);
}

TEST(CommandLineTest, TheSystemSplitsTheLineBackIntoTheArguments) {
  const std::vector<std::string> argv = {
      "plain",           "two words",  "",          "tab\there",
      "say \"hi\"",      "trailing\\", "C:\\a b\\", "\\\\x",
      "back\\\\\"quote", "\"",         "\\",        "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"};
  // A round trip through the system's splitter, covering an empty argument, a tab, a lone quote, a
  // lone backslash and non-ASCII UTF-8 that passes through the wide conversion.
  EXPECT_EQ(SplitBySystem(JoinCommandLine(argv)), argv);
}

TEST(TextViewerTest, NotepadWithThePathUnquoted) {
  FileSystem& fs = *FileSystem::Default();
  const struct {
    const char* path;
    const char* line;
  } cases[] = {
      {"C:\\Program Files\\Brontel\\readme.txt", "notepad C:\\Program Files\\Brontel\\readme.txt"},
      {"D:\\Brontel\\readme.txt", "notepad D:\\Brontel\\readme.txt"},
      // Blanks that would not survive unquoted: the path goes whole, in quotes.
      {"C:\\two  blanks\\readme.txt", "notepad \"C:\\two  blanks\\readme.txt\""},
      {"C:\\end \\readme.txt", "notepad C:\\end \\readme.txt"},
  };
  // The expected lines leave single blanks unquoted, even one before a backslash, and quote the
  // whole path only where two blanks meet.
  for (const auto& c : cases) {
    EXPECT_EQ(JoinCommandLine(TextViewerCommand(fs, c.path).argv), c.line) << c.path;
  }
}

}  // namespace
}  // namespace brontel::platform::win32
