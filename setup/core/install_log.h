// The log of an unattended installation or removal: UTF-8 text, a line at a time, written through
// the platform's file system as the installation goes, so that what happened up to any moment is in
// the file whatever ends the process.
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "base/file_stream.h"
#include "platform/file_system.h"

namespace brontel {

class InstallLog {
 public:
  // A log that writes nowhere (no /LOG= was given).
  InstallLog() = default;
  // Creates (or empties) the file at the Windows path `path`, which the user named: never through
  // a link, and never a file that has another name too (FileSystem::CreateOrEmptyPlainFile);
  // `error` says why it could not be. The log then writes nowhere.
  InstallLog(platform::FileSystem& file_system, const std::string& path, std::error_code& error);

  // Appends `text` and a line end ("\r\n", the file being a Windows one). A failing write is
  // given up: the log must never be what stops an installation.
  void Line(const std::string& text);
  // Logs "Exit code <code>", the last line of a run, and returns `code`.
  int Exit(int code);

 private:
  std::unique_ptr<FileHandle> file_;
};

}  // namespace brontel
