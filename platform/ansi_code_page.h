// The Western ANSI code page (windows-1252: Latin-1 with printable characters in 0x80-0x9F), the
// 8-bit encoding of the boundaries that store it: archive entry names, the 8-bit strings of
// shell link files. Text inside the system is UTF-8 (base/utf8.h); these convert at those
// boundaries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brontel::platform {

// The 8-bit character for a Unicode code point, or '?' when the code page has none.
char CodePointToAnsi(char32_t code_point);

// Converts UTF-16 code units to 8-bit text, one byte per character. A surrogate pair stands for
// one character; it and any unpaired surrogate become '?', as does every unmappable character.
std::string Utf16ToAnsi(std::u16string_view text);

// Converts 8-bit text to UTF-16, one code unit per byte. Never fails.
std::u16string AnsiToUtf16(std::string_view text);

// Converts 8-bit text to UTF-8, one character per byte. Never fails.
std::string AnsiToUtf8(std::string_view text);

// Converts UTF-8 to 8-bit text; nullopt when a character (or a malformed byte) has no place in
// the code page.
std::optional<std::string> Utf8ToAnsi(std::string_view text);

// As Utf8ToAnsi, with '?' for each character the code page cannot show.
std::string Utf8ToAnsiLossy(std::string_view text);

}  // namespace brontel::platform
