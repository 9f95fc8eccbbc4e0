// The LZH decoder: a 4096-byte sliding window whose literals and match lengths come from the
// adaptive tree and whose match offsets come from the fixed offset code.
#pragma once

#include <cstdint>

#include "archive/engine_io.h"

namespace brontel::engine {

// Bits a decoder may take past the last body byte before it gives up: the reader holds up to
// two bytes ahead of the bits it has handed out, and a body's last symbol ends in its last byte.
inline constexpr int kLzhSlackBits = 16;

// Decodes symbols through `io` until at least `destsize` bytes have been emitted; a match is
// always copied whole, so a damaged body may emit up to 59 bytes more. Stops early, and returns
// false, at the first symbol that would end more than kLzhSlackBits past the last byte of the
// body (a truncated or forged body), without emitting it; the output is then bounded by what
// the body's bits can encode. Nothing is read or written when `destsize` is 0 or below (true).
// Raises what `io` raises, and std::bad_alloc.
bool ExpandLzh(EngineIo& io, std::int32_t destsize);

}  // namespace brontel::engine
