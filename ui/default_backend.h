// The backend a program of this build draws with: Qt on Linux, Win32 on Windows. The build
// links the one implementation; nothing above the forms layer names a toolkit.
#pragma once

#include <memory>
#include <string>

#include "ui/backend.h"

namespace brontel::ui {

// Why the toolkit cannot start in this session (no display, with advice), or empty when it can.
std::string ToolkitUnavailable();

// A new backend for the program's Application.
std::unique_ptr<Backend> CreateDefaultBackend();

// Frees what the toolkit keeps beyond its backends. Call after every Application is gone.
void ShutdownToolkit();

// Shows a program's own text (its usage) as the platform's programs do, without starting the
// toolkit: in a box titled `title` on the Windows desktop, where a window program has no
// console; on standard output elsewhere.
void ShowProgramText(const std::string& title, const std::string& text);

}  // namespace brontel::ui
