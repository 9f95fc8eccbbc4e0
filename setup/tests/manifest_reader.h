// The package manager's manifests as packaging/winget/make_manifests.py writes them, read back
// for the tests that hold them to the program. Reads the part of YAML that the script writes:
// block mappings and sequences, plain and quoted scalars, whole-line comments.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace brontel::testing {

// Every scalar of one manifest under its place: "Key", "Outer.Inner", "List[0]", "List[1].Key".
class Manifest {
 public:
  Manifest() = default;
  explicit Manifest(std::map<std::string, std::string> values) : values_(std::move(values)) {}

  // The scalar at `place`; "" when there is none, which fails the running test.
  std::string Value(const std::string& place) const;
  bool Has(const std::string& place) const { return values_.contains(place); }

 private:
  std::map<std::string, std::string> values_;
};

// The manifest in the YAML file at `path` (a path the test's host can open). Raises
// std::runtime_error naming the line when the file cannot be read or holds something else.
Manifest ReadManifest(const std::string& path);

}  // namespace brontel::testing
