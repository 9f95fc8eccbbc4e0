// Windows paths (UTF-8 inside the system) as the wide file API takes them.
#pragma once

#include <string>

namespace brontel::platform::win32 {

// The UTF-16 form of `path`. A path that a plain call could not take (as long as MAX_PATH less
// the room a folder's file names need) is made absolute first and given the "\\?\" prefix
// ("\\?\UNC\" for a UNC name), which lifts the limit; "." and ".." are resolved and "/" becomes
// "\" on the way, as a short path gets them from the system. Does not raise.
std::wstring WidePath(const std::string& path);

// The absolute form of `path` that GetFullPathNameW gives, in UTF-16; empty on failure.
std::wstring FullWidePath(const std::wstring& path);

}  // namespace brontel::platform::win32
