// Text set in lines for GDI. Each line is drawn with the glyph advances it was measured with,
// so it takes exactly the room measured: the system's own drawing may place the glyphs of a
// small font wider apart than its measuring functions report, which cuts the end off a text
// sized to its measure.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/label.h"

namespace brontel::ui::win32 {

struct TextLine {
  std::wstring text;
  std::vector<INT> advances;  // one per UTF-16 unit of `text`
  int lead = 0;               // how far the first glyph's ink reaches left of its cell
  int width = 0;              // from the line's left edge to its last ink or advance
};

struct TextBlock {
  std::vector<TextLine> lines;  // at least one
  int line_height = 0;
  int width = 0;  // of the widest line
  int Height() const { return line_height * static_cast<int>(lines.size()); }
};

enum class Wrap {
  kNone,      // lines end only at line feeds
  kWords,     // and at the last blank that lets a line fit the width
  kAnywhere,  // and a word wider than a whole line is broken where it reaches the edge
};

// Sets `text` in the font selected into `dc`. A line ends at each line feed (a carriage return
// before it is dropped) and, when wrapping, where the next word would pass `width` pixels; the
// blanks at such a break belong to no line. An empty text is one empty line.
TextBlock SetText(HDC dc, std::wstring_view text, Wrap wrap, int width);

// Draws `block` from the top of `area`, each line placed in the area's width as `alignment`
// says, in the font and text colour selected into `dc`, without background and unclipped.
void DrawTextBlock(HDC dc, const TextBlock& block, const RECT& area, Alignment alignment);

}  // namespace brontel::ui::win32
