// What only our own link object does, on the real file system inside a throw-away drive map
// (shell_link_conformance_test.cc holds what every link object does): the target it records,
// the exact failure codes, the file that other tools read, and disk faults.
#include "platform/shell_link.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/shell_link_file.h"
#include "platform/testing/fault_file_system.h"
#include "platform/testing/temp_drive_map.h"

namespace brontel::platform {
namespace {

namespace fs = std::filesystem;

// The target every test records. The program file on the host is created as Brontel.exe, which
// differs only in letter case.
constexpr char kTarget[] = "C:\\Program Files\\Brontel\\BRONTEL.EXE";

// Creates any missing parent folders, then writes the content through a temporary stream that is
// flushed and closed at the end of the statement.
void WriteHostFile(const std::string& host_path, const std::string& content) {
  fs::create_directories(fs::path(host_path).parent_path());
  std::ofstream(host_path, std::ios::binary) << content;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which
// DecodeShellLink refuses.
std::vector<std::uint8_t> ReadHostFile(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test runs with OLE initialised on its thread and a drive map of its own.
class ShellLinkTest : public ::testing::Test {
 protected:
  // CoCreateInstance in each test needs OLE on this thread, and TearDown balances this call.
  void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), kS_OK); }
  void TearDown() override { OleUninitialize(); }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void. On failure the error is recorded and an empty pointer is returned.
  ComPtr<IShellLinkA> NewLink() {
    ComPtr<IShellLinkA> link;
    EXPECT_EQ(CoCreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA,
                               link.PutVoid()),
              kS_OK);
    return link;
  }
  // Gives the same object as IPersistFile, the interface that loads and saves it.
  static ComPtr<IPersistFile> FileOf(IShellLinkA& link) {
    ComPtr<IPersistFile> file;
    EXPECT_EQ(link.QueryInterface(kIID_IPersistFile, file.PutVoid()), kS_OK);
    return file;
  }
  // Sets every property to a value that differs from the defaults.
  static void SetAll(IShellLinkA& link) {
    EXPECT_EQ(link.SetPath(kTarget), kS_OK);
    EXPECT_EQ(link.SetArguments("/readme"), kS_OK);
    EXPECT_EQ(link.SetDescription("Brontel 2.02"), kS_OK);
    EXPECT_EQ(link.SetWorkingDirectory("Z:\\opt\\setup\\"), kS_OK);
    EXPECT_EQ(link.SetIconLocation("C:\\Windows\\icons.dll", 4), kS_OK);
    EXPECT_EQ(link.SetShowCmd(kSW_SHOWMAXIMIZED), kS_OK);
    // Stored as 0x0642, the value the load test reads back.
    EXPECT_EQ(link.SetHotkey((kHOTKEYF_CONTROL | kHOTKEYF_ALT) << 8 | 'B'), kS_OK);
  }

  testing::TempDriveMap drives_;
  // drives_ is declared first, so it is built before these members use it. link_host_ is where the
  // file named link_name_ lands on the host.
  std::string link_host_ = drives_.HostPath('C', "links\\Brontel.lnk");
  std::u16string link_name_ = u"C:\\links\\Brontel.lnk";
};

