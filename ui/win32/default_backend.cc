// The program's backend on this build: Win32.
#include "ui/default_backend.h"

#include "ui/win32/win32_backend.h"

namespace brontel::ui {

std::string ToolkitUnavailable() { return {}; }

std::unique_ptr<Backend> CreateDefaultBackend() { return win32::CreateWin32Backend(); }

// The window classes and the program icon live as long as the process.
void ShutdownToolkit() {}

}  // namespace brontel::ui
