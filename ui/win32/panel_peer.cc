// Panel: its colour, the bevels (outer, then inner, each BevelWidth pixels wide) and a caption
// in the middle.
#include <algorithm>
#include <utility>

#include "ui/panel.h"
#include "ui/peer_makers.h"
#include "ui/win32/container_peer.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_loop.h"

namespace brontel::ui::win32 {

namespace {

constexpr wchar_t kPanelClass[] = L"BrontelPanel";

// The three Sync hooks only mark the whole client area for repainting, without erasing it, so any
// change of caption, content or colour appears when PaintBackground redraws the fill, bevels and
// caption from the panel.
class PanelPeer : public ContainerPeer {
 public:
  explicit PanelPeer(Panel& panel) : ContainerPeer(panel), panel_(panel) {
    RegisterOwnClass(kPanelClass, &ContainerPeer::WindowProc, false);
    Create(kPanelClass, 0, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, ParentWindow(panel));
  }

  // A panel is no place for the keyboard; the form holds the focus while a panel has it.
  bool HasFocus() const override { return false; }

 protected:
  void SyncText() override { ::InvalidateRect(Window(), nullptr, FALSE); }
  void SyncContent() override { ::InvalidateRect(Window(), nullptr, FALSE); }
  void SyncColor() override { ::InvalidateRect(Window(), nullptr, FALSE); }

  void PaintBackground(HDC dc, const RECT& client) override {
    FillSolid(dc, client, ToColorRef(panel_.Color()));
    RECT r = client;
    // Each bevel is at least one pixel wide, even when its width is 0.
    const int width = std::max(1, Scale(panel_.BevelWidth()));
    // The outer bevel is drawn first, and the inner one starts inside the rectangle the outer one
    // left.
    for (Bevel bevel : {panel_.BevelOuter(), panel_.BevelInner()}) {
      if (bevel == Bevel::kNone) continue;
      COLORREF light = ToColorRef(clBtnHighlight);
      COLORREF dark = ToColorRef(clBtnShadow);
      if (bevel == Bevel::kLowered) std::swap(light, dark);
      // Each pass draws a one-pixel frame and then shrinks r by one on every side. A width of 2 on
      // a 100 by 50 client draws frames at 100x50 and 98x48, which leaves 96x46 for the inner
      // bevel. Drawing stops once the rectangle is down to one pixel.
      for (int i = 0; i < width && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
        FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
        FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
        FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
        FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
        ::InflateRect(&r, -1, -1);
      }
    }
    if (!panel_.Caption().empty()) {
      // The caption is centred on the whole client area, not inside the bevels.
      Selected font(dc, Font());
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, ToColorRef(panel_.GetFont().color));
      std::wstring text = Wide(panel_.Caption());
      RECT box = client;
      ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }

 private:
  Panel& panel_;
};

}  // namespace

}  // namespace brontel::ui::win32

namespace brontel::ui {

// `control` must be a Panel, because the cast is not checked.
std::unique_ptr<ControlPeer> MakePanelPeer(Control& control) {
  return std::make_unique<win32::PanelPeer>(static_cast<Panel&>(control));
}

}  // namespace brontel::ui
