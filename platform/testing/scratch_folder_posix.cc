#include <fstream>

#include "platform/testing/scratch_folder.h"
#include "platform/testing/temp_drive_map.h"

namespace brontel::platform::testing {

struct ScratchFolder::Host {
  TempDriveMap drives;
};

ScratchFolder::ScratchFolder() : host_(std::make_unique<Host>()), path_("C:\\scratch\\") {
  std::filesystem::create_directories(HostPath(""));
  // As in a Wine prefix: Z: is the host's root, so a program started from the build folder
  // has a Windows path of its own (an installer reads itself to write its uninstaller).
  host_->drives.MapDrive('z', "/");
}

ScratchFolder::~ScratchFolder() = default;

std::filesystem::path ScratchFolder::HostPath(const std::string& relative) const {
  return host_->drives.HostPath('C', "scratch\\" + relative);
}

void ScratchFolder::WriteFile(const std::string& relative, const std::string& content) const {
  const auto file = HostPath(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

bool ScratchFolder::Exists(const std::string& relative) const {
  return std::filesystem::exists(HostPath(relative));
}

}  // namespace brontel::platform::testing
