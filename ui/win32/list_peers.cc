// Peers of the folder list and the drive box: the system's list and drop-down list, drawn by
// the peers (indented lines with the shipped folder pictures, drives with a drawn drive).
#include <windows.h>

#include <algorithm>

#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/exceptions.h"
#include "ui/peer_makers.h"
#include "ui/win32/accessible.h"
#include "ui/win32/dib.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui::win32 {

namespace {

// The window starts at zero size and is placed later; failure raises EOutOfResources instead of
// returning null.
HWND MakeChild(const wchar_t* system_class, DWORD style, const Control& control) {
  HWND window = ::CreateWindowExW(WS_EX_CLIENTEDGE, system_class, L"",
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | style, 0,
                                  0, 0, 0, ParentWindow(control), nullptr, Instance(), nullptr);
  if (window == nullptr) throw EOutOfResources("Error creating window");
  return window;
}

// A drive in `box`: a flat case with a light.
void DrawDrive(HDC dc, const RECT& box) {
  const int size = std::min(box.right - box.left, box.bottom - box.top);
  // Below 6 pixels there is no room for the case and the light, so nothing is drawn.
  if (size < 6) return;
  const int x = box.left;
  // The square is centred vertically: a box 20 by 16 gives size 16, a case from y+5 to y+13, and a
  // light from x+11 to x+14 at y+8 to y+10.
  const int y = box.top + (box.bottom - box.top - size) / 2;
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
  HBRUSH body = ::CreateSolidBrush(RGB(192, 192, 192));
  {
    // Both selections are undone at the end of this scope, before the pen and brush are deleted
    // below.
    Selected select_pen(dc, pen);
    Selected select_brush(dc, body);
    ::Rectangle(dc, x, y + size / 3, x + size, y + size - size / 5);
  }
  FillSolid(dc, RECT{x + size - size / 3, y + size / 2, x + size - size / 6, y + size / 2 + 2},
            RGB(0, 160, 0));
  ::DeleteObject(body);
  ::DeleteObject(pen);
}

void DrawItemText(HDC dc, const DRAWITEMSTRUCT& item, const std::wstring& text, int indent,
                  bool folder, bool open) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  RECT r = item.rcItem;
  // The whole line is cleared to the window colour, and only the label gets the selection colour,
  // so the picture is never highlighted.
  FillSolid(dc, r, ::GetSysColor(COLOR_WINDOW));
  const int line = r.bottom - r.top;
  // The picture is a square one line high, 1 pixel in from each edge and moved right by indent.
  RECT picture{r.left + indent + 1, r.top + 1, r.left + indent + line - 1, r.bottom - 1};
  if (folder) {
    DrawOnBackground(dc, picture, DirectoryListBox::FolderPicture(open),
                     ::GetSysColor(COLOR_WINDOW));
  } else {
    DrawDrive(dc, picture);
  }
  RECT label{picture.right + 3, r.top, r.right, r.bottom};
  SIZE extent{0, 0};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // The highlight covers only the text's width plus a small margin, cut off at the line's right
  // edge.
  RECT mark{label.left - 1, r.top, std::min<LONG>(r.right, label.left + extent.cx + 2), r.bottom};
  FillSolid(dc, mark, back);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, fore);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The focus rectangle follows the highlight, not the whole line.
  if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &mark);
}

// Enter that no button of the form takes opens the chosen line.
class DirectoryListPeer : public WindowedPeer {
 public:
  explicit DirectoryListPeer(DirectoryListBox& list) : WindowedPeer(list), list_(list) {
    Attach(MakeChild(
        L"LISTBOX", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, list));
  }

  void OnCommand(WORD code) override {
    // LB_GETCURSEL gives -1 when no line is chosen; a double click then does nothing, while a
    // selection change passes -1 on.
    const int row = static_cast<int>(::SendMessageW(Window(), LB_GETCURSEL, 0, 0));
    if (code == LBN_SELCHANGE) {
      DispatchFor(list_, [this, row] { list_.SetItemIndex(row); });
    } else if (code == LBN_DBLCLK && row >= 0) {
      DispatchFor(list_, [this, row] { list_.OpenItem(row); });
    }
  }

  void DialogKeyUnused(WPARAM key) override {
    // Reached through the form's DialogKey when nothing there took Enter.
    if (key == VK_RETURN) list_.OpenItem(list_.ItemIndex());
  }

  void OnDrawItem(const DRAWITEMSTRUCT& item) override {
    // Empty lists (itemID -1) and rows beyond the list's items draw nothing.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= list_.Items().size()) return;
    const DirectoryListBox::Item& line = list_.Items()[item.itemID];
    Selected font(item.hDC, Font());
    // Each deeper level moves the picture and text further right by Scale(10).
    DrawItemText(item.hDC, item, Wide(line.text), line.level * Scale(10), true, line.open);
  }

