// Resources of Windows modules: the executable's own and libraries mapped by name as data,
// found with the system's resource calls and read in place from the mapped image.
#include <windows.h>

#include "platform/resources.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform {

namespace {

// Types and names are looked up as strings; the system compares them without regard to case
// (the resource compiler stores them in capitals and the lookup capitalises what it is given).
class Win32Module : public ResourceModule {
 public:
  // `library` is freed with the module; null for the executable's own module, which stays.
  Win32Module(HMODULE module, HMODULE library) : module_(module), library_(library) {}
  ~Win32Module() override {
    if (library_ != nullptr) ::FreeLibrary(library_);
  }
  Win32Module(const Win32Module&) = delete;
  Win32Module& operator=(const Win32Module&) = delete;

  std::span<const unsigned char> Find(const std::string& type, const std::string& name,
                                      bool& found) const override {
    found = false;
    // An empty text or one starting with "#" would name a numbered resource; ours have names.
    if (type.empty() || name.empty() || type.front() == '#' || name.front() == '#') return {};
    const std::wstring wide_type = Utf8ToWide(type);
    const std::wstring wide_name = Utf8ToWide(name);
    HRSRC info = ::FindResourceW(module_, wide_name.c_str(), wide_type.c_str());
    if (info == nullptr) return {};
    HGLOBAL loaded = ::LoadResource(module_, info);
    if (loaded == nullptr) return {};
    const DWORD size = ::SizeofResource(module_, info);
    const void* bytes = ::LockResource(loaded);
    if (bytes == nullptr && size != 0) return {};
    found = true;
    return {static_cast<const unsigned char*>(bytes), size};
  }

 private:
  HMODULE module_;
  HMODULE library_;
};

}  // namespace

std::shared_ptr<ResourceModule> OwnModule() {
  static const auto own = std::make_shared<Win32Module>(::GetModuleHandleW(nullptr), nullptr);
  return own;
}

std::shared_ptr<ResourceModule> LoadModule(const std::string& file_name) {
  if (file_name.empty()) return nullptr;
  const std::wstring wide = Utf8ToWide(file_name);
  // No error box for a missing medium or a broken file: the caller is told by a null module.
  DWORD old_mode = 0;
  const bool quiet =
      ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_mode) != 0;
  // Mapped for its resources only: none of its code runs, not even its start routine, so a
  // library planted under the name cannot act with the program's rights.
  HMODULE library = ::LoadLibraryExW(wide.c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (quiet) ::SetThreadErrorMode(old_mode, nullptr);
  if (library == nullptr) return nullptr;
  return std::make_shared<Win32Module>(library, library);
}

}  // namespace brontel::platform
