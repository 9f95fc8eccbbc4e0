// GDI helpers: colours, fonts and text for the peers.
#pragma once

#include <windows.h>

#include <string>

#include "ui/color.h"
#include "ui/font.h"

namespace brontel::ui::win32 {

// A plain colour as is (both keep red in the low byte); a system colour from the system.
COLORREF ToColorRef(TColor color);

// A new font for a layout font at `dpi`: its name as given (the system maps the old names to
// their successors), its height scaled. The caller deletes it.
HFONT MakeFont(const Font& font, int dpi);

// UTF-8 to UTF-16 and back, for the wide API.
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// Selects an object into a DC for a scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object)
      : dc_(dc), old_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
  ~Selected() {
    if (old_ != nullptr) ::SelectObject(dc_, old_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Fills `rect` with `color`.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);

}  // namespace brontel::ui::win32
