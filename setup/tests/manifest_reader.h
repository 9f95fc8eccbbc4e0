// The package manager's manifests as packaging/winget/make_manifests.py writes them, read back
// for the tests that hold them to the program. Reads the part of YAML that the script writes:
// block mappings and sequences, plain and quoted scalars, whole-line comments.
#pragma once

#include <map>
#include <string>

namespace brontel::testing {

// Every scalar of the YAML file at `path` (a path the test's host can open) under its place:
// "Key", "Outer.Inner", "List[0]", "List[1].Key". Raises std::runtime_error naming the line
// when the file cannot be read or holds something else.
std::map<std::string, std::string> ReadManifest(const std::string& path);

}  // namespace brontel::testing
