/*
 * Offers one line per drive, spelled as a small letter and a colon, and tracks the chosen drive.
 * UserSelected records the user's pick and raises OnClick, then calls SetDrive. SetDrive raises
 * OnChange only when the drive differs without regard to case, and never while the form is
 * loading.
 */
#include "ui/drive_combo_box.h"

#include "base/strings.h"
#include "platform/env.h"
#include "platform/file_system.h"
#include "ui/application.h"
#include "ui/handler_table.h"
#include "ui/layout.h"
#include "ui/settings.h"

namespace brontel::ui {

namespace {
char Small(char letter) { return LowerAscii(std::string_view(&letter, 1))[0]; }
}  // namespace

DriveComboBox::DriveComboBox(Form* owner) : Control(owner, clWindow) {
  platform::FileSystem* fs = &Env().Files();
  for (char letter : fs->Drives()) items_.push_back(std::string(1, Small(letter)) + ":");
  std::string current = fs->CurrentDirectory();
  // A current folder such as "d:\work" gives the drive 'd'; otherwise the first listed drive is
  // used.
  if (current.size() >= 2 && current[1] == ':') {
    drive_ = current.front();
  } else if (!items_.empty()) {
    drive_ = items_.front().front();
  }
  item_index_ = IndexOf(drive_);
}

int DriveComboBox::IndexOf(char letter) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // The lines hold small letters, so the letter is lowered before comparing; letter 0 matches
    // nothing, and a drive not listed gives -1 (no line selected).
    if (letter != 0 && items_[i].front() == Small(letter)) return static_cast<int>(i);
  }
  return -1;
}

void DriveComboBox::SetDrive(char letter) {
  // 'D' after 'd' changes nothing and raises no event.
  if (Small(letter) == Small(drive_)) return;
  drive_ = letter;
  item_index_ = IndexOf(letter);
  Changed(Aspect::kContent);
  if (!Loading()) Notify(OnChange);
}

void DriveComboBox::UserSelected(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  item_index_ = index;
  Notify(OnClick);
  // The handler may have moved the box elsewhere; the choice is what the user made.
  SetDrive(items_[static_cast<std::size_t>(index)].front());
}

bool DriveComboBox::ApplySetting(const std::string& name, const LayoutValue& value,
                                 const HandlerTable& handlers) {
  if (Is(name, "OnClick")) {
    OnClick = handlers.Get<NotifyEvent>(value.Word());
  } else if (Is(name, "OnChange")) {
    OnChange = handlers.Get<NotifyEvent>(value.Word());
  } else {
    return Control::ApplySetting(name, value, handlers);
  }
  return true;
}

}  // namespace brontel::ui
