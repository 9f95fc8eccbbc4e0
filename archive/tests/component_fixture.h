// A component over a file system in memory with one drive, C:, empty at the start: the same
// tests run on every host, and no test can reach a real disk. The helpers go through the file
// system interface, as the component itself does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/testing/archive_builder.h"
#include "archive/vondral.h"
#include "platform/file_system.h"
#include "platform/testing/memory_file_system.h"

namespace brontel {

class ComponentFixture : public ::testing::Test {
 protected:
  platform::testing::MemoryFileSystem& FileSystem() { return files_; }

  // Expands `archive` from a memory stream with `vondral_`.
  void Expand(const fixtures::Bytes& archive, TStringList* list = nullptr);

  // True when `path` names a file (not a folder).
  bool FileExists(const std::string& path);
  // The whole contents of the file; "" when it cannot be opened (the test fails).
  std::string ReadFile(const std::string& path);
  // Creates or empties the file and writes `content`; a failure fails the test.
  void WriteFile(const std::string& path, const std::string& content);
  // Makes the folder and every missing folder above it; a failure fails the test.
  void MakeFolder(const std::string& path);

  platform::testing::MemoryFileSystem files_{"C"};  // first: the component works on it
  TVondral vondral_{&files_};
};

}  // namespace brontel
