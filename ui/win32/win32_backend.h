// The Win32 backend of the forms layer: plain windows of user32 and gdi32, with the system's
// button, edit, list and drop-down controls from comctl32.
#pragma once

#include <memory>

#include "ui/backend.h"

namespace brontel::ui::win32 {

// Makes the backend. The process becomes per-monitor DPI aware on the first call (the
// manifest says so too) and the system's common controls are initialised.
std::unique_ptr<Backend> CreateWin32Backend();

}  // namespace brontel::ui::win32
