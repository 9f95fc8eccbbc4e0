// Replays the saved corpus of the fuzz target linked with this file (BRONTEL_CORPUS_DIR), in
// child processes (fuzz/corpus_replay.h).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/corpus_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(CorpusReplay, EveryInputRunsCleanly) {
  brontel::fuzz::ReplayCorpus(BRONTEL_CORPUS_DIR, &LLVMFuzzerTestOneInput);
}

}  // namespace
