// The program's backend on this build: Qt.
#include "ui/default_backend.h"

#include <cstdio>
#include <cstdlib>

#include "ui/qt/qt_backend.h"

namespace brontel::ui {

std::string ToolkitUnavailable() {
  // Qt fails without a display in a way that says little; say what to do instead.
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) return {};
  return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
         "Run it on a desktop, or under a virtual display: xvfb-run -a brontel-setup";
}

std::unique_ptr<Backend> CreateDefaultBackend() { return qt::CreateQtBackend(); }

void ShutdownToolkit() { qt::ShutdownToolkit(); }

void ShowProgramText(const std::string&, const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace brontel::ui
