#include "platform/text_viewer.h"

namespace brontel::platform {

ProgramStart TextViewerCommand(FileSystem& file_system, const std::string& path) {
  // xdg-open receives the host path that the Windows path maps to, and opens it in the desktop's
  // viewer.
  return {"xdg-open", {"xdg-open", file_system.HostPath(path)}};
}

}  // namespace brontel::platform
