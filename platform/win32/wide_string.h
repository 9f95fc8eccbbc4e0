// Text at the boundary of the wide (UTF-16) Windows API: the system's own text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace brontel::platform {

// UTF-8 to UTF-16. Bytes that are not well-formed UTF-8 become U+FFFD, so the result is never
// empty for a non-empty text. Embedded NULs are kept.
std::wstring Utf8ToWide(std::string_view text);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD. Embedded NULs are kept.
std::string WideToUtf8(std::wstring_view text);

}  // namespace brontel::platform