TEST_F(ShellLinkTest, LoadReadsBackEveryProperty) {
  WriteHostFile(drives_.HostPath('C', "Program Files\\Brontel\\Brontel.exe"), "MZ program");
  // Save does not create folders, as SaveFailuresWriteNothing checks, so the links folder is made
  // here.
  fs::create_directories(fs::path(link_host_).parent_path());
  {
    // The writing link lives in its own scope, so it is released before a fresh object loads the
    // file.
    const auto link = NewLink();
    SetAll(*link);
    EXPECT_EQ(FileOf(*link)->Save(link_name_.c_str(), true), kS_OK);
  }
  const auto link = NewLink();
  const auto file = FileOf(*link);
  ASSERT_EQ(file->Load(link_name_.c_str(), kSTGM_READ | kSTGM_SHARE_DENY_WRITE), kS_OK);
  // Right after loading there is nothing to save.
  EXPECT_EQ(file->IsDirty(), kS_FALSE);
  std::string text;
  std::int32_t number = 0;
  std::uint16_t hotkey = 0;
  EXPECT_EQ(link->GetPath(text), kS_OK);
  EXPECT_EQ(text, kTarget);
  link->GetArguments(text);
  EXPECT_EQ(text, "/readme");
  link->GetDescription(text);
  EXPECT_EQ(text, "Brontel 2.02");
  link->GetWorkingDirectory(text);
  EXPECT_EQ(text, "Z:\\opt\\setup\\");
  link->GetIconLocation(text, number);
  EXPECT_EQ(text, "C:\\Windows\\icons.dll");
  EXPECT_EQ(number, 4);
  link->GetShowCmd(number);
  EXPECT_EQ(number, kSW_SHOWMAXIMIZED);
  link->GetHotkey(hotkey);
  EXPECT_EQ(hotkey, 0x0642);
  std::u16string current;
  EXPECT_EQ(file->GetCurFile(current), kS_OK);
  EXPECT_EQ(current, link_name_);

  // The target existed (under another letter case), so the file records what it is.
  const auto recorded = DecodeShellLink(ReadHostFile(link_host_));
  ASSERT_TRUE(recorded.has_value());
  // 10 is the length of "MZ program".
  EXPECT_EQ(recorded->file_size, 10u);
  EXPECT_EQ(recorded->file_attributes & kAttrDirectory, 0u);
  EXPECT_NE(recorded->file_attributes, 0u);
  EXPECT_NE(recorded->write_time, 0u);
}

// The record that another reader of link files sees.
TEST_F(ShellLinkTest, OtherToolsReadTheFile) {
  // The reader is an external program; without it the test is skipped, not failed.
  if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
  }
  WriteHostFile(drives_.HostPath('C', "Program Files\\Brontel\\Brontel.exe"), "MZ program");
  fs::create_directories(fs::path(link_host_).parent_path());
  {
    const auto link = NewLink();
    SetAll(*link);
    ASSERT_EQ(FileOf(*link)->Save(link_name_.c_str(), true), kS_OK);
  }
  std::map<std::string, std::string> fields;
  // Each output line is split at its first ": ". The key is taken after leading tabs and stripped
  // of trailing spaces and tabs, and the value is stripped of its line end, so "\tIcon index\t:
  // 4\n" gives the key "Icon index" and the value "4". A later line with the same key overwrites
  // an earlier one.
  FILE* out = ::popen(("lnkinfo '" + link_host_ + "'").c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[1024];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    std::string text(line);
    const auto colon = text.find(": ");
    const auto start = text.find_first_not_of('\t');
    if (colon == std::string::npos || start == std::string::npos) continue;
    std::string key = text.substr(start, colon - start);
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = text.substr(colon + 2);
    value.erase(value.find_last_not_of("\r\n") + 1);
    fields[key] = value;
  }
  // A nonzero exit status from the reader fails the test before any field is compared.
  ASSERT_EQ(::pclose(out), 0);
  EXPECT_EQ(fields["Local path"], kTarget);
  EXPECT_EQ(fields["Description"], "Brontel 2.02");
  EXPECT_EQ(fields["Working directory"], "Z:\\opt\\setup\\");
  EXPECT_EQ(fields["Command line arguments"], "/readme");
  EXPECT_EQ(fields["Icon location"], "C:\\Windows\\icons.dll");
  EXPECT_EQ(fields["Icon index"], "4");
  EXPECT_EQ(fields["File size"], "10 bytes");
  EXPECT_EQ(fields["Drive type"], "Fixed (3)");
  // The show command and hot key lines of this reader repeat the file size instead of those
  // fields, so their bytes are checked where the format places them.
  const auto bytes = ReadHostFile(link_host_);
  ASSERT_GE(bytes.size(), 0x42u);
  // The show command sits at 0x3C, the hot key's key code at 0x40 and its modifier byte at 0x41.
  EXPECT_EQ(bytes[0x3C], kSW_SHOWMAXIMIZED);
  EXPECT_EQ(bytes[0x40], 'B');
  EXPECT_EQ(bytes[0x41], kHOTKEYF_CONTROL | kHOTKEYF_ALT);
}

