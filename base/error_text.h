// The short texts the system shows for operating-system failures. They are our own, so the same
// failure reads the same on every host: C runtimes word their reasons differently, and the
// Windows system texts end in ".\r\n", which must never reach a box.
#pragma once

#include <string>
#include <system_error>

namespace brontel {

// The text of `error` ("Permission denied", no full stop at the end). Errors of the generic
// category (the portable errno values that every platform layer reports) have a fixed text; any
// other error reads "System error <value>".
std::string ErrorText(const std::error_code& error);
// The text of errno value `error_number`, as above.
std::string ErrorText(int error_number);

}  // namespace brontel
