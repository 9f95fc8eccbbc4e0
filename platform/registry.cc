/*
 * Implements the Registry accessor over a RegistryView. OpenKey resolves an absolute path, or one
 * relative to the open key, and keeps it only when the view has that key. ReadString reads string
 * values from the open key.
 */
#include "platform/registry.h"

#include "base/exception.h"
#include "base/strings.h"

namespace brontel::platform {

namespace {

std::string WithoutOuterBackslashes(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return std::string(key);
}

}  // namespace

Registry::Registry(std::shared_ptr<RegistryView> view)
    : view_(view ? std::move(view) : RegistryView::Default()) {}

bool Registry::OpenKey(const std::string& key) {
  const bool absolute = !key.empty() && key.front() == '\\';
  std::string path = WithoutOuterBackslashes(key);
  if (!absolute && open_ && !current_.empty()) {
    // Example: "Colors" with "Control Panel" open gives "Control Panel\Colors".
    path = path.empty() ? current_ : current_ + "\\" + path;
  }
  // A failed open leaves the previously open key in place.
  if (!view_->KeyExists(path)) return false;
  open_ = true;
  current_ = std::move(path);
  return true;
}

void Registry::CloseKey() {
  open_ = false;
  current_.clear();
}

std::string Registry::ReadString(const std::string& name) const {
  if (!open_) return {};
  const std::optional<RegistryValue> value = view_->Value(current_, name);
  if (!value || value->data.empty()) return {};
  if (value->type != RegistryType::kString && value->type != RegistryType::kExpandString) {
    throw ERegistryException(FormatS("Invalid data type for '%s'", name));
  }
  // The text is cut at the first NUL.
  return value->data.substr(0, value->data.find('\0'));
}

}  // namespace brontel::platform
