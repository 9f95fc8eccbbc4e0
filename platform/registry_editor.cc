/*
 * Gives each registry root the name used in messages and supplies an editor for hosts with no
 * registry to write. Its View() shows the default view for the current user and an empty in-memory
 * view for the machine, while every change throws ERegistryException.
 */
#include "platform/registry_editor.h"

#include "base/exception.h"
#include "platform/memory_registry_view.h"

namespace brontel::platform {

const char* RegistryRootName(RegistryRoot root) {
  // Any root other than kCurrentUser is named HKEY_LOCAL_MACHINE.
  return root == RegistryRoot::kCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

namespace {

class UnwritableRegistry : public RegistryEditor {
 public:
  explicit UnwritableRegistry(RegistryRoot root) : root_(root) {}

  bool Writable() const override { return false; }
  std::shared_ptr<RegistryView> View() override {
    if (root_ == RegistryRoot::kCurrentUser) return RegistryView::Default();
    // A new view is made on every call for the machine root.
    return std::make_shared<MemoryRegistryView>();
  }
  void CreateKey(const std::string& key) override { Refuse(key); }
  void SetString(const std::string& key, const std::string&, const std::string&) override {
    Refuse(key);
  }
  void SetDword(const std::string& key, const std::string&, std::uint32_t) override { Refuse(key); }
  void DeleteKey(const std::string& key) override { Refuse(key); }

 private:
  // Every setter and DeleteKey end here, so the message names the full path, for example "Cannot
  // write HKEY_LOCAL_MACHINE\Software\X".
  [[noreturn]] void Refuse(const std::string& key) const {
    throw ERegistryException(std::string("Cannot write ") + RegistryRootName(root_) + "\\" + key +
                             ": this system has no registry to write to");
  }

  RegistryRoot root_;
};

}  // namespace

std::shared_ptr<RegistryEditor> NewUnwritableRegistry(RegistryRoot root) {
  return std::make_shared<UnwritableRegistry>(root);
}

}  // namespace brontel::platform
