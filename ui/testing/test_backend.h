// The backend the forms layer's tests and those above it run against: the build's own toolkit
// (Qt on Linux, run offscreen; Win32 on Windows, run under Wine).
#pragma once

#include <memory>

#include "ui/backend.h"

namespace brontel::ui::testing {

// A new backend for one Application. Raises what the toolkit raises when it cannot start.
std::unique_ptr<Backend> CreateTestBackend();

}  // namespace brontel::ui::testing
