/*
 * Keeps the control tree: each control lists its children by raw pointer and knows its parent,
 * while the owning form, not the parent, destroys it. A backend peer mirrors each control; peers
 * are made top-down once a form has one and dropped bottom-up before a control moves or dies, and
 * setters call Changed so the peer syncs that aspect. Visibility and enabled changes are reported
 * to the host form for focus handling, and layout settings match names without regard to ASCII
 * case.
 */
#include "ui/control.h"

#include <algorithm>

#include "base/strings.h"
#include "ui/application.h"
#include "ui/exceptions.h"
#include "ui/form.h"
#include "ui/layout.h"

namespace brontel::ui {

Control::Control(Form* owner, TColor color) : Component(owner), color_(color) {}

Control::~Control() {
  // Peers of children sit inside this control's peer: they go first, and the children are left
  // without a parent (their owner destroys them).
  DestroyPeers();
  // The children outlive this control; clearing their parent pointer keeps their own destructors
  // from erasing themselves from a freed list.
  for (Control* child : children_) child->parent_ = nullptr;
  // Leaving the parent's list keeps its Children() free of a pointer to a destroyed control.
  if (parent_ != nullptr) std::erase(parent_->children_, this);
}

void Control::SetParent(Control* parent) {
  // Moving to the current parent does nothing, so the peers are not rebuilt.
  if (parent == parent_) return;
  if (parent != nullptr && !parent->AcceptsControls()) {
    throw EInvalidOperation("Control '" + parent->Name() + "' cannot hold other controls");
  }
  // The peers go before the move, since they sit inside the old parent's peer; they come back
  // under the new parent only when it already has a peer.
  DestroyPeers();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    // A client-aligned control takes the new parent's client area by direct assignment, so neither
    // BoundsChanged nor a kBounds sync runs here.
    if (align_ == Align::kClient) {
      left_ = 0;
      top_ = 0;
      width_ = parent_->ClientWidth();
      height_ = parent_->ClientHeight();
    }
    if (parent_->peer_ != nullptr) CreatePeers();
  }
}

std::vector<Control*> Control::ChildrenInTabOrder() const {
  std::vector<Control*> order = children_;
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    // A negative tab order maps to 2^30 and sorts after every explicit one; the stable sort keeps
    // equal orders in creation order. Orders 2, -1, 0 give 0, 2, -1.
    int ta = a->TabOrder() < 0 ? 1 << 30 : a->TabOrder();
    int tb = b->TabOrder() < 0 ? 1 << 30 : b->TabOrder();
    return ta < tb;
  });
  return order;
}

void Control::CreatePeers() {
  if (peer_ != nullptr) return;
  Application* app = App();
  if (app == nullptr) return;
  // A form may make its peer alone; any other control needs a parent that already has one.
  if (Kind() != ControlKind::kForm && (parent_ == nullptr || parent_->peer_ == nullptr)) return;
  peer_ = app->GetBackend().CreatePeer(*this);
  for (Control* child : children_) child->CreatePeers();
  // The tab order is synced once, after every child's peer exists.
  if (!children_.empty()) peer_->Sync(Aspect::kTabOrder);
}

void Control::DestroyPeers() {
  // The children's peers go before this one, since they sit inside it.
  for (Control* child : children_) child->DestroyPeers();
  peer_.reset();
}

void Control::Changed(Aspect aspect) {
  if (peer_ != nullptr) peer_->Sync(aspect);
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Unchanged bounds skip both BoundsChanged and the peer sync.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
  Changed(Aspect::kBounds);
}

void Control::SetAccessibleName(std::string name) {
  if (name == accessible_name_) return;
  accessible_name_ = std::move(name);
  Changed(Aspect::kText);
}

void Control::SetLabelledBy(const Control* label) {
  labelled_by_ = label;
  Changed(Aspect::kText);  // the name comes from the label now
}

// No equality check and no Changed, so BoundsChanged runs even for reported bounds that match.
void Control::TakeBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
}

void Control::Realign() {
  for (Control* child : children_) {
    if (child->align_ == Align::kClient) child->SetBounds(0, 0, ClientWidth(), ClientHeight());
  }
}

void Control::SetAlign(Align align) {
  align_ = align;
  // A control without a parent keeps its bounds until SetParent sizes it.
  if (align_ == Align::kClient && parent_ != nullptr) {
    SetBounds(0, 0, parent_->ClientWidth(), parent_->ClientHeight());
  }
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Whether the focus was inside is read before the flag changes, so the form learns what held it
  // before.
  const bool held_focus = ContainsFocus();
  visible_ = visible;
  Changed(Aspect::kVisible);
  FocusAbilityChanged(held_focus);
}

bool Control::Showing() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
    // The walk stops at the first form; a control under no form is never showing.
    if (c->Kind() == ControlKind::kForm) return true;
  }
  return false;
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  const bool held_focus = ContainsFocus();
  enabled_ = enabled;
  Changed(Aspect::kEnabled);
  FocusAbilityChanged(held_focus);
}

