// What the Win32 test hooks share: running the queued messages and reading back what a window
// shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace brontel::ui::testing {

// Runs every queued message, as the application's ProcessMessages does (a quit request is
// dropped: the test goes on).
void RunPending();

// The pixels of `area` (client coordinates) of `window` as drawn, its children included, row by
// row from the top, each 0x00RRGGBB; empty when the area is empty or cannot be read.
std::vector<std::uint32_t> ReadPixels(HWND window, const RECT& area);

}  // namespace brontel::ui::testing
