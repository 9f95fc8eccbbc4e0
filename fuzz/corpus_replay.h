// The saved corpus of a fuzz target as an ordinary test, so that every build checks the inputs
// that once found a fault or widened the coverage. A target reports a broken invariant by
// aborting, so each input runs in a child process of its own (a death test that expects a
// normal exit): an input that breaks an invariant fails the test with its file named, and the
// other inputs still run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace brontel::fuzz {

// A fuzz target's entry: takes any bytes, aborts when an invariant breaks.
using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Runs `entry` on each regular file in `folder`, in the order of their names, each in a child
// that must end normally (with the exit handlers run, the sanitizers' leak check among them).
// Adds a failure to the current test for every input that ends otherwise, naming the file and
// showing what the child wrote, and one for a folder without inputs.
void ReplayCorpus(const std::filesystem::path& folder, FuzzEntry entry);

}  // namespace brontel::fuzz
