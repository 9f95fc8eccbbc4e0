/*
 * Scans the payload archive's headers into a name list and keeps the length of the longest name in
 * UTF-16 units; an archive without entries gives 0.
 */
#include "setup/core/payload_names.h"

#include <algorithm>
#include <memory>

#include "archive/string_list.h"
#include "archive/vondral.h"
#include "base/stream.h"
#include "base/utf8.h"

namespace brontel {

std::size_t LongestPayloadName(platform::FileSystem& file_system) {
  TVondral archive(&file_system);
  const std::unique_ptr<Stream> stream = TVondral::OpenResourceStream("data", "");
  TStringList names;
  archive.ScanCompressedStream(*stream, names);
  std::size_t longest = 0;
  for (int i = 0; i < names.Count(); ++i) {
    longest = std::max(longest, Utf16Length(names.Strings(i)));
  }
  return longest;
}

}  // namespace brontel
