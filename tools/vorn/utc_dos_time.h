// DOS date-times taken in UTC, for archives whose dates must not depend on the packer's time
// zone (a build that packs its payload with the date of a commit).
#pragma once

#include <cstdint>

namespace brontel::vorn {

// The DOS date-time of the instant `seconds` after 1970-01-01 00:00:00 UTC, read as UTC, odd
// seconds rounded down. Instants the form cannot hold are clamped to its first
// (1980-01-01 00:00:00) or last (2107-12-31 23:59:58) moment.
std::uint32_t UtcDosDateTime(std::int64_t seconds);

}  // namespace brontel::vorn
