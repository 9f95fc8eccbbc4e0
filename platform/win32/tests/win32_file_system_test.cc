// What only the Windows file system has: host paths are the system's own, drives are the
// system's, and paths already in the "\\?\" form are taken as they are.
#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/run_program.h"
#include "platform/tests/file_system_conformance.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform::win32 {
namespace {

TEST(Win32FileSystemTest, HostPathsAreTheSystemsOwn) {
  Win32FileSystem fs;
  for (const char* path : {"C:\\Program Files\\Brontel", "c:/x/../y", "relative\\name", ""}) {
    EXPECT_EQ(fs.HostPath(path), path);
    EXPECT_EQ(fs.FromHostPath(path), path);
  }
  EXPECT_EQ(FileSystem::Default(), FileSystem::Default());
}

TEST(Win32FileSystemTest, DrivesAreTheSystemsLogicalDrives) {
  const DWORD mask = ::GetLogicalDrives();
  std::vector<char> expected;
  for (int i = 0; i < 26; ++i) {
    if (mask & (1u << i)) expected.push_back(static_cast<char>('a' + i));
  }
  EXPECT_EQ(Win32FileSystem().Drives(), expected);
}

TEST(Win32FileSystemTest, WidePathsTakeTheLongFormOnlyWhenNeeded) {
  EXPECT_EQ(WidePath("C:\\short\\caf\xC3\xA9"), L"C:\\short\\caf\u00e9");
  const std::string deep = "C:\\" + std::string(300, 'd') + "\\.\\x\\..\\y";
  EXPECT_EQ(WidePath(deep), L"\\\\?\\C:\\" + std::wstring(300, L'd') + L"\\y");
  const std::string unc = "\\\\server\\share\\" + std::string(300, 'u');
  EXPECT_EQ(WidePath(unc), L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'u'));
  const std::string given = "\\\\?\\C:\\" + std::string(300, 'g');
  EXPECT_EQ(WidePath(given), L"\\\\?\\C:\\" + std::wstring(300, L'g'));
}

TEST(Win32FileSystemTest, LongFormPathsWorkAsGiven) {
  auto maker = testing::MakeDefaultFileSystem();
  FileSystem& fs = maker->Fs();
  const std::string folder = "\\\\?\\" + maker->Root() + "\\given";
  ASSERT_EQ(fs.CreateDir(folder), std::error_code());
  EXPECT_EQ(fs.GetAttributes(maker->Root() + "\\given"), kAttrDirectory);
}

TEST(Win32FileSystemTest, EmptyingAHiddenFileKeepsItHidden) {
  auto maker = testing::MakeDefaultFileSystem();
  FileSystem& fs = maker->Fs();
  std::error_code error;
  ASSERT_TRUE(fs.CreateWritableFile(maker->Root() + "\\new.txt", error));
  EXPECT_EQ(fs.GetAttributes(maker->Root() + "\\new.txt").value_or(0) & ~kAttrArchive, 0u);
  // Emptying a hidden file keeps it hidden, where creating it afresh would be refused.
  ASSERT_FALSE(fs.SetAttributes(maker->Root() + "\\new.txt", kAttrHidden));
  ASSERT_TRUE(fs.CreateWritableFile(maker->Root() + "\\new.txt", error)) << error.message();
  EXPECT_EQ(fs.GetAttributes(maker->Root() + "\\new.txt").value_or(0) & ~kAttrArchive, kAttrHidden);
}

