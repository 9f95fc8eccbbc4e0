#include "ui/win32/text_layout.h"

#include <algorithm>

namespace brontel::ui::win32 {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The pixel offset of the end of each unit of `text` from its start (empty for no text).
std::vector<INT> Extents(HDC dc, std::wstring_view text) {
  std::vector<INT> ends(text.size());
  SIZE size{};
  if (!text.empty() && !::GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0,
                                                nullptr, ends.data(), &size)) {
    std::fill(ends.begin(), ends.end(), 0);
  }
  return ends;
}

// What a glyph's ink reaches past its cell: to the left of it, and to the right.
void Overhangs(HDC dc, wchar_t first, wchar_t last, int& left, int& right) {
  left = 0;
  right = 0;
  ABC abc{};
  if (::GetCharABCWidthsW(dc, first, first, &abc) && abc.abcA < 0) left = -abc.abcA;
  if (::GetCharABCWidthsW(dc, last, last, &abc) && abc.abcC < 0) right = -abc.abcC;
}

TextLine MakeLine(HDC dc, std::wstring_view text) {
  TextLine line;
  line.text.assign(text);
  const std::vector<INT> ends = Extents(dc, text);
  line.advances.resize(ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) line.advances[i] = ends[i] - (i ? ends[i - 1] : 0);
  if (!text.empty()) {
    int right = 0;
    Overhangs(dc, text.front(), text.back(), line.lead, right);
    line.width = line.lead + ends.back() + right;
  }
  return line;
}

// Splits one paragraph (no line feed in it) into the lines that fit `width`.
void WrapParagraph(HDC dc, std::wstring_view text, Wrap wrap, int width,
                   std::vector<TextLine>& lines) {
  if (wrap == Wrap::kNone) {
    lines.push_back(MakeLine(dc, text));
    return;
  }
  const std::vector<INT> ends = Extents(dc, text);
  auto extent = [&ends](std::size_t from, std::size_t to) {  // of the units [from, to)
    return to == from ? 0 : ends[to - 1] - (from ? ends[from - 1] : 0);
  };
  std::size_t start = 0;
  do {
    // The most units from `start` that fit.
    std::size_t fit = start;
    while (fit < text.size() && extent(start, fit + 1) <= width) ++fit;
    std::size_t end = fit;
    std::size_t next = fit;
    if (fit < text.size()) {
      // Back to the last blank that ends a word inside the line.
      std::size_t blank = fit;
      while (blank > start && !IsBlank(text[blank])) --blank;
      if (IsBlank(text[blank]) && blank > start) {
        end = blank;
        next = blank;
      } else if (wrap == Wrap::kAnywhere) {
        end = std::max(fit, start + 1);  // at least one unit, or the text never ends
        next = end;
      } else {
        // The word stays whole and reaches past the edge.
        end = start;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        next = end;
      }
    }
    std::size_t last = end;
    while (last > start && IsBlank(text[last - 1])) --last;
    lines.push_back(MakeLine(dc, text.substr(start, last - start)));
    while (next < text.size() && IsBlank(text[next])) ++next;
    start = next;
  } while (start < text.size());
}

}  // namespace

TextBlock SetText(HDC dc, std::wstring_view text, Wrap wrap, int width) {
  TextBlock block;
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  block.line_height = metrics.tmHeight;
  std::size_t start = 0;
  for (;;) {
    std::size_t feed = text.find(L'\n', start);
    std::wstring_view paragraph = text.substr(
        start, feed == std::wstring_view::npos ? std::wstring_view::npos : feed - start);
    if (!paragraph.empty() && paragraph.back() == L'\r') paragraph.remove_suffix(1);
    WrapParagraph(dc, paragraph, wrap, width, block.lines);
    if (feed == std::wstring_view::npos) break;
    start = feed + 1;
  }
  for (const TextLine& line : block.lines) block.width = std::max(block.width, line.width);
  return block;
}

void DrawTextBlock(HDC dc, const TextBlock& block, const RECT& area, Alignment alignment) {
  const UINT old_align = ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const int old_mode = ::SetBkMode(dc, TRANSPARENT);
  int y = area.top;
  for (const TextLine& line : block.lines) {
    const int room = area.right - area.left - line.width;
    int x = area.left;
    if (alignment == Alignment::kCenter) x += room / 2;
    if (alignment == Alignment::kRight) x += room;
    if (!line.text.empty()) {
      ::ExtTextOutW(dc, x + line.lead, y, 0, nullptr, line.text.c_str(),
                    static_cast<UINT>(line.text.size()), line.advances.data());
    }
    y += block.line_height;
  }
  ::SetBkMode(dc, old_mode);
  ::SetTextAlign(dc, old_align);
}

}  // namespace brontel::ui::win32
