// How the tree a reader finds is compared with the one a window should give: what the system
// may decide for its own controls, and nothing more.
#include <gtest/gtest.h>

#include "ui/testing/accessibility_tree.h"

namespace brontel::ui::testing {
namespace {

TEST(AccessibleTreeComparisonTest, OnlyTheClientRoleOfASystemObjectIsForgiven) {
  // The row a window should give for an edit box. Each case below reads it with one or a few
  // fields changed.
  const AccessibleRow edit{2, "txtDestPath", "text", "Folder:", "C:\\Brontel"};
  // Copies the expected row and lets the case's lambda change the copy, so every case starts from
  // the same row.
  auto read = [&edit](auto change) {
    AccessibleRow row = edit;
    change(row);
    return row;
  };
  struct Case {
    const char* what;
    AccessibleRow read;
    bool same;
  };
  const Case cases[] = {
      {"as expected", edit, true},
      {"the system's own object, as expected", read([](auto& r) { r.system_object = true; }), true},
      {"Wine's client role for a system object", read([](auto& r) {
         r.system_object = true;
         r.role = "client";
       }),
       true},
      {"the client role for one of ours", read([](auto& r) { r.role = "client"; }), false},
      {"another role for a system object", read([](auto& r) {
         r.system_object = true;
         r.role = "push button";
       }),
       false},
      {"no value from a system object in the client role", read([](auto& r) {
         r.system_object = true;
         r.role = "client";
         r.value = "";
       }),
       false},
      {"another value from a system object", read([](auto& r) {
         r.system_object = true;
         r.value = "C:\\Other";
       }),
       false},
      {"another value", read([](auto& r) { r.value = "C:\\Other"; }), false},
      {"another name from a system object", read([](auto& r) {
         r.system_object = true;
         r.role = "client";
         r.name = "Edit";
       }),
       false},
      {"another control", read([](auto& r) { r.control = "dir"; }), false},
      {"another depth", read([](auto& r) { r.depth = 1; }), false},
  };
  // Exactly one difference is forgiven: a system object in the client role whose name, value and
  // other fields all match. An empty value or another name still fails with that role.
  for (const Case& c : cases) {
    // The case's text is printed on failure to tell the rows apart.
    EXPECT_EQ(ReadsAs(c.read, edit), c.same) << c.what;
  }
}

}  // namespace
}  // namespace brontel::ui::testing
