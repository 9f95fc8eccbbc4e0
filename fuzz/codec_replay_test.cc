// Runs every saved input of the codec fuzz targets through the same entry functions, in child
// processes (fuzz/corpus_replay.h), so the corpus guards the invariants in every build, not only
// under libFuzzer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/corpus_replay.h"

namespace brontel::fuzz {
int FuzzLzhDecode(const std::uint8_t* data, std::size_t size);
int FuzzRleDecode(const std::uint8_t* data, std::size_t size);
}  // namespace brontel::fuzz

namespace {

const std::filesystem::path kCorpus = BRONTEL_FUZZ_CORPUS_DIR;

TEST(CodecFuzzReplayTest, LzhDecodeCorpus) {
  brontel::fuzz::ReplayCorpus(kCorpus / "fuzz_lzh_decode", &brontel::fuzz::FuzzLzhDecode);
}

TEST(CodecFuzzReplayTest, RleDecodeCorpus) {
  brontel::fuzz::ReplayCorpus(kCorpus / "fuzz_rle_decode", &brontel::fuzz::FuzzRleDecode);
}

}  // namespace
