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

void ExpectAccessibleTree(const std::vector<AccessibleRow>& actual,
                          const std::vector<AccessibleRow>& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    const AccessibleRow& a = actual[i];
    const AccessibleRow& e = expected[i];
    same = a.depth == e.depth && a.control == e.control && a.name == e.name &&
           (a.system_object || (a.role == e.role && a.value == e.value));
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
