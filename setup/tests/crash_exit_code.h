// The exit code by which the crash test's helper says it ended itself on purpose.
#pragma once

namespace brontel::testing {

inline constexpr int kCrashExitCode = 77;

}  // namespace brontel::testing
