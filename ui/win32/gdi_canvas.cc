/*
 * Fills a layout rectangle by clipping it to the control, scaling each edge on its own and moving
 * it to the control's device corner.
 */
#include "ui/win32/gdi_canvas.h"

#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"

namespace brontel::ui::win32 {

void GdiCanvas::FillRect(const Rect& rect) {
  Rect r = rect.Intersect(bounds_);
  if (r.Empty()) return;
  RECT device{left_ + ToDevice(r.left, dpi_), top_ + ToDevice(r.top, dpi_),
              left_ + ToDevice(r.right, dpi_), top_ + ToDevice(r.bottom, dpi_)};
  if (device.right <= device.left || device.bottom <= device.top) return;
  FillSolid(dc_, device, ToColorRef(BrushColor()));
}

}  // namespace brontel::ui::win32
