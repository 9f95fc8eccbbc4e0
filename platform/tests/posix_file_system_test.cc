#include "platform/posix/posix_file_system.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_drive_map.h"
#include "platform/tests/host_files.h"

namespace brontel::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadHostFile;
using testing::TempDriveMap;
using testing::WriteHostFile;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  std::string C(const std::string& relative) { return map_.HostPath('c', relative); }

  TempDriveMap map_;
  FileSystem& fs_ = *FileSystem::Default();
};

TEST_F(PosixFileSystemTest, MixedCasePathsFindExistingFiles) {
  WriteHostFile(C("Program Files/Brontel/ReadMe.TXT"), "hello");
  const std::string path = "c:\\PROGRAM FILES\\brontel\\readme.txt";

  EXPECT_EQ(fs_.HostPath(path), C("Program Files/Brontel/ReadMe.TXT"));
  EXPECT_EQ(fs_.GetAttributes(path), 0u);
  std::error_code error;
  auto handle = fs_.OpenFileForReading(path, error);
  ASSERT_TRUE(handle) << error.message();
  char text[8] = {};
  EXPECT_EQ(handle->Read(text, sizeof text), 5);
  EXPECT_STREQ(text, "hello");

  // New components are made as spelled, inside the folders found without regard to case.
  handle = fs_.CreateWritableFile("C:\\program files\\BRONTEL\\New Dir\\..\\New.Txt", error);
  ASSERT_TRUE(handle) << error.message();
  EXPECT_TRUE(fs::exists(C("Program Files/Brontel/New.Txt")));
  EXPECT_EQ(fs_.CreateDir("c:\\PROGRAM FILES\\Sub"), std::error_code());
  EXPECT_TRUE(fs::is_directory(C("Program Files/Sub")));
}

TEST_F(PosixFileSystemTest, SeveralCaseMatchesGiveAStableChoice) {
  WriteHostFile(C("a.txt"), "small");
  WriteHostFile(C("A.TXT"), "capital");
  WriteHostFile(C("b.TXT"), "b");
  EXPECT_EQ(fs_.HostPath("C:\\a.txt"), C("a.txt"));  // the exact spelling first
  EXPECT_EQ(fs_.HostPath("C:\\A.txt"), C("A.TXT"));  // else the byte-wise smallest match
  EXPECT_EQ(fs_.HostPath("C:\\B.txt"), C("b.TXT"));
  EXPECT_EQ(fs_.HostPath("C:\\Missing\\A.TXT"), C("Missing/A.TXT"));
}

TEST_F(PosixFileSystemTest, DotDotNeverLeavesTheDrive) {
  fs::create_directories(C("work/deep"));
  ASSERT_FALSE(fs_.ChangeDirectory("C:\\work\\deep"));
  EXPECT_EQ(fs_.FullPath("..\\..\\..\\.."), "C:\\");
  EXPECT_EQ(fs_.FullPath("\\..\\x"), "C:\\x");
  EXPECT_EQ(fs_.FullPath("..\\file"), "C:\\work\\file");
  EXPECT_EQ(fs_.HostPath("..\\..\\..\\..\\etc\\passwd"), C("etc/passwd"));
  EXPECT_EQ(fs_.HostPath("C:\\..\\.."), map_.DriveRoot('c'));
}