TEST_F(ShellLinkTest, LoadFailuresLeaveTheLinkAsItWas) {
  WriteHostFile(drives_.HostPath('C', "links\\garbage.lnk"), std::string(200, 'x'));
  WriteHostFile(drives_.HostPath('C', "links\\empty.lnk"), "");
  const struct {
    const char* what;
    const char16_t* name;
    HResult expected;
  } cases[] = {
      {"null name", nullptr, kE_INVALIDARG},
      {"empty name", u"", kE_INVALIDARG},
      {"missing file", u"C:\\links\\none.lnk", HResultFromWin32(kErrorFileNotFound)},
      {"not a link", u"C:\\links\\garbage.lnk", HResultFromWin32(kErrorBadFormat)},
      {"empty file", u"C:\\links\\empty.lnk", HResultFromWin32(kErrorBadFormat)},
      {"a folder", u"C:\\links", kE_FAIL},
  };
  for (const auto& c : cases) {
    const auto link = NewLink();
    // The path set before each failing Load must survive it, which GetPath checks afterwards.
    ASSERT_EQ(link->SetPath(kTarget), kS_OK);
    const HResult result = FileOf(*link)->Load(c.name, kSTGM_READ);
    // For a folder any failure code passes, not one particular code.
    if (c.expected == kE_FAIL) {
      EXPECT_TRUE(Failed(result)) << c.what;
    } else {
      EXPECT_EQ(result, c.expected) << c.what;
    }
    std::string path;
    link->GetPath(path);
    EXPECT_EQ(path, kTarget) << c.what;
  }
}

TEST_F(ShellLinkTest, SaveFailuresWriteNothing) {
  const auto link = NewLink();
  const auto file = FileOf(*link);
  SetAll(*link);
  // Both calls fail on their argument: one on the empty name, the other on a null name while no
  // file has been saved or loaded.
  EXPECT_EQ(file->Save(u"", true), kE_INVALIDARG);
  EXPECT_EQ(file->Save(nullptr, true), kE_INVALIDARG);  // no current file yet
  // Save does not create the missing folder. None of these failures makes the object remember a
  // file, and none clears its dirty state.
  EXPECT_TRUE(Failed(file->Save(u"C:\\no such folder\\Brontel.lnk", true)));
  EXPECT_FALSE(fs::exists(drives_.HostPath('C', "no such folder")));
  std::u16string current;
  EXPECT_EQ(file->GetCurFile(current), kS_FALSE);
  EXPECT_EQ(file->IsDirty(), kS_OK);
}

TEST_F(ShellLinkTest, SaveWithoutANameWritesTheCurrentFile) {
  fs::create_directories(fs::path(link_host_).parent_path());
  const auto link = NewLink();
  const auto file = FileOf(*link);
  ASSERT_EQ(link->SetPath("Brontel"), kS_OK);
  // Saving with remember set to true makes this the current file and clears the dirty state.
  ASSERT_EQ(file->Save(link_name_.c_str(), true), kS_OK);
  EXPECT_EQ(file->IsDirty(), kS_FALSE);
  ASSERT_EQ(link->SetDescription("second"), kS_OK);
  EXPECT_EQ(file->IsDirty(), kS_OK);
  // A null name writes to the file remembered from the first save, which then holds the changed
  // description.
  ASSERT_EQ(file->Save(nullptr, false), kS_OK);
  const auto recorded = DecodeShellLink(ReadHostFile(link_host_));
  ASSERT_TRUE(recorded.has_value());
  EXPECT_EQ(recorded->target, "Brontel");
  EXPECT_EQ(recorded->description, "second");
}

