// A canvas over a GDI device context for a windowless control, in the control's layout units.
#pragma once

#include <windows.h>

#include "ui/canvas.h"

namespace brontel::ui::win32 {

class GdiCanvas : public Canvas {
 public:
  // Draws on `dc` for a control `width` × `height` layout units large whose top-left corner
  // is at device pixel (`left`, `top`) of `dc`, at `dpi`. Fills are clipped to the control.
  // Each edge is scaled on its own, so that rectangles that meet in layout units meet on the
  // screen too, with neither gap nor overlap.
  GdiCanvas(HDC dc, int left, int top, int width, int height, int dpi)
      : dc_(dc), left_(left), top_(top), bounds_{0, 0, width, height}, dpi_(dpi) {}

  void FillRect(const Rect& rect) override;

 private:
  HDC dc_;
  int left_;
  int top_;
  Rect bounds_;
  int dpi_;
};

}  // namespace brontel::ui::win32
