#include <thread>

#include "archive/engine_io.h"

namespace brontel::engine {

// The engine gives up the processor after each chunk read and before each full write, so a
// long expansion leaves room to other threads and processes. A scheduling hint with nothing to
// observe, so the standard library's (sched_yield on POSIX, a zero-length Sleep on Windows)
// rather than a platform service.
void YieldProcessor() { std::this_thread::yield(); }

}  // namespace brontel::engine
