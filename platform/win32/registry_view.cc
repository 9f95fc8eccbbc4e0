/*
 * Reads keys and values of a registry root for RegistryView. Each call opens its key through
 * OpenKey, which closes it when the call returns, and then queries it. The stored bytes become a
 * RegistryValue, and StoredText converts the string types from UTF-16.
 */
#include "platform/win32/registry_view.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/win32/registry_keys.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform {

namespace {

// An open key, closed on every path; the hive's root is never closed.
class OpenKey {
 public:
  // A failed open leaves the handle null, which callers read as a missing key. An empty path
  // stands for the root itself, which is used but not owned, so it is never closed.
  OpenKey(HKEY root, const std::string& key) {
    const std::wstring path = RegistryKeyPath(key);
    if (path.empty()) {
      handle_ = root;
      return;
    }
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
      handle_ = handle;
      owned_ = true;
    }
  }
  ~OpenKey() {
    if (owned_) ::RegCloseKey(handle_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  HKEY handle() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
  bool owned_ = false;
};

RegistryType TypeOf(DWORD type) {
  switch (type) {
    case REG_SZ:
      return RegistryType::kString;
    case REG_EXPAND_SZ:
      return RegistryType::kExpandString;
    case REG_DWORD:
      return RegistryType::kDword;
    case REG_BINARY:
      return RegistryType::kBinary;
    case REG_MULTI_SZ:
      return RegistryType::kMultiString;
    default:
      return RegistryType::kOther;
  }
}

// UTF-16 data as stored (an odd last byte is dropped) to UTF-8 without the closing NULs: one for
// a string, all for a multi-string list.
std::string StoredText(const std::vector<BYTE>& bytes, RegistryType type) {
  std::wstring units(bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Stored units are little-endian: bytes 0x61 0x00 make L'a'. Five bytes give two units, and
    // the fifth byte is dropped.
    units[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  // The multi-string "a\0b\0\0" keeps its inner NUL and loses both at the end, giving "a\0b"; a
  // plain string loses one NUL at most.
  if (type == RegistryType::kMultiString) {
    while (!units.empty() && units.back() == L'\0') units.pop_back();
  } else if (!units.empty() && units.back() == L'\0') {
    units.pop_back();
  }
  return WideToUtf8(units);
}

class Win32RegistryView : public RegistryView {
 public:
  explicit Win32RegistryView(HKEY root) : root_(root) {}

  bool KeyExists(const std::string& key) const override {
    return OpenKey(root_, key).handle() != nullptr;
  }

  std::optional<RegistryValue> Value(const std::string& key,
                                     const std::string& name) const override {
    const OpenKey open(root_, key);
    if (open.handle() == nullptr) return std::nullopt;
    const std::wstring wide_name = Utf8ToWide(name);
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    // The value may grow between the size query and the read; ask again until it fits.
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
      DWORD size = 0;
      // This call asks only for the size. A failing query, as for a missing value, ends the loop,
      // and the method then gives nullopt.
      status = ::RegQueryValueExW(open.handle(), wide_name.c_str(), nullptr, &type, nullptr, &size);
      if (status != ERROR_SUCCESS) break;
      bytes.resize(size);
      status = ::RegQueryValueExW(open.handle(), wide_name.c_str(), nullptr, &type,
                                  bytes.empty() ? nullptr : bytes.data(), &size);
      // The read can report fewer bytes than the size query did, so the buffer is cut to what was
      // written.
      if (status == ERROR_SUCCESS) bytes.resize(size);
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    RegistryValue value;
    value.type = TypeOf(type);
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
      value.data = StoredText(bytes, value.type);
    } else {
      value.data.assign(bytes.begin(), bytes.end());
    }
    return value;
  }

 private:
  HKEY root_;
};

}  // namespace

std::shared_ptr<RegistryView> NewWin32RegistryView(RegistryRoot root) {
  return std::make_shared<Win32RegistryView>(RootKey(root));
}

}  // namespace brontel::platform
