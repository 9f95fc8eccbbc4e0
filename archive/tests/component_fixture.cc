/*
 * Implements the fixture's helpers over the in-memory files_. Each works only through the file
 * system interface and reports its own problems as gtest failures.
 */
#include "archive/tests/component_fixture.h"

#include "base/memory_stream.h"
#include "platform/windows_path.h"

namespace brontel {

void ComponentFixture::Expand(const fixtures::Bytes& archive, TStringList* list) {
  MemoryStream stream(archive.data(), static_cast<std::int64_t>(archive.size()));
  vondral_.ExpandFilesFromStream(stream, list);
}

bool ComponentFixture::FileExists(const std::string& path) {
  const auto attributes = files_.GetAttributes(path);
  // A missing path gives no attributes, so a missing path and a folder both read as false.
  return attributes && (*attributes & platform::kAttrDirectory) == 0;
}

std::string ComponentFixture::ReadFile(const std::string& path) {
  std::error_code error;
  const auto file = files_.OpenFileForReading(path, error);
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path << ": " << error.message();
    return "";
  }
  std::string content;
  char block[4096];
  // Appends each block until Read gives 0 or less.
  for (std::int32_t got; (got = file->Read(block, sizeof block)) > 0;) content.append(block, got);
  return content;
}

void ComponentFixture::WriteFile(const std::string& path, const std::string& content) {
  std::error_code error;
  const auto file = files_.CreateWritableFile(path, error);
  // ASSERT_ returns from this void helper at once, so a failed create never reaches the write.
  ASSERT_NE(file, nullptr) << "cannot create " << path << ": " << error.message();
  const auto size = static_cast<std::int32_t>(content.size());
  ASSERT_EQ(file->Write(content.data(), size), size) << path;
}

void ComponentFixture::MakeFolder(const std::string& path) {
  const platform::WindowsPath split = platform::SplitWindowsPath(files_.FullPath(path));
  std::string folder = std::string(1, split.drive) + ":";
  // For components a and b, this checks C:\a and then C:\a\b, making only those that are missing.
  for (const auto& component : split.components) {
    folder += "\\" + component;
    if (!files_.GetAttributes(folder)) {
      ASSERT_FALSE(files_.CreateDir(folder)) << "cannot make " << folder;
    }
  }
}

}  // namespace brontel
