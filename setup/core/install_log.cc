/*
 * Keeps the optional log file open for the run and appends lines ending in CRLF; Exit writes the
 * closing line and passes the code through.
 */
#include "setup/core/install_log.h"

namespace brontel {

InstallLog::InstallLog(platform::FileSystem& file_system, const std::string& path,
                       std::error_code& error)
    : file_(file_system.CreateOrEmptyPlainFile(path, error)) {}

void InstallLog::Line(const std::string& text) {
  if (!file_) return;
  const std::string line = text + "\r\n";
  const auto size = static_cast<std::int32_t>(line.size());
  // A short write drops the handle, so every later Line returns at once.
  if (file_->Write(line.data(), size) != size) file_.reset();
}

int InstallLog::Exit(int code) {
  Line("Exit code " + std::to_string(code));
  return code;
}

}  // namespace brontel
