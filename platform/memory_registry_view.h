// A hive held in memory: what a parsed user.reg becomes, the built-in hive, and the fixture
// that tests hand to code reading the registry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry.h"
#include "platform/registry_editor.h"

namespace brontel::platform {

class MemoryRegistryView : public RegistryView {
 public:
  // Adds `key` and every key above it; keeps what is already there. Leading and trailing "\"
  // are ignored.
  void AddKey(std::string_view key);
  // Adds `key` as AddKey does and sets its value `name` ("" is the default value), replacing a
  // value of that name in any letter case.
  void SetValue(std::string_view key, std::string_view name, RegistryValue value);

  // Removes `key`, its values and every key below it; the root and a missing key stay.
  void RemoveKey(std::string_view key);

  // The empty path is the hive's root, which always exists.
  bool KeyExists(const std::string& key) const override;
  std::optional<RegistryValue> Value(const std::string& key,
                                     const std::string& name) const override;

  // Calls `visit` with every value, by key path and value name in their stored (small-letter)
  // forms, keys in sorted order.
  void ForEachValue(const std::function<void(const std::string& key, const std::string& name,
                                             const RegistryValue& value)>& visit) const;

 private:
  // Keys and value names are stored by their small-letter forms.
  std::map<std::string, std::map<std::string, RegistryValue>, std::less<>> keys_;
};

// Changes made to a MemoryRegistryView (`view`, shared): never fails.
class MemoryRegistryEditor : public RegistryEditor {
 public:
  explicit MemoryRegistryEditor(std::shared_ptr<MemoryRegistryView> view)
      : view_(std::move(view)) {}

  std::shared_ptr<RegistryView> View() override { return view_; }
  void CreateKey(const std::string& key) override { view_->AddKey(key); }
  void SetString(const std::string& key, const std::string& name,
                 const std::string& text) override {
    view_->SetValue(key, name, {RegistryType::kString, text});
  }
  void SetDword(const std::string& key, const std::string& name, std::uint32_t value) override;
  void DeleteKey(const std::string& key) override { view_->RemoveKey(key); }

 private:
  std::shared_ptr<MemoryRegistryView> view_;
};

}  // namespace brontel::platform
