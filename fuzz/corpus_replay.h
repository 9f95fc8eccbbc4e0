// The saved corpus of a fuzz target as an ordinary test, so that every build checks the inputs
// that once found a fault or widened the coverage. A target reports a broken invariant by
// aborting, so the inputs run in a child process: when it dies, the input it was running fails
// the test by its file name, and the replay goes on in a new child from the next input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace brontel::fuzz {

// A fuzz target's entry: takes any bytes, aborts when an invariant breaks.
using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Runs `entry` on each regular file in `folder`, in the order of their names, in child processes
// that must end normally once the last input has run (with the exit handlers run, the
// sanitizers' leak check among them). Adds a failure to the current test for every input that
// ends its child, naming the file (the child's own words go to standard error), for a child that
// does not end cleanly after the last input, and for a folder without inputs. POSIX only.
void ReplayCorpus(const std::filesystem::path& folder, FuzzEntry entry);

}  // namespace brontel::fuzz
