// The removal of a running program after it ends: a copy of it, in a folder of its own with a
// random name in the temporary folder, removes the program's file and folder.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/scoped_env_variable.h"
#include "platform/testing/scratch_folder.h"
#include "platform/tests/child_signals.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_process.h"

namespace brontel::platform::win32 {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsRandomFolderName(const std::string& name) {
  const std::string prefix = kRemovalFolderPrefix;
  return name.size() == prefix.size() + 32 && name.starts_with(prefix) &&
         name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// Asks `done` every tenth of a second until it says true (true) or `seconds` have passed (false).
template <typename Condition>
bool WaitFor(int seconds, Condition done) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class RemovalAfterExitTest : public ::testing::Test {
 protected:
  RemovalAfterExitTest() { fs::create_directories(temp_); }

  // Copies the probe to `program` and starts it suspended with `arguments` after its name; the
  // started process, or one whose hProcess is null when it could not be started.
  PROCESS_INFORMATION StartProbe(const fs::path& program, const std::wstring& arguments = {}) {
    fs::create_directories(program.parent_path());
    fs::copy_file(probe_, program);
    std::wstring line = L"\"" + program.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                          nullptr, nullptr, &startup, &started)) {
      return {};
    }
    return started;
  }
  // Lets `started` run, waits for its end and gives its exit code.
  static int Finish(const PROCESS_INFORMATION& started) {
    ::ResumeThread(started.hThread);
    ::WaitForSingleObject(started.hProcess, 60000);
    DWORD code = 1;
    ::GetExitCodeProcess(started.hProcess, &code);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return static_cast<int>(code);
  }

  // Runs the probe from `program`, a folder of its own that it hands to RemoveAfterExit. Before
  // it runs, a file is planted at the name the copy had in earlier versions
  // ("brontel-remove-<process id>.exe" in the temporary folder), which anyone who can write
  // there can make first. The probe's exit code, -1 when it could not be started.
  int RunProbe(const fs::path& program) {
    const PROCESS_INFORMATION started = StartProbe(program);
    if (started.hProcess == nullptr) return -1;
    planted_ = temp_ / ("brontel-remove-" + std::to_string(started.dwProcessId) + ".exe");
    std::ofstream(planted_, std::ios::binary) << "planted";
    return Finish(started);
  }

  // The folders in the temporary folder.
  std::set<std::string> Folders() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_)) {
      if (entry.is_directory()) names.insert(WideToUtf8(entry.path().filename().wstring()));
    }
    return names;
  }

  testing::ScratchFolder scratch_;
  const fs::path temp_ = scratch_.HostPath("temp");
  // The temporary folder of the programs the test starts: GetTempPath2W and GetTempPathW take
  // TMP first.
  const testing::ScopedEnv tmp_{"TMP", WideToUtf8(temp_.wstring())};
  const fs::path probe_ = [] {
    const std::string self = Win32Process().ExecutablePath();
    return fs::path(
        Utf8ToWide(self.substr(0, self.rfind('\\') + 1) + "platform_removal_probe.exe"));
  }();
  fs::path planted_;
};

TEST_F(RemovalAfterExitTest, ACopyInANewFolderOfARandomNameRemovesTheProgramAndItsFolder) {
  std::set<std::string> made;
  for (const char* folder : {"first", "second"}) {
    const fs::path program = scratch_.HostPath(std::string(folder) + "\\app\\uninstall.exe");
    const std::set<std::string> before = Folders();
    ASSERT_EQ(RunProbe(program), 0) << folder;
    EXPECT_TRUE(WaitFor(30, [&] { return !fs::exists(program.parent_path()); })) << folder;

    // The copy's folder is the one new folder, with a name of 32 random hexadecimal digits.
    std::vector<std::string> added;
    for (const std::string& name : Folders()) {
      if (!before.contains(name)) added.push_back(name);
    }
    ASSERT_EQ(added.size(), 1u) << folder;
    EXPECT_TRUE(IsRandomFolderName(added[0])) << added[0];
    made.insert(added[0]);
    const fs::path copy = temp_ / added[0] / kRemovalCopyName;
    EXPECT_EQ(ReadAll(copy), ReadAll(probe_)) << folder;
    // The name an earlier copy took is neither used nor touched.
    EXPECT_EQ(ReadAll(planted_), "planted") << folder;
    // The copy has ended once its file can go; the next restart would remove it otherwise.
    EXPECT_TRUE(WaitFor(30, [&] { return ::DeleteFileW(copy.c_str()) != 0; })) << folder;
  }
  EXPECT_EQ(made.size(), 2u);
}

// Whether anyone could now open `file` to rename or remove it.
bool CouldBeRenamed(const fs::path& file) {
  HANDLE handle =
      ::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

// A running program's file can be renamed, and another put in its place; once the program has
// made its process object, the file it would copy is held and can no longer be.
TEST_F(RemovalAfterExitTest, TheProgramsOwnFileIsHeldFromTheStart) {
  const fs::path program = scratch_.HostPath("app\\uninstall.exe");
  const fs::path signals = scratch_.HostPath("signals");
  fs::create_directories(signals);
  const PROCESS_INFORMATION started = StartProbe(program, L"hold \"" + signals.wstring() + L"\"");
  ASSERT_NE(started.hProcess, nullptr);
  ::ResumeThread(started.hThread);
  EXPECT_TRUE(WaitFor(30, [&] { return fs::exists(signals / "started"); }));
  EXPECT_TRUE(CouldBeRenamed(program));
  testing::Publish(signals / "go", "");
  EXPECT_TRUE(WaitFor(30, [&] { return fs::exists(signals / "held"); }));
  EXPECT_FALSE(CouldBeRenamed(program));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(::MoveFileW(program.c_str(), (program.wstring() + L".moved").c_str()));
  testing::Publish(signals / "release", "");
  EXPECT_EQ(Finish(started), 0);
  EXPECT_TRUE(CouldBeRenamed(program));
}

}  // namespace
}  // namespace brontel::platform::win32