 protected:
  // Redraw is off while the list is refilled, so it is not painted once per added line; the
  // invalidation at the end paints it once.
  void SyncContent() override {
    HWND window = Window();
    ::SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(window, LB_RESETCONTENT, 0, 0);
    for (const DirectoryListBox::Item& item : list_.Items()) {
      ::SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item.text).c_str()));
    }
    ::SendMessageW(window, LB_SETITEMHEIGHT, 0, std::max(1, Scale(list_.ItemHeight())));
    ::SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex()), 0);
    ::SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(window, nullptr, TRUE);
  }
  // The line height goes through Scale, so it is set again together with the font.
  void SyncFont() override {
    WindowedPeer::SyncFont();
    ::SendMessageW(Window(), LB_SETITEMHEIGHT, 0, std::max(1, Scale(list_.ItemHeight())));
  }

 private:
  DirectoryListBox& list_;
};

// A drop-down list of the drives. The window's height holds the open list as well; the closed
// box has the layout's height.
class DriveComboPeer : public WindowedPeer {
 public:
  explicit DriveComboPeer(DriveComboBox& box) : WindowedPeer(box), box_(box) {
    Attach(::CreateWindowExW(0, L"COMBOBOX", L"",
                             WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL |
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             0, 0, 0, 0, ParentWindow(box), nullptr, Instance(), nullptr));
    if (Window() == nullptr) throw EOutOfResources("Error creating window");
    // Its drive as its value: the system's object of a list it does not draw itself has none.
    AnswerForSystemControl(Window(), box);
  }

  void OnCommand(WORD code) override {
    // CBN_SELENDOK comes only when a choice is confirmed, so browsing the open list does not
    // change the drive.
    if (code != CBN_SELENDOK) return;
    const int index = static_cast<int>(::SendMessageW(Window(), CB_GETCURSEL, 0, 0));
    // -1 means no item is chosen, and nothing is dispatched.
    if (index < 0) return;
    DispatchFor(box_, [this, index] { box_.UserSelected(index); });
    // Whatever the handlers did, the box shows the drive it holds now.
    SyncContent();
  }

  bool WantsKey(WPARAM) const override {
    // While the list is open, keys such as Enter and Escape belong to it and not to the form.
    return ::SendMessageW(Window(), CB_GETDROPPEDSTATE, 0, 0) != 0;
  }

  void OnDrawItem(const DRAWITEMSTRUCT& item) override {
    // A request with no valid item, such as a closed box with nothing selected, paints the field
    // blank.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= box_.Items().size()) {
      FillSolid(item.hDC, item.rcItem, ::GetSysColor(COLOR_WINDOW));
      return;
    }
    Selected font(item.hDC, Font());
    DrawItemText(item.hDC, item, Wide(box_.Items()[item.itemID]), 0, false, false);
  }

 protected:
  void SyncContent() override {
    HWND window = Window();
    // The strings are refilled only when the number of drives differs; the selection is set every
    // time.
    if (::SendMessageW(window, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(box_.Items().size())) {
      ::SendMessageW(window, CB_RESETCONTENT, 0, 0);
      for (const std::string& item : box_.Items()) {
        ::SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
      }
    }
    ::SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(box_.ItemIndex()), 0);
  }

  void SyncBounds() override {
    const int dpi = Dpi();
    // At 120 dpi, a box 21 units high gives a field of 15 and a window 21 + 8 * 16 + 2 = 151
    // pixels tall, room for eight list lines.
    const int height = ToDevice(box_.Height(), dpi);
    // The closed box: the item plus the box's own edges.
    const int field = std::max(1, height - 6);
    ::SendMessageW(Window(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    ::SendMessageW(Window(), CB_SETITEMHEIGHT, 0, std::max(1, ToDevice(16, dpi)));
    ::SetWindowPos(Window(), nullptr, ToDevice(box_.Left(), dpi), ToDevice(box_.Top(), dpi),
                   ToDevice(box_.Width(), dpi), height + 8 * ToDevice(16, dpi) + 2,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void SyncFont() override {
    WindowedPeer::SyncFont();
    // The item heights and window size are set again after each font change.
    SyncBounds();
  }

 private:
  DriveComboBox& box_;
};

}  // namespace

}  // namespace brontel::ui::win32

namespace brontel::ui {

std::unique_ptr<ControlPeer> MakeDirectoryListPeer(Control& control) {
  return std::make_unique<win32::DirectoryListPeer>(static_cast<DirectoryListBox&>(control));
}

std::unique_ptr<ControlPeer> MakeDriveComboPeer(Control& control) {
  return std::make_unique<win32::DriveComboPeer>(static_cast<DriveComboBox&>(control));
}

}  // namespace brontel::ui
