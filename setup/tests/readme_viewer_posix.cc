#include <gtest/gtest.h>

#include "setup/tests/readme_viewer.h"

namespace brontel::testing {

void ExpectShowsTextFile(const std::vector<std::string>& argv, const std::string&,
                         const std::string& host_path) {
  EXPECT_EQ(argv, (std::vector<std::string>{"xdg-open", host_path}));
}

}  // namespace brontel::testing
