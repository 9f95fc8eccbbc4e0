/*
 * Replays a fuzz target's saved inputs in forked children, so that an aborting input fails the
 * test without ending it. Each child writes to a pipe the index of every input before running it,
 * then files.size() once all have run. The parent keeps the last index it read, waits for the
 * child, and from that index names the input that ended it. It then starts a new child from the
 * next input.
 */
#include "fuzz/corpus_replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace brontel::fuzz {

namespace {

// How a child ended, in words.
std::string Ending(int status) {
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
  return "ended with status " + std::to_string(status);
}

// The child: runs the inputs from `first` on, telling `report` the index of each before it runs
// it, and files.size() once all have run. Never returns.
[[noreturn]] void RunInputs(const std::vector<std::filesystem::path>& files, std::size_t first,
                            FuzzEntry entry, int report) {
  for (std::size_t i = first; i <= files.size(); ++i) {
    const std::uint64_t index = i;
    // The index is written before the input runs, so when the input kills the child its index is
    // the last one the parent read. A failed write ends the child with code 120.
    if (::write(report, &index, sizeof index) != sizeof index) std::_Exit(120);
    if (i == files.size()) break;
    std::ifstream in(files[i], std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // Code 121 when the file could not be opened; the parent then reports that input as the one
    // that ended the child.
    if (!in.is_open()) std::_Exit(121);
    entry(bytes.data(), bytes.size());
  }
  ::close(report);
  // std::exit, unlike _Exit, runs the exit handlers, so the sanitizers' leak check can still fail
  // a clean-looking run.
  std::exit(0);
}

}  // namespace

void ReplayCorpus(const std::filesystem::path& folder, FuzzEntry entry) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no saved inputs in " << folder;

  std::size_t next = 0;
  while (next < files.size()) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // Output still buffered when fork runs would otherwise be written once by each process.
    std::fflush(nullptr);  // nothing buffered twice
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "cannot start a child";
    if (child == 0) {
      ::close(pipe_ends[0]);
      RunInputs(files, next, entry, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    // Still above files.size() when no index arrives, which the branch below reports as a child
    // that ran nothing.
    std::uint64_t running = files.size() + 1;  // none yet
    // The read sees end of file only once every write end is closed, which is why the parent
    // closed its own copy first; the child's copy closes when it exits or dies.
    for (std::uint64_t index; ::read(pipe_ends[0], &index, sizeof index) == sizeof index;) {
      running = index;
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (running == files.size()) {
      EXPECT_TRUE(clean) << "every input of " << folder << " ran, but the child " << Ending(status);
      return;
    }
    if (running > files.size() || running < next) {
      ADD_FAILURE() << "the child for the inputs from " << files[next] << " on " << Ending(status)
                    << " before it ran one";
      return;
    }
    ADD_FAILURE() << "the input " << files[running].string()
                  << " breaks the target's invariant: the child " << Ending(status);
    // Example: with five files, a child that dies at index 2 fails files[2], and the next child
    // starts at 3.
    next = static_cast<std::size_t>(running) + 1;
  }
}

}  // namespace brontel::fuzz
