// UTF-8, the system's text encoding, and its conversion to and from UTF-16, the encoding of the
// boundaries that speak Unicode in 16-bit units (shell link strings, registry data, wide APIs).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brontel {

// What stands for a byte sequence that is not well-formed, and for an unpaired surrogate.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the well-formed sequence at `pos` and moves `pos` past it; nullopt, with `pos`
// unchanged, when the bytes there are not one (overlong, surrogate, beyond U+10FFFF, cut short).
// For readers that give such bytes a meaning of their own. REQUIRES: pos < text.size().
std::optional<char32_t> ReadUtf8(std::string_view text, std::size_t& pos);
// Decodes the code point at `pos` and moves `pos` past it. A byte that does not begin a
// well-formed sequence gives kReplacementCharacter and moves one byte.
// REQUIRES: pos < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
// Appends `code_point` in UTF-8; a surrogate or a value beyond U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t code_point);
// Appends `code_point` in UTF-16, as a surrogate pair beyond U+FFFF.
// REQUIRES: code_point is a Unicode scalar value.
void AppendUtf16(std::u16string& out, char32_t code_point);

// True when `text` is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// UTF-8 to UTF-16; malformed bytes become U+FFFD. Never fails.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. Never fails.
std::string Utf16ToUtf8(std::u16string_view text);

// The number of UTF-16 code units that `text` takes (what a 16-bit count of characters counts).
std::size_t Utf16Length(std::string_view text);

}  // namespace brontel
