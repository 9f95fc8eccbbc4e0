// The names Windows can hold for files and folders, checked on the text alone so that every
// platform refuses the same names with the same words. Windows itself would refuse some of them
// and quietly change others (it drops a trailing blank or dot, and opens a device for CON or
// NUL.txt), so a name it cannot hold is refused before any path is made from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brontel {

// Why Windows cannot hold `name` (one component, no separators) as the name of a file or
// folder, as a phrase to follow the name ("contains the character "<"", "ends with a dot",
// "is a device name that Windows reserves"); nullopt when it can. Refused: the characters
// < > : " / \ | ? * and the control characters 0x00-0x1F anywhere, a blank or a dot at the end,
// and the device names CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM1-COM9, LPT1-LPT9 (also
// COM and LPT with a superscript 1, 2 or 3), in any letter case, alone or followed by an
// extension or blanks.
// "." and ".." are not names but steps, and are not refused; neither is "".
std::optional<std::string> WindowsNameProblem(std::string_view name);

// The first component of `path` that Windows cannot hold, with the reason; nullopt when there is
// none. "\" and "/" separate components; a leading drive ("C:") is not a component.
struct BadWindowsName {
  std::string name;
  std::string reason;
};
std::optional<BadWindowsName> FindBadWindowsName(std::string_view path);

// "the name "<name>" <reason>", for messages that say what is wrong with a path.
std::string DescribeBadWindowsName(const BadWindowsName& bad);

}  // namespace brontel