TEST_F(PosixFileSystemTest, CurrentFolderReadsBackThroughTheReverseMap) {
  fs::create_directories(C("Work/Sub"));
  ASSERT_FALSE(fs_.ChangeDirectory("c:\\WORK\\sub"));
  EXPECT_EQ(fs::current_path(), C("Work/Sub"));
  EXPECT_EQ(fs_.CurrentDirectory(), "C:\\Work\\Sub");  // host spelling

  // The drive with the longest root wins.
  map_.MapDrive('d', C("Work"));
  map_.MapDrive('z', "/");
  EXPECT_EQ(fs_.CurrentDirectory(), "D:\\Sub");
  EXPECT_EQ(fs_.FromHostPath(C("Work/Sub/not yet")), "D:\\Sub\\not yet");
  EXPECT_EQ(fs_.FromHostPath(C("Workshop")), "C:\\Workshop");
  EXPECT_EQ(fs_.FromHostPath("/usr/lib"), "Z:\\usr\\lib");

  // Outside every drive there is no current folder, so relative paths cannot be resolved.
  map_.RemoveDrive('z');
  ASSERT_EQ(::chdir(map_.Root().c_str()), 0);
  EXPECT_EQ(fs_.CurrentDirectory(), "");
  EXPECT_EQ(fs_.FullPath("x"), "");
  EXPECT_EQ(fs_.HostPath("x"), "");
  EXPECT_EQ(fs_.FullPath("C:x"), "C:\\x");

  EXPECT_EQ(fs_.ChangeDirectory("Q:\\"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_.ChangeDirectory("C:\\missing"), std::errc::no_such_file_or_directory);
}

TEST_F(PosixFileSystemTest, DrivesAndSubdirectories) {
  map_.AddDrive('D');
  map_.AddMissingDrive('e');
  EXPECT_EQ(fs_.Drives(), (std::vector<char>{'c', 'd', 'e'}));
  EXPECT_TRUE(fs_.GetAttributes("d:\\").has_value());
  EXPECT_EQ(fs_.GetAttributes("E:\\"), std::nullopt);  // listed, but cannot be reached

  fs::create_directories(C("top/beta"));
  fs::create_directories(C("top/Alpha"));
  fs::create_directories(C("top/alpha2"));
  WriteHostFile(C("top/a file"), "");
  fs::create_directory_symlink(C("top/beta"), C("top/Gamma"));
  EXPECT_EQ(fs_.Subdirectories("C:\\TOP"),
            (std::vector<std::string>{"Alpha", "alpha2", "beta", "Gamma"}));
  EXPECT_TRUE(fs_.Subdirectories("C:\\missing").empty());
  EXPECT_TRUE(fs_.Subdirectories("E:\\").empty());
}

TEST_F(PosixFileSystemTest, FreeSpaceOfMappedDrivesOnly) {
  const std::int64_t c = fs_.FreeBytes(3);
  EXPECT_GT(c, 0);
  const auto host = static_cast<std::int64_t>(fs::space(map_.DriveRoot('c')).available);
  // Other processes write too; both readings must agree to within a little.
  EXPECT_NEAR(static_cast<double>(c), static_cast<double>(host), 64.0 * 1024 * 1024);

  map_.AddMissingDrive('e');
  EXPECT_EQ(fs_.FreeBytes(5), -1);   // mapped, root missing
  EXPECT_EQ(fs_.FreeBytes(17), -1);  // Q: not mapped
  EXPECT_EQ(fs_.FreeBytes(27), -1);
  EXPECT_EQ(fs_.FreeBytes(-1), -1);

  ASSERT_EQ(::chdir(map_.Root().c_str()), 0);
  EXPECT_EQ(fs_.FreeBytes(0), -1);  // no current drive
  ASSERT_FALSE(fs_.ChangeDirectory("C:\\"));
  EXPECT_GT(fs_.FreeBytes(0), 0);
}

// Whether the temporary folder keeps user extended attributes; without them only the
// read-only and directory bits survive.
bool HostKeepsExtendedAttributes(const std::string& folder) {
  const std::string probe = folder + "/probe";
  WriteHostFile(probe, "");
  const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
  fs::remove(probe);
  return kept;
}

TEST_F(PosixFileSystemTest, AttributesRoundTrip) {
  const bool xattrs = HostKeepsExtendedAttributes(map_.DriveRoot('c'));
  const std::uint32_t stored = xattrs ? kAttrHidden | kAttrSystem | kAttrArchive : 0;
  WriteHostFile(C("file.txt"), "x");
  fs::create_directory(C("Folder"));

  EXPECT_EQ(fs_.GetAttributes("C:\\file.txt"), 0u);  // nothing stored, nothing reported
  EXPECT_EQ(fs_.GetAttributes("C:\\folder"), kAttrDirectory);
  EXPECT_EQ(fs_.GetAttributes("C:\\nothing"), std::nullopt);

  for (const std::uint32_t attributes : {kAttrArchive, kAttrReadOnly | kAttrHidden | kAttrArchive,
                                         kAttrReadOnly | kAttrSystem, kAttrHidden, 0u}) {
    ASSERT_FALSE(fs_.SetAttributes("c:\\FILE.TXT", attributes | kAttrDirectory));
    EXPECT_EQ(fs_.GetAttributes("C:\\file.txt"), attributes & (stored | kAttrReadOnly))
        << std::hex << attributes;
    const bool owner_writes =
        (fs::status(C("file.txt")).permissions() & fs::perms::owner_write) != fs::perms::none;
    EXPECT_EQ(owner_writes, (attributes & kAttrReadOnly) == 0) << std::hex << attributes;
  }
  if (xattrs) {
    EXPECT_EQ(fs_.SetAttributes("C:\\Folder", kAttrHidden | kAttrReadOnly), std::error_code());
    EXPECT_EQ(fs_.GetAttributes("C:\\Folder"), kAttrHidden | kAttrDirectory);
  }
  EXPECT_EQ(fs_.SetAttributes("C:\\nothing", kAttrArchive), std::errc::no_such_file_or_directory);
}

TEST_F(PosixFileSystemTest, StoredAttributesAreHexText) {
  if (!HostKeepsExtendedAttributes(map_.DriveRoot('c'))) GTEST_SKIP() << "no user xattrs here";
  const std::string host = C("file.txt");
  WriteHostFile(host, "");
  ASSERT_FALSE(fs_.SetAttributes("C:\\file.txt", kAttrHidden | kAttrArchive));
  char text[16] = {};
  ASSERT_EQ(::getxattr(host.c_str(), "user.DOSATTRIB", text, sizeof text - 1), 4);
  EXPECT_STREQ(text, "0x22");

  // Written by another program: other bits are dropped, other forms mean nothing is set.
  ASSERT_EQ(::setxattr(host.c_str(), "user.DOSATTRIB", "0X84", 4, 0), 0);
  EXPECT_EQ(fs_.GetAttributes("C:\\file.txt"), kAttrSystem);
  ASSERT_EQ(::setxattr(host.c_str(), "user.DOSATTRIB", "\x03\x00\x22", 3, 0), 0);
  EXPECT_EQ(fs_.GetAttributes("C:\\file.txt"), 0u);

  ASSERT_FALSE(fs_.SetAttributes("C:\\file.txt", kAttrReadOnly));
  EXPECT_LT(::getxattr(host.c_str(), "user.DOSATTRIB", text, sizeof text), 0);
}

// What the conformance suite cannot see on a host that folds case: names keep the host's
// spelling.
TEST_F(PosixFileSystemTest, ReplacingKeepsTheHostSpellingOfTheTarget) {
  WriteHostFile(C("source.txt"), "new contents");
  WriteHostFile(C("Target.txt"), "old contents");
  EXPECT_EQ(fs_.Copy("C:\\Source.TXT", "C:\\target.TXT"), std::error_code());
  EXPECT_EQ(ReadHostFile(C("Target.txt")), "new contents");
  EXPECT_FALSE(fs::exists(C("target.TXT")));

  // A change of letter case only renames the host file.
  EXPECT_EQ(fs_.Rename("C:\\Target.txt", "C:\\TARGET.TXT"), std::error_code());
  EXPECT_EQ(ReadHostFile(C("TARGET.TXT")), "new contents");
  EXPECT_FALSE(fs::exists(C("Target.txt")));
}

// The uninstaller is a copy of the installer: the copy must run as the original does.
TEST_F(PosixFileSystemTest, ACopyKeepsTheExecuteBitsOfItsSource) {
  WriteHostFile(C("setup"), "program");
  WriteHostFile(C("notes.txt"), "text");
  ::chmod(C("setup").c_str(), 0755);
  ::chmod(C("notes.txt").c_str(), 0644);
  ASSERT_FALSE(fs_.Copy("C:\\setup", "C:\\uninstall"));
  ASSERT_FALSE(fs_.Copy("C:\\notes.txt", "C:\\copy.txt"));
  struct stat info {};
  ASSERT_EQ(::stat(C("uninstall").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0111, 0111u);
  ASSERT_EQ(::stat(C("copy.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0111, 0u);
}

// A held folder is kept by its descriptor: moved away on the host with a link put at its name,
// the calls on paths below it still reach it, never what the link leads to.
TEST_F(PosixFileSystemTest, CallsBelowAHeldFolderReachItWhereverItWasMoved) {
  WriteHostFile(C("inst/mine.txt"), "mine");
  fs::create_directories(C("elsewhere"));
  std::error_code error;
  const std::unique_ptr<FolderHold> hold = fs_.Confine("C:\\inst", error);
  ASSERT_TRUE(hold) << error.message();
  fs::rename(C("inst"), C("moved"));
  fs::create_directory_symlink(C("elsewhere"), C("inst"));

  EXPECT_TRUE(fs_.CreateNewFile("C:\\inst\\new.txt", error)) << error.message();
  EXPECT_EQ(fs_.Rename("C:\\inst\\mine.txt", "C:\\inst\\renamed.txt"), std::error_code());
  EXPECT_EQ(fs_.FileNames("C:\\inst"), (std::vector<std::string>{"new.txt", "renamed.txt"}));
  EXPECT_EQ(ReadHostFile(C("moved/renamed.txt")), "mine");
  EXPECT_TRUE(fs::exists(C("moved/new.txt")));
  EXPECT_TRUE(fs::is_empty(C("elsewhere")));
}

TEST_F(PosixFileSystemTest, UnmappedDrivesHoldNoFiles) {
  std::error_code error;
  EXPECT_FALSE(fs_.CreateWritableFile("Q:\\new.txt", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_.CreateDir("Q:\\new"), std::errc::no_such_file_or_directory);
}

// Two names of one host file, by a hard link or by a drive mapped onto a folder that another
// drive holds too, are one file.
TEST_F(PosixFileSystemTest, IdentityFollowsTheHostFileBehindEveryName) {
  WriteHostFile(C("Tools/Brontel/a.txt"), "a");
  ASSERT_EQ(::link(C("Tools/Brontel/a.txt").c_str(), C("Tools/Brontel/b.txt").c_str()), 0);
  map_.MapDrive('d', C("Tools"));
  const std::optional<FileIdentity> folder = fs_.Identity("C:\\Tools\\Brontel");
  const std::optional<FileIdentity> file = fs_.Identity("C:\\Tools\\Brontel\\a.txt");
  ASSERT_TRUE(folder.has_value());
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(fs_.Identity("D:\\BRONTEL"), folder);
  EXPECT_EQ(fs_.Identity("D:\\"), fs_.Identity("C:\\Tools"));
  EXPECT_EQ(fs_.Identity("D:\\Brontel\\B.TXT"), file);
  EXPECT_NE(folder, file);
}

}  // namespace
}  // namespace brontel::platform
