/*
 * Opens a link file through the given file system, reads all of its bytes and decodes them with
 * the platform's shell link codec into a TShellLinkInfo. Each failure records a test failure and
 * returns the info as it was first constructed, so the calling test carries on.
 */
#include "setup/tests/link_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/shell_link_file.h"

namespace brontel::testing {

TShellLinkInfo ReadLink(platform::FileSystem& files, const std::string& windows_path) {
  TShellLinkInfo info;
  std::error_code error;
  auto file = files.OpenFileForReading(windows_path, error);
  if (file == nullptr) {
    ADD_FAILURE() << windows_path << ": " << error.message();
    return info;
  }
  // A negative size is clamped to zero, which gives an empty buffer.
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::max<std::int64_t>(file->Size(), 0)));
  const auto count = static_cast<std::int32_t>(bytes.size());
  // Only a read of the whole file counts, so a truncated file is never decoded.
  if (file->Read(bytes.data(), count) != count) {
    ADD_FAILURE() << windows_path << ": short read";
    return info;
  }
  const auto link = platform::DecodeShellLink(bytes);
  if (!link) {
    ADD_FAILURE() << windows_path << ": not a link file";
    return info;
  }
  info.Path = link->target;
  info.Arguments = link->arguments;
  info.Description = link->description;
  info.WorkingDirectory = link->working_directory;
  info.IconLocation = link->icon_location;
  info.IconIndex = link->icon_index;
  info.ShowCmd = link->show_command;
  info.Hotkey = link->hotkey;
  return info;
}

}  // namespace brontel::testing
