// GDI helpers: colours, fonts and text for the peers.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "ui/color.h"
#include "ui/font.h"

namespace brontel::ui::win32 {

// A plain colour as is (both keep red in the low byte); a system colour from the system.
COLORREF ToColorRef(TColor color);

// A new font for a layout font at `dpi`: its name as given (the system maps the old names to
// their successors) with the family the face belongs to (the mapper's choice where the face is
// missing), its height scaled. The caller deletes it.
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

// Owns a GDI object (font, brush, bitmap) and deletes it when it goes or takes another.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }

  Handle Get() const { return handle_; }
  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr) ::DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using OwnedFont = GdiObject<HFONT>;

// The screen's device context for a scope, for measuring text.
class ScreenDc {
 public:
  ScreenDc() : dc_(::GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ::ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;

  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Fills `rect` with `color`.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);

}  // namespace brontel::ui::win32
