// What every process service does: starts a program with exactly the arguments given, returns
// without waiting for it, reports programs that cannot start, and names the running executable.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings.h"
#include "platform/file_system.h"
#include "platform/tests/process_conformance.h"

namespace brontel::platform::testing {
namespace {

namespace fs = std::filesystem;

// A temporary folder of the test's own, removed afterwards.
class Scratch {
 public:
  Scratch() {
    static int counter = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() /
            ("brontel-process-" + std::to_string(stamp) + "-" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Waits a bounded time for a file that another process makes.
bool AppearsSoon(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The arguments process_echo wrote.
std::vector<std::string> EchoedArguments(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> arguments;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos) break;
    const std::size_t length = std::stoul(text.substr(at, colon - at));
    arguments.push_back(text.substr(colon + 1, length));
    at = colon + 1 + length + 1;
  }
  return arguments;
}

TEST_P(ProcessConformance, PassesEveryArgumentVerbatimWithoutAShell) {
  Scratch dir;
  // A shell or a careless command line would split, join or expand these.
  const std::vector<std::string> arguments = {
      "plain",          "two words", "",      "tab\there",       "say \"hi\"",
      "trailing\\",     "C:\\a b\\", "\\\\x", "back\\\\\"quote", "a b;`true`&$HOME 'q'*.txt",
      "%PATH% ^& | <>", "\"",        "\\",
  };
  std::vector<std::string> argv = {maker_->EchoProgram(), dir.path().string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ASSERT_TRUE(maker_->Get().StartDetached({argv.front(), argv}));
  ASSERT_TRUE(AppearsSoon(dir.path() / "started"));
  EXPECT_EQ(EchoedArguments(dir.path() / "started"), arguments);
  std::ofstream(dir.path() / "release").close();
  EXPECT_TRUE(AppearsSoon(dir.path() / "finished"));
}

TEST_P(ProcessConformance, ReturnsAtOnceAndLeavesTheProgramToItself) {
  Scratch dir;
  const std::string echo = maker_->EchoProgram();
  ASSERT_TRUE(maker_->Get().StartDetached({echo, {echo, dir.path().string()}}));
  ASSERT_TRUE(AppearsSoon(dir.path() / "started"));
  EXPECT_FALSE(fs::exists(dir.path() / "finished"));  // still waiting for release
  std::ofstream(dir.path() / "release").close();
  EXPECT_TRUE(AppearsSoon(dir.path() / "finished"));
}

TEST_P(ProcessConformance, ReportsProgramsThatCannotStart) {
  Scratch dir;
  const fs::path data = dir.path() / "data.txt";
  std::ofstream(data) << "not a program";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"brontel-no-such-program", "argument"},
      {(dir.path() / "missing").string()},
      {data.string()},
  };
  for (const auto& argv : cases) {
    const std::string program = argv.empty() ? "" : argv.front();
    EXPECT_FALSE(maker_->Get().StartDetached({program, argv})) << program;
  }
  EXPECT_FALSE(maker_->Get().StartDetached({maker_->EchoProgram(), {}}));
}

// The file that runs is the one named apart from the arguments; argv[0] is only what the program
// is told. A bare name is never looked for beside the running program, where anyone who can
// write to that folder could plant a program of that name.
TEST_P(ProcessConformance, RunsTheProgramItNamesAndNeverOneBesideTheCaller) {
  Scratch dir;
  const std::string echo = maker_->EchoProgram();
  ASSERT_TRUE(
      maker_->Get().StartDetached({echo, {"brontel-no-such-program", dir.path().string(), "x"}}));
  ASSERT_TRUE(AppearsSoon(dir.path() / "started"));
  EXPECT_EQ(EchoedArguments(dir.path() / "started"), std::vector<std::string>{"x"});
  std::ofstream(dir.path() / "release").close();
  EXPECT_TRUE(AppearsSoon(dir.path() / "finished"));

  Scratch planted;
  const std::string bare = fs::path(echo).filename().string();
  EXPECT_FALSE(maker_->Get().StartDetached({bare, {bare, planted.path().string()}})) << bare;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(fs::exists(planted.path() / "started"));
}

TEST_P(ProcessConformance, ExecutablePathNamesTheRunningProgram) {
  const std::string path = maker_->Get().ExecutablePath();
  ASSERT_GE(path.size(), 3u);
  EXPECT_TRUE(path[0] >= 'A' && path[0] <= 'Z' && path[1] == ':' && path[2] == '\\') << path;
  const std::string name = maker_->ExecutableName();
  ASSERT_GT(path.size(), name.size());
  EXPECT_TRUE(EqualsIgnoreCaseAscii(path.substr(path.size() - name.size() - 1), "\\" + name))
      << path;
  EXPECT_EQ(maker_->Get().ExecutablePath(), path);
}

// A name of this run's own, so that test programs running side by side never meet.
std::string LockName() { return "brontel-test-" + std::to_string(std::random_device()()); }

// Held by another holder: no lock, and no error either.
::testing::AssertionResult IsHeld(const LockAttempt& attempt) {
  if (attempt.state == LockAttempt::State::kHeld && attempt.lock == nullptr && !attempt.error) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "not held: state " << static_cast<int>(attempt.state) << ", lock "
         << (attempt.lock != nullptr ? "set" : "null") << ", error " << attempt.error.message();
}

// One holder at a time, this process's own second lock included; free again once released.
TEST_P(ProcessConformance, AnInstanceLockHasOneHolderAtATime) {
  const std::string name = LockName();
  Process& process = maker_->Get();
  {
    const LockAttempt first = process.LockInstance(name);
    ASSERT_EQ(first.state, LockAttempt::State::kTaken);
    ASSERT_NE(first.lock, nullptr);
    EXPECT_FALSE(first.error);
    EXPECT_TRUE(IsHeld(process.LockInstance(name)));
    const LockAttempt other = process.LockInstance(name + "-other");
    EXPECT_NE(other.lock, nullptr);
  }
  EXPECT_NE(process.LockInstance(name).lock, nullptr);
}

// Another process's lock is held, not broken: the answer that makes an installer wait for the
// other one. Once that process has ended, the lock is free.
TEST_P(ProcessConformance, ALockOfAnotherProcessIsHeld) {
  const std::string name = LockName();
  Process& process = maker_->Get();
  Scratch dir;
  const std::string holder = maker_->LockHolderProgram();
  ASSERT_TRUE(process.StartDetached({holder, {holder, dir.path().string(), name}}));
  ASSERT_TRUE(AppearsSoon(dir.path() / "started"));
  std::ifstream started(dir.path() / "started");
  const std::string said(std::istreambuf_iterator<char>(started), {});
  ASSERT_EQ(said, "taken");
  EXPECT_TRUE(IsHeld(process.LockInstance(name)));

  std::ofstream(dir.path() / "release").close();
  ASSERT_TRUE(AppearsSoon(dir.path() / "finished"));
  // The holder lets go as its process ends, a moment after it said it was done.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  LockAttempt after = process.LockInstance(name);
  while (after.lock == nullptr && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = process.LockInstance(name);
  }
  EXPECT_EQ(after.state, LockAttempt::State::kTaken);
}

// The lock of a folder that another process holds is held, not broken, whatever session or user
// that process runs as; once the process has ended, the lock is free and nothing of it is left
// in the folder.
TEST_P(ProcessConformance, AFolderLockOfAnotherProcessIsHeld) {
  Scratch dir;
  fs::create_directories(dir.path() / "locked");
  FileSystem& files = *FileSystem::Default();
  const std::string folder = files.FromHostPath((dir.path() / "locked").string());
  if (folder.empty()) GTEST_SKIP() << "no drive holds the temporary folder";
  const std::string holder = maker_->LockHolderProgram();
  ASSERT_TRUE(
      maker_->Get().StartDetached({holder, {holder, dir.path().string(), "--folder=" + folder}}));
  ASSERT_TRUE(AppearsSoon(dir.path() / "started"));
  std::ifstream started(dir.path() / "started");
  const std::string said(std::istreambuf_iterator<char>(started), {});
  ASSERT_EQ(said, "taken");
  std::error_code error;
  EXPECT_EQ(files.LockFolder(folder, error), nullptr);
  EXPECT_EQ(error, std::errc::device_or_resource_busy) << error.message();

  std::ofstream(dir.path() / "release").close();
  ASSERT_TRUE(AppearsSoon(dir.path() / "finished"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::unique_ptr<FolderLock> after = files.LockFolder(folder, error);
  while (after == nullptr && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = files.LockFolder(folder, error);
  }
  EXPECT_NE(after, nullptr) << error.message();
  after.reset();
  EXPECT_TRUE(fs::is_empty(dir.path() / "locked"));
}

// A lock the system cannot make is not held by anyone: the answer carries the system's reason,
// so that an installer says why instead of waiting for an installation that is not there.
TEST_P(ProcessConformance, ALockThatCannotBeMadeGivesTheSystemsReason) {
  const std::string name = LockName();
  Process& process = maker_->Get();
  {
    const ProcessMaker::SpoiledLock spoiled = maker_->SpoilLock(name);
    ASSERT_TRUE(spoiled.error);
    const LockAttempt attempt = process.LockInstance(name);
    EXPECT_EQ(attempt.state, LockAttempt::State::kCannotBeMade);
    EXPECT_EQ(attempt.lock, nullptr);
    EXPECT_EQ(attempt.error, spoiled.error) << attempt.error.message();
  }
  EXPECT_EQ(process.LockInstance(name).state, LockAttempt::State::kTaken);
}

// A program started while the lock is held (the README viewer, the uninstaller's removal copy)
// does not hold it on: once this process lets go, the lock is free though the program runs.
TEST_P(ProcessConformance, AProgramStartedUnderTheLockDoesNotKeepIt) {
  const std::string name = LockName();
  Process& process = maker_->Get();
  Scratch dir;
  LockAttempt lock = process.LockInstance(name);
  ASSERT_NE(lock.lock, nullptr);
  const std::string echo = maker_->EchoProgram();
  ASSERT_TRUE(process.StartDetached({echo, {echo, dir.path().string()}}));
  ASSERT_TRUE(AppearsSoon(dir.path() / "started"));
  lock.lock.reset();
  EXPECT_NE(process.LockInstance(name).lock, nullptr);
  EXPECT_FALSE(fs::exists(dir.path() / "finished"));  // it was still running
  std::ofstream(dir.path() / "release").close();
  EXPECT_TRUE(AppearsSoon(dir.path() / "finished"));
}

}  // namespace
}  // namespace brontel::platform::testing
