// The name a file is written under until it is whole and verified. It lies in the file's own
// folder, so that one rename puts the file in place, and it has a form of its own, so that a
// file left behind by a process that died can be recognised and removed.
#pragma once

#include <string>

namespace brontel {

inline constexpr char kPartialSuffix[] = ".~partial";

// `path` with kPartialSuffix appended: "C:\Dest\readme.txt" -> "C:\Dest\readme.txt.~partial".
inline std::string PartialName(const std::string& path) { return path + kPartialSuffix; }

}  // namespace brontel
