/*
 * Keeps the hive in one sorted map from lowered key path to that key's lowered value names. Every
 * path passes through KeyId before it is stored or looked up, so letter case and "\" at either end
 * never matter. MemoryRegistryEditor writes through the same view.
 */
#include "platform/memory_registry_view.h"

#include "base/strings.h"

namespace brontel::platform {

namespace {

// The lookup form of a key path: small letters, no "\" at either end.
std::string KeyId(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return LowerAscii(key);
}

}  // namespace

void MemoryRegistryView::AddKey(std::string_view key) {
  const std::string id = KeyId(key);
  if (id.empty()) return;
  // Each "\" ends a parent key, so "a\b\c" adds "a", "a\b" and "a\b\c"; try_emplace keeps the
  // values of keys already present.
  for (std::size_t at = id.find('\\'); at != std::string::npos; at = id.find('\\', at + 1)) {
    keys_.try_emplace(id.substr(0, at));
  }
  keys_.try_emplace(id);
}

void MemoryRegistryView::SetValue(std::string_view key, std::string_view name,
                                  RegistryValue value) {
  AddKey(key);
  // AddKey stores nothing for the root, so for the empty path this subscript creates the "" entry
  // that holds the root's values.
  keys_[KeyId(key)][LowerAscii(name)] = std::move(value);
}

void MemoryRegistryView::RemoveKey(std::string_view key) {
  const std::string id = KeyId(key);
  if (id.empty()) return;
  const std::string below = id + "\\";
  keys_.erase(id);
  // Keys below sort right after their parent's "\" prefix.
  auto first = keys_.lower_bound(below);
  auto last = first;
  while (last != keys_.end() && last->first.starts_with(below)) ++last;
  keys_.erase(first, last);
}

bool MemoryRegistryView::KeyExists(const std::string& key) const {
  const std::string id = KeyId(key);
  return id.empty() || keys_.contains(id);
}

std::optional<RegistryValue> MemoryRegistryView::Value(const std::string& key,
                                                       const std::string& name) const {
  const auto found_key = keys_.find(KeyId(key));
  if (found_key == keys_.end()) return std::nullopt;
  const auto found_value = found_key->second.find(LowerAscii(name));
  if (found_value == found_key->second.end()) return std::nullopt;
  return found_value->second;
}

void MemoryRegistryView::ForEachValue(
    const std::function<void(const std::string& key, const std::string& name,
                             const RegistryValue& value)>& visit) const {
  for (const auto& [key, values] : keys_) {
    for (const auto& [name, value] : values) visit(key, name, value);
  }
}

void MemoryRegistryEditor::SetDword(const std::string& key, const std::string& name,
                                    std::uint32_t value) {
  std::string data(4, '\0');
  // Low byte first: 0x12345678 is stored as the bytes 78 56 34 12.
  for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  view_->SetValue(key, name, {RegistryType::kDword, data});
}

}  // namespace brontel::platform
