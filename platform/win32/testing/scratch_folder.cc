/*
 * Makes a fresh folder in the system's temporary folder for each ScratchFolder and removes it,
 * with everything in it, when the object is destroyed. Callers name files relative to it in UTF-8,
 * and HostPath turns these into wide file-system paths.
 */
#include "platform/testing/scratch_folder.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/win32/wide_string.h"

namespace brontel::platform::testing {

namespace fs = std::filesystem;

struct ScratchFolder::Host {
  fs::path root;
};

ScratchFolder::ScratchFolder() : host_(std::make_unique<Host>()) {
  // Atomic, so folders made on different threads still get distinct names, such as brontel-412-0
  // and then brontel-412-1 in process 412.
  static std::atomic<int> serial = 0;
  const fs::path root =
      fs::temp_directory_path() /
      ("brontel-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(serial++));
  std::error_code error;
  // Clears what an earlier process with the same id may have left.
  fs::remove_all(root, error);
  if (!fs::create_directories(root, error)) {
    throw std::runtime_error("cannot make the scratch folder " + root.string());
  }
  host_->root = root;
  // Ends in a backslash, so HostPath only has to append `relative`.
  path_ = WideToUtf8(root.wstring()) + "\\";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(host_->root, ignored);
}

fs::path ScratchFolder::HostPath(const std::string& relative) const {
  return fs::path(Utf8ToWide(path_ + relative));
}

void ScratchFolder::WriteFile(const std::string& relative, const std::string& content) const {
  const auto file = HostPath(relative);
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

bool ScratchFolder::Exists(const std::string& relative) const {
  return fs::exists(HostPath(relative));
}

}  // namespace brontel::platform::testing
