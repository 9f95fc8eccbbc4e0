// Peers of the windowless controls: label, image, gauge and the self-painting graphic control.
#include <algorithm>

#include "ui/gauge.h"
#include "ui/graphic_control.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/peer_makers.h"
#include "ui/win32/dib.h"
#include "ui/win32/gdi.h"
#include "ui/win32/gdi_canvas.h"
#include "ui/win32/text_layout.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::win32 {

namespace {

// A transparent label shows whatever its parent drew before it (the backdrop, another label).
class LabelPeer : public WindowlessPeer {
 public:
  explicit LabelPeer(Label& label) : WindowlessPeer(label), label_(label) {}

  void Paint(HDC dc) override {
    RECT r = Area();
    if (!label_.Transparent()) FillSolid(dc, r, ToColorRef(label_.Color()));
    Selected font(dc, Font());
    ::SetTextColor(dc, ToColorRef(label_.Enabled() ? label_.GetFont().color : clGrayText));
    DrawTextBlock(dc, SetCaption(dc, r.right - r.left), r, label_.GetAlignment());
  }

 protected:
  // Fitted from the layout's width each time: a wrapped label keeps it and takes the height its
  // lines need; a single line takes the size of its text.
  RECT ComputeArea() override {
    RECT area = WindowlessPeer::ComputeArea();
    if (!label_.AutoSize()) return area;
    ScreenDc dc;
    Selected font(dc.Get(), Font());
    const TextBlock text = SetCaption(dc.Get(), area.right - area.left);
    if (!label_.WordWrap()) area.right = area.left + text.width;
    area.bottom = area.top + std::max(text.Height(), 1);
    return area;
  }

 private:
  // The caption in the font selected into `dc`, as drawn: a wrapped label breaks its lines at
  // `width`, and a word too long for a line where it must.
  TextBlock SetCaption(HDC dc, int width) const {
    return SetText(dc, Wide(label_.Caption()), label_.WordWrap() ? Wrap::kAnywhere : Wrap::kNone,
                   width);
  }

  Label& label_;
};

// The picture at the top-left corner, scaled to the screen like the layout.
class ImagePeer : public WindowlessPeer {
 public:
  explicit ImagePeer(Image& image) : WindowlessPeer(image), image_(image) {}

  void Paint(HDC dc) override {
    DibView dib;
    if (!ParseBmp(image_.Picture(), dib)) return;
    const RECT& r = Area();
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchDIBits(dc, r.left, r.top, Scale(dib.width), Scale(dib.height), 0, 0, dib.width,
                    dib.height, dib.bits, dib.info, DIB_RGB_COLORS, SRCCOPY);
  }

 private:
  Image& image_;
};

// The bar grows from the left in the fore colour over the back colour inside a black frame;
// the percentage stands in the middle, in the back colour where it lies over the bar.
class GaugePeer : public WindowlessPeer {
 public:
  explicit GaugePeer(Gauge& gauge) : WindowlessPeer(gauge), gauge_(gauge) {}

  void Paint(HDC dc) override {
    const RECT frame = Area();
    const COLORREF fore = ToColorRef(gauge_.ForeColor());
    const COLORREF back = ToColorRef(gauge_.BackColor());
    FillSolid(dc, frame, back);
    HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
    ::FrameRect(dc, &frame, black);
    ::DeleteObject(black);
    RECT inside = frame;
    ::InflateRect(&inside, -1, -1);
    if (inside.right <= inside.left || inside.bottom <= inside.top) return;
    RECT bar = inside;
    bar.right = inside.left + (inside.right - inside.left) * gauge_.Progress() / 100;
    FillSolid(dc, bar, fore);
    RECT rest = inside;
    rest.left = bar.right;

    Selected font(dc, Font());
    ::SetBkMode(dc, TRANSPARENT);
    std::wstring text = Wide(gauge_.PercentText());
    for (const auto& [part, color] : {std::pair{bar, back}, std::pair{rest, fore}}) {
      if (part.right <= part.left) continue;
      const int saved = ::SaveDC(dc);
      ::IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
      ::SetTextColor(dc, color);
      RECT box = inside;
      ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      ::RestoreDC(dc, saved);
    }
  }

 private:
  Gauge& gauge_;
};

// The control paints everything itself, through a canvas in its layout units.
class GraphicPeer : public WindowlessPeer {
 public:
  explicit GraphicPeer(GraphicControl& control) : WindowlessPeer(control), control_(control) {}

  void Paint(HDC dc) override {
    const RECT& r = Area();
    GdiCanvas canvas(dc, r.left, r.top, control_.Width(), control_.Height(), Dpi());
    DispatchFor(control_, [this, &canvas] { control_.Paint(canvas); });
  }

 private:
  GraphicControl& control_;
};

}  // namespace

}  // namespace brontel::ui::win32

namespace brontel::ui {

std::unique_ptr<ControlPeer> MakeLabelPeer(Control& control) {
  return std::make_unique<win32::LabelPeer>(static_cast<Label&>(control));
}

std::unique_ptr<ControlPeer> MakeImagePeer(Control& control) {
  return std::make_unique<win32::ImagePeer>(static_cast<Image&>(control));
}

std::unique_ptr<ControlPeer> MakeGaugePeer(Control& control) {
  return std::make_unique<win32::GaugePeer>(static_cast<Gauge&>(control));
}

std::unique_ptr<ControlPeer> MakeGraphicPeer(Control& control) {
  return std::make_unique<win32::GraphicPeer>(static_cast<GraphicControl&>(control));
}

}  // namespace brontel::ui
