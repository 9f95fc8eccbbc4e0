#include "ui/testing/accessibility_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace brontel::ui::testing {

std::string DumpAccessibleTree(const std::vector<AccessibleRow>& rows) {
  std::string out;
  for (const AccessibleRow& row : rows) {
    out += std::string(static_cast<std::size_t>(row.depth) * 2, ' ');
    out += (row.control.empty() ? "-" : row.control) + " | " + row.role + " | \"" + row.name + "\"";
    if (!row.value.empty()) out += " | " + row.value;
    if (row.system_object) out += " (system)";
    out += '\n';
  }
  return out;
}

bool ReadsAs(const AccessibleRow& read, const AccessibleRow& expected) {
  // Wine's objects of the system's controls know no role of their own; a role of anything else
  // that differs is a wrong one.
  const bool role = read.role == expected.role || (read.system_object && read.role == "client");
  return read.depth == expected.depth && read.control == expected.control &&
         read.name == expected.name && read.value == expected.value && role;
}

void ExpectAccessibleTree(const std::vector<AccessibleRow>& actual,
                          const std::vector<AccessibleRow>& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    same = ReadsAs(actual[i], expected[i]);
  }
  // For a look at what a reader finds: BRONTEL_DUMP_ACCESSIBILITY=1 prints every tree read.
  if (const char* dump = std::getenv("BRONTEL_DUMP_ACCESSIBILITY"); dump != nullptr && *dump) {
    std::printf("%s\n", DumpAccessibleTree(actual).c_str());
  }
  EXPECT_TRUE(same) << "read:\n"
                    << DumpAccessibleTree(actual) << "expected:\n"
                    << DumpAccessibleTree(expected);
}

}  // namespace brontel::ui::testing
