// The plain text of the files Brontel keeps in its folder (the journal, the record): lines ended
// by "\n", each a word and what follows its blank; files known by their size and SHA-256.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace brontel {

// Hands out the lines of `text` (not owned; it must outlive the reader) one at a time.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line without its "\n" into `line`: false at the end of the text, and for a last
  // line without its "\n", which CutShort() then tells.
  bool Next(std::string_view& line);
  // The text ended inside a line: a file cut short.
  bool CutShort() const { return cut_short_; }

 private:
  std::string_view text_;
  bool cut_short_ = false;
};

// The word at the start of `line`, and in `rest` what follows its blank (empty without one).
std::string_view SplitWord(std::string_view line, std::string_view& rest);

// Whether `text` is a SHA-256 as these files write it: 64 small hexadecimal digits.
bool IsDigest(std::string_view text);

// "<size> <sha256> <rest>", as both files name a file's content: false for anything else (a
// negative size, a digest IsDigest refuses, no rest).
struct SizedText {
  std::int64_t size = 0;
  std::string sha256;
  std::string_view rest;
};
std::optional<SizedText> ParseSizeAndDigest(std::string_view text);

// Whether `bytes` are the `size` bytes whose SHA-256 is `sha256`.
bool HoldsContent(std::string_view bytes, std::int64_t size, std::string_view sha256);

// `text` whole as a decimal number of type Number; false when it is not one or does not fit.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace brontel
