/*
 * Reads the text files kept in the folder. LineReader hands out whole lines, SplitWord cuts a line
 * at its first blank, and ParseSizeAndDigest combines SplitWord, ParseNumber and IsDigest to read
 * a "<size> <sha256> <rest>" field.
 */
#include "setup/core/line_text.h"

#include <algorithm>

#include "base/sha256.h"

namespace brontel {

bool LineReader::Next(std::string_view& line) {
  if (text_.empty()) return false;
  const std::size_t end = text_.find('\n');
  // Text with no further "\n" is a cut-short last line, so it is dropped rather than returned. The
  // view empties, so later calls also return false: "a\nb" yields "a", then false with CutShort
  // true.
  if (end == std::string_view::npos) {
    cut_short_ = true;
    text_ = {};
    return false;
  }
  line = text_.substr(0, end);
  text_.remove_prefix(end + 1);
  return true;
}

std::string_view SplitWord(std::string_view line, std::string_view& rest) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    rest = {};
    return line;
  }
  rest = line.substr(blank + 1);
  return line.substr(0, blank);
}

bool IsDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::optional<SizedText> ParseSizeAndDigest(std::string_view text) {
  std::string_view after_size, rest;
  const std::string_view size = SplitWord(text, after_size);
  const std::string_view digest = SplitWord(after_size, rest);
  SizedText sized;
  if (!ParseNumber(size, sized.size) || sized.size < 0 || !IsDigest(digest) || rest.empty()) {
    return std::nullopt;
  }
  sized.sha256 = std::string(digest);
  sized.rest = rest;
  return sized;
}

bool HoldsContent(std::string_view bytes, std::int64_t size, std::string_view sha256) {
  return static_cast<std::int64_t>(bytes.size()) == size && Sha256Hex(bytes) == sha256;
}

}  // namespace brontel
