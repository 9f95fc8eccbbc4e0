// The program that shows a text file on a POSIX desktop: the desktop's opener, given the file's
// host path through the drive map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "platform/testing/temp_drive_map.h"
#include "platform/text_viewer.h"

namespace brontel::platform {
namespace {

using Argv = std::vector<std::string>;

TEST(PosixTextViewerTest, TheDesktopsOpenerWithTheHostPath) {
  testing::TempDriveMap map;
  const std::string d = map.AddDrive('d');
  std::filesystem::create_directories(d + "/Brontel Files/Caf\xC3\xA9");
  std::ofstream(d + "/Brontel Files/Caf\xC3\xA9/ReadMe.TXT") << "read me";
  posix::PosixFileSystem files;
  const struct {
    const char* what;
    std::string path;
    Argv command;
  } cases[] = {
      // The path with its blanks is one argument: no shell splits it.
      {"as spelled on the host", "D:\\Brontel Files\\Caf\xC3\xA9\\ReadMe.TXT",
       Argv{"xdg-open", d + "/Brontel Files/Caf\xC3\xA9/ReadMe.TXT"}},
      // Letters found without regard to case keep the host's spelling.
      {"in other letter case", "d:\\BRONTEL FILES\\caf\xC3\xA9\\readme.txt",
       Argv{"xdg-open", d + "/Brontel Files/Caf\xC3\xA9/ReadMe.TXT"}},
      {"with dots to resolve", "D:\\Brontel Files\\.\\x\\..\\Caf\xC3\xA9\\ReadMe.TXT",
       Argv{"xdg-open", d + "/Brontel Files/Caf\xC3\xA9/ReadMe.TXT"}},
      {"not there yet", "D:\\new\\notes.txt", Argv{"xdg-open", d + "/new/notes.txt"}},
      // The argument is empty: the opener then reports the missing file itself.
      {"on no drive", "Q:\\readme.txt", Argv{"xdg-open", ""}},
  };
  for (const auto& c : cases) {
    const ProgramStart start = TextViewerCommand(files, c.path);
    EXPECT_EQ(start.program, "xdg-open") << c.what;  // found on PATH
    EXPECT_EQ(start.argv, c.command) << c.what;
  }
}

}  // namespace
}  // namespace brontel::platform