Form* Control::HostForm() const {
  // A control without a peer has no window to hold focus, so it has no host form.
  if (Kind() == ControlKind::kForm || peer_ == nullptr) return nullptr;
  for (Control* c = parent_; c != nullptr; c = c->parent_) {
    if (c->Kind() == ControlKind::kForm) return static_cast<Form*>(c);
  }
  return nullptr;
}

bool Control::ContainsFocus() const {
  Form* form = HostForm();
  if (form == nullptr) return false;
  for (const Control* c = form->FocusedControl(); c != nullptr; c = c->parent_) {
    if (c == this) return true;
  }
  return false;
}

void Control::FocusAbilityChanged(bool held_focus) {
  if (Form* form = HostForm()) form->KeepFocus(held_focus);
}

void Control::SetTabOrder(int tab_order) {
  tab_order_ = tab_order;
  // Only the parent's tab order is synced, and only when the parent has a peer.
  if (parent_ != nullptr && parent_->peer_ != nullptr) parent_->Changed(Aspect::kTabOrder);
}

Font Control::GetFont() const {
  if (font_.has_value()) return *font_;
  if (parent_ != nullptr) return parent_->GetFont();
  // With no font anywhere up the chain, a default Font.
  return Font{};
}

namespace {
// Children that take their parent's font see a change of it too.
void FontChangedBelow(Control& control, void (*notify)(Control&)) {
  for (Control* child : control.Children()) {
    if (child->ParentFont()) {
      // Descent stops at a child with its own font, since its subtree does not take the change.
      notify(*child);
      FontChangedBelow(*child, notify);
    }
  }
}
}  // namespace

void Control::SetFont(const Font& font) {
  font_ = font;
  Changed(Aspect::kFont);
  FontChangedBelow(*this, [](Control& c) {
    if (c.GetPeer() != nullptr) c.GetPeer()->Sync(Aspect::kFont);
  });
}

void Control::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed(Aspect::kColor);
}

void Control::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (peer_ != nullptr) peer_->SetFocus();
}

bool Control::Focused() const { return peer_ != nullptr && peer_->HasFocus(); }

namespace {
bool Is(const std::string& name, const char* expected) {
  return EqualsIgnoreCaseAscii(name, expected);
}
}  // namespace

bool Control::ApplySetting(const std::string& name, const LayoutValue& value,
                           const HandlerTable& handlers) {
  if (Is(name, "Left")) {
    SetLeft(value.Int());
  } else if (Is(name, "Top")) {
    SetTop(value.Int());
  } else if (Is(name, "Width")) {
    SetWidth(value.Int());
  } else if (Is(name, "Height")) {
    SetHeight(value.Int());
  } else if (Is(name, "Bounds")) {
    // Two numbers keep the current width and height: "10, 20" on a 100x50 control gives 10, 20,
    // 100, 50; three numbers are refused.
    std::vector<int> v = value.Ints(2, 4);
    if (v.size() == 3) throw ELayoutError("Bounds takes left, top and optionally width, height");
    if (v.size() == 2) v.insert(v.end(), {width_, height_});
    SetBounds(v[0], v[1], v[2], v[3]);
  } else if (Is(name, "Visible")) {
    SetVisible(value.Bool());
  } else if (Is(name, "Enabled")) {
    SetEnabled(value.Bool());
  } else if (Is(name, "TabOrder")) {
    SetTabOrder(value.Int());
  } else if (Is(name, "Align")) {
    const std::string& word = value.Word();
    if (Is(word, "Client")) {
      SetAlign(Align::kClient);
    } else if (Is(word, "None")) {
      SetAlign(Align::kNone);
    } else {
      throw ELayoutError("unknown alignment '" + word + "'");
    }
  } else if (Is(name, "Color")) {
    SetColor(value.Color());
  } else if (Is(name, "Decorative")) {
    SetDecorative(value.Bool());
  } else if (Is(name, "AccessibleName")) {
    SetAccessibleName(value.Text());
  } else if (Is(name, "Font.Name")) {
    // Each Font setting starts from GetFont, so a control that used its parent's font gets a copy
    // with one field changed and stops following the parent.
    Font f = GetFont();
    f.name = value.Text();
    SetFont(f);
  } else if (Is(name, "Font.Height")) {
    Font f = GetFont();
    f.height = value.Int();
    SetFont(f);
  } else if (Is(name, "Font.Color")) {
    Font f = GetFont();
    f.color = value.Color();
    SetFont(f);
  } else if (Is(name, "Font.Style")) {
    Font f = GetFont();
    // The style is replaced, not merged: the list sets bold and italic from scratch, and Regular
    // alone clears both.
    f.bold = false;
    f.italic = false;
    for (const std::string& word : value.List()) {
      if (Is(word, "Bold")) {
        f.bold = true;
      } else if (Is(word, "Italic")) {
        f.italic = true;
      } else if (!Is(word, "Regular")) {
        throw ELayoutError("unknown font style '" + word + "'");
      }
    }
    SetFont(f);
  } else {
    // An unknown name goes to Component, which answers false.
    return Component::ApplySetting(name, value, handlers);
  }
  return true;
}

}  // namespace brontel::ui