TEST_F(ShellLinkTest, ResolveNeedsATargetButNotThatItExists) {
  const auto link = NewLink();
  const auto file = FileOf(*link);
  // With no target set, Resolve fails with kE_FAIL.
  EXPECT_EQ(link->Resolve(0, kSLR_NO_UI | kSLR_ANY_MATCH | kSLR_UPDATE), kE_FAIL);

  fs::create_directories(fs::path(link_host_).parent_path());
  ASSERT_EQ(link->SetPath(kTarget), kS_OK);
  ASSERT_EQ(file->Save(link_name_.c_str(), true), kS_OK);
  const auto loaded = NewLink();
  const auto loaded_file = FileOf(*loaded);
  ASSERT_EQ(loaded_file->Load(link_name_.c_str(), kSTGM_READ), kS_OK);
  // The target is missing, yet Resolve succeeds.
  EXPECT_EQ(loaded->Resolve(0, kSLR_NO_UI | kSLR_ANY_MATCH | kSLR_UPDATE), kS_OK);
  EXPECT_EQ(loaded_file->IsDirty(), kS_FALSE);  // nothing known about a missing target changed

  // Once the target exists, resolving with update records it.
  WriteHostFile(drives_.HostPath('C', "Program Files\\Brontel\\BRONTEL.EXE"), "MZ");
  // Now Resolve finds the file and, with kSLR_UPDATE, changes what the link records, so IsDirty
  // turns to kS_OK.
  EXPECT_EQ(loaded->Resolve(0, kSLR_NO_UI | kSLR_ANY_MATCH | kSLR_UPDATE), kS_OK);
  EXPECT_EQ(loaded_file->IsDirty(), kS_OK);
}

// Every way a save can fail on the disk leaves no file behind, and the caller sees the reason.
TEST_F(ShellLinkTest, DiskFailuresLeaveNoBrokenLinkBehind) {
  fs::create_directories(fs::path(link_host_).parent_path());
  const struct {
    const char* what;
    void (*fault)(testing::FaultFileSystem&);
    HResult expected;
  } cases[] = {
      {"full disk", [](testing::FaultFileSystem& f) { f.SetDiskFull(10); },
       HResultFromWin32(kErrorDiskFull)},
      {"short write",
       [](testing::FaultFileSystem& f) { f.FailWrite(1, testing::WriteFault::kShort); },
       HResultFromWin32(kErrorDiskFull)},
      {"device error",
       [](testing::FaultFileSystem& f) { f.FailWrite(1, testing::WriteFault::kDeviceError); },
       kE_FAIL},
      {"creation refused", [](testing::FaultFileSystem& f) { f.RefuseCreateFile(); },
       HResultFromWin32(kErrorAccessDenied)},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh fault layer over the default file system, so one case's fault does
    // not carry into the next.
    testing::FaultFileSystem faulty(FileSystem::Default());
    c.fault(faulty);
    ComPtr<IShellLinkA> link;
    // Builds the link on the faulty file system, so its save meets the fault set up for this case.
    ASSERT_EQ(CreateShellLinkObject(&faulty, kIID_IShellLinkA, link.PutVoid()), kS_OK);
    SetAll(*link);
    // A short write reports disk full just as a full disk does, while a device error must give
    // kE_FAIL exactly.
    EXPECT_EQ(FileOf(*link)->Save(link_name_.c_str(), true), c.expected) << c.what;
    // The link file did not exist before the loop, so its absence after each case shows that the
    // failed save left no partial file.
    EXPECT_FALSE(fs::exists(link_host_)) << c.what;
  }
}

}  // namespace
}  // namespace brontel::platform
