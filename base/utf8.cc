/*
 * Converts between UTF-8 and UTF-16 and validates UTF-8. ReadUtf8 is the strict decoder: it
 * accepts only shortest-form sequences of scalar values and leaves the position alone on failure.
 * DecodeUtf8 builds on it by replacing one bad byte with U+FFFD and moving on, and the converting
 * and counting functions loop over it, so each malformed byte costs exactly one replacement.
 * Encoding in the other direction replaces surrogates and values above U+10FFFF with U+FFFD.
 */
#include "base/utf8.h"

namespace brontel {

namespace {

// Surrogate values are code units of UTF-16 pairs, never characters, so they are refused when
// decoded and replaced when encoded.
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Requires pos < text.size(), since the lead byte is read without a bounds check; every caller
// loops while pos is below the size.
std::optional<char32_t> ReadUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t code_point = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
  // from 0xF5 up because they would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before any continuation byte is read.
  if (text.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    // Every byte after the lead must have the form 10xxxxxx, and each contributes its low six
    // bits.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // Refuses overlong forms: E0 80 80 decodes to 0, which is below the 3-byte minimum of 0x800.
  const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code_point < minimum || code_point > 0x10FFFF || IsSurrogate(code_point)) {
    return std::nullopt;
  }
  // pos moves only on success, so a caller can tell where decoding stopped.
  pos += length;
  return code_point;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  if (const auto code_point = ReadUtf8(text, pos)) return *code_point;
  // Skips just the one bad byte, so the bytes after it are decoded again on their own.
  ++pos;
  return kReplacementCharacter;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Anything that is not a scalar value is written as U+FFFD, so the output is always valid UTF-8.
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out.push_back(static_cast<char16_t>(code_point));
  } else {
    // U+1F600 becomes 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    code_point -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!ReadUtf8(text, pos)) return false;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Each UTF-8 byte yields at most one UTF-16 unit (4 bytes give 2 units), so the input size
  // bounds the output.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    AppendUtf16(out, DecodeUtf8(text, pos));
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A high surrogate pairs only with a low one directly after it; otherwise each unit is encoded
    // alone.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                          (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else {
      // AppendUtf8 writes U+FFFD for any surrogate that reaches it here.
      AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view text) {
  // Counts what Utf8ToUtf16 would produce: one unit per decoded character, two above U+FFFF, and
  // one per replaced byte.
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < text.size()) units += DecodeUtf8(text, pos) >= 0x10000 ? 2 : 1;
  return units;
}

}  // namespace brontel
