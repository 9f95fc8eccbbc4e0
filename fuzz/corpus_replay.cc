#include "fuzz/corpus_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace brontel::fuzz {

void ReplayCorpus(const std::filesystem::path& folder, FuzzEntry entry) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no saved inputs in " << folder;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
      ADD_FAILURE() << "cannot read " << file;
      continue;
    }
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EXIT(
        {
          entry(bytes.data(), bytes.size());
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the input " << file.string() << " breaks the target's invariant";
  }
}

}  // namespace brontel::fuzz
