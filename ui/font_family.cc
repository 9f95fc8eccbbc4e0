/*
 * Maps a font face name to a letter family. The name is lowered and first looked up whole in a
 * table of common desktop faces. Failing that, it is searched for family words that stand as whole
 * words.
 */
#include "ui/font_family.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace brontel::ui {

namespace {

struct KnownFace {
  std::string_view name;  // in small letters
  FontFamily family;
};

// Names are matched whole, so "arial black" is not "arial" and goes on to the word search.
constexpr KnownFace kKnownFaces[] = {
    {"times new roman", FontFamily::kSerif},
    {"times", FontFamily::kSerif},
    {"ms serif", FontFamily::kSerif},
    {"georgia", FontFamily::kSerif},
    {"ms sans serif", FontFamily::kSans},
    {"microsoft sans serif", FontFamily::kSans},
    {"ms shell dlg", FontFamily::kSans},
    {"ms shell dlg 2", FontFamily::kSans},
    {"arial", FontFamily::kSans},
    {"helvetica", FontFamily::kSans},
    {"tahoma", FontFamily::kSans},
    {"verdana", FontFamily::kSans},
    {"segoe ui", FontFamily::kSans},
    {"courier new", FontFamily::kMonospace},
    {"courier", FontFamily::kMonospace},
    {"lucida console", FontFamily::kMonospace},
    {"consolas", FontFamily::kMonospace},
    {"fixedsys", FontFamily::kMonospace},
};

// A word counts only when bounded by the name's ends, a space or a hyphen: "dejavu sans" holds
// "sans", "sansation" does not. Each occurrence is tried, so a match inside a longer word does not
// hide a later whole one.
bool HasWord(const std::string& name, std::string_view word) {
  for (std::size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1)) {
    const bool starts = at == 0 || name[at - 1] == ' ' || name[at - 1] == '-';
    const std::size_t end = at + word.size();
    const bool ends = end == name.size() || name[end] == ' ' || name[end] == '-';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

FontFamily FamilyOf(std::string_view face) {
  std::string name(face);
  // std::tolower needs a value in unsigned char range, so each byte is cast first; bytes above 127
  // are handled as the C locale does.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const KnownFace& known : kKnownFaces) {
    if (name == known.name) return known.family;
  }
  // A monospaced face may name the family it goes with ("Sans Mono"), and a sans-serif face
  // both words ("Sans Serif"): the more particular word first.
  if (HasWord(name, "mono") || HasWord(name, "monospace")) return FontFamily::kMonospace;
  // Checked before "serif", so "ms sans serif"-like names not in the table still come out
  // sans-serif.
  if (HasWord(name, "sans")) return FontFamily::kSans;
  if (HasWord(name, "serif")) return FontFamily::kSerif;
  return FontFamily::kUnknown;
}

}  // namespace brontel::ui
