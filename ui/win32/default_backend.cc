// The program's backend on this build: Win32.
#include "ui/default_backend.h"

#include <windows.h>

#include "ui/win32/gdi.h"
#include "ui/win32/win32_backend.h"

namespace brontel::ui {

std::string ToolkitUnavailable() { return {}; }

std::unique_ptr<Backend> CreateDefaultBackend() { return win32::CreateWin32Backend(); }

// The window classes and the program icon live as long as the process.
void ShutdownToolkit() {}

void ShowProgramText(const std::string& title, const std::string& text) {
  ::MessageBoxW(nullptr, win32::Wide(text).c_str(), win32::Wide(title).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

}  // namespace brontel::ui