// One folder under its short name, and under its name with a letter outside ASCII in the other
// case, which the system takes for the same name.
TEST(Win32FileSystemTest, IdentityKnowsEveryNameTheSystemGivesAFolder) {
  auto maker = testing::MakeDefaultFileSystem();
  FileSystem& fs = maker->Fs();
  const std::string folder = maker->Root() + "\\Program Files \xC3\x84";  // "Ä"
  ASSERT_FALSE(fs.CreateDir(folder));
  const std::optional<FileIdentity> identity = fs.Identity(folder);
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(fs.Identity(maker->Root() + "\\PROGRAM files \xC3\xA4"), identity);  // "ä"
  std::wstring short_name(MAX_PATH, L'\0');
  const DWORD length = ::GetShortPathNameW(WidePath(folder).c_str(), short_name.data(), MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  short_name.resize(length);
  EXPECT_EQ(fs.Identity(WideToUtf8(short_name)), identity) << WideToUtf8(short_name);
}

// The helper program of that name beside the tests.
std::string BesideTheTests(const std::string& program) {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  const std::string path = WideToUtf8(std::wstring(self, length));
  return path.substr(0, path.rfind('\\') + 1) + program;
}

// The holds keep every process from moving a held folder or a folder above it, as long as they
// live. (Wine keeps sharing between its own processes only, which the helper is.)
TEST(Win32FileSystemTest, AnotherProcessCannotMoveAHeldFolder) {
  auto maker = testing::MakeDefaultFileSystem();
  FileSystem& fs = maker->Fs();
  const std::string root = maker->Root();
  ASSERT_FALSE(fs.CreateDir(root + "\\above"));
  ASSERT_FALSE(fs.CreateDir(root + "\\above\\held"));
  std::error_code error;
  std::unique_ptr<FolderHold> hold = fs.Confine(root + "\\above\\held", error);
  ASSERT_TRUE(hold) << error.message();

  const std::string probe = BesideTheTests("platform_fs_rename_probe.exe");
  for (const char* folder : {"\\above\\held", "\\above"}) {
    EXPECT_EQ(testing::RunProgramAndWait({probe, root + folder, root + "\\moved"}), 1) << folder;
  }
  EXPECT_TRUE(fs.GetAttributes(root + "\\above\\held").value_or(0) & kAttrDirectory);
  hold.reset();
  EXPECT_EQ(testing::RunProgramAndWait({probe, root + "\\above\\held", root + "\\moved"}), 0);
  EXPECT_TRUE(fs.GetAttributes(root + "\\moved").value_or(0) & kAttrDirectory);
}

// The lock keeps a file of its own in the folder, which keeps the folder until the lock goes.
// A file that a holder left behind is taken over; anything else at that name (a folder, a file
// with another name elsewhere) is refused and left as it is.
TEST(Win32FileSystemTest, TheFolderLockKeepsAFileOfItsOwnAndNothingElse) {
  auto maker = testing::MakeDefaultFileSystem();
  FileSystem& fs = maker->Fs();
  const std::string folder = maker->Root() + "\\locked";
  const std::string lock_file = folder + "\\" + kFolderLockFileName;
  ASSERT_FALSE(fs.CreateDir(folder));
  std::error_code error;
  ASSERT_TRUE(fs.CreateWritableFile(lock_file, error)) << error.message();  // left behind
  {
    const std::unique_ptr<FolderLock> lock = fs.LockFolder(folder, error);
    ASSERT_NE(lock, nullptr) << error.message();
    EXPECT_EQ(fs.FileNames(folder), std::vector<std::string>{kFolderLockFileName});
    EXPECT_EQ(fs.RemoveDir(folder), std::errc::directory_not_empty);
  }
  EXPECT_TRUE(fs.FileNames(folder).empty());

  ASSERT_FALSE(fs.CreateDir(lock_file));
  EXPECT_EQ(fs.LockFolder(folder, error), nullptr);
  EXPECT_EQ(error, std::errc::file_exists) << error.message();
  EXPECT_EQ(fs.GetAttributes(lock_file), kAttrDirectory);
  ASSERT_FALSE(fs.RemoveDir(lock_file));

  const std::string elsewhere = maker->Root() + "\\elsewhere.txt";
  ASSERT_TRUE(fs.CreateWritableFile(elsewhere, error)) << error.message();
  if (!::CreateHardLinkW(WidePath(lock_file).c_str(), WidePath(elsewhere).c_str(), nullptr)) {
    GTEST_SKIP() << "no hard links here";
  }
  EXPECT_EQ(fs.LockFolder(folder, error), nullptr);
  EXPECT_EQ(error, std::errc::file_exists) << error.message();
  EXPECT_TRUE(fs.GetAttributes(lock_file));
  EXPECT_TRUE(fs.GetAttributes(elsewhere));
}

}  // namespace
}  // namespace brontel::platform::win32
