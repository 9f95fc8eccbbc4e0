// What vorn asks of a file before it lists, tests or extracts it, beyond what the archive
// component asks. The component takes a file too short for a header as an empty archive and
// ends its walk quietly where the bytes run out, since the installer reads only its own payload;
// a person who hands vorn a file wants to hear that it is no archive, or that it was cut short.
#pragma once

#include <span>
#include <string>

namespace brontel::vorn {

// Raises Exception unless `bytes` hold an archive header with the signature and then whole
// entries up to the last byte, whose original sizes add up to at least the header's total. The
// message begins with `label` (the archive as the user named it) and says what is wrong: not an
// archive (empty, shorter than a header, no signature), where the archive ends (inside an entry's
// header, name or body, or after an entry, short of the total), or a damaged entry header
// (ECorruptArchive). The archive type and method ID are left to the component's own checks.
void CheckWholeArchive(std::span<const unsigned char> bytes, const std::string& label);

}  // namespace brontel::vorn
