/*
 * Writes to a registry root through the wide registry API behind the RegistryEditor interface, and
 * hands out a fresh Win32RegistryView of the same root for reading. Each write opens or creates
 * its key, acts on it and closes it again. Every failure becomes an ERegistryException naming the
 * root and the key, so callers never see a status code.
 */
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/error_text.h"
#include "base/exception.h"
#include "platform/win32/registry_keys.h"
#include "platform/win32/registry_view.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/win32_error.h"

namespace brontel::platform {

namespace {

class Win32RegistryEditor : public RegistryEditor {
 public:
  explicit Win32RegistryEditor(RegistryRoot root) : root_(root) {}

  std::shared_ptr<RegistryView> View() override { return NewWin32RegistryView(root_); }

  void CreateKey(const std::string& key) override { RegCloseKey(Create(key)); }

  void SetString(const std::string& key, const std::string& name,
                 const std::string& text) override {
    // For "ab" this is two units, so six bytes are stored: four of text and two of the closing
    // NUL.
    const std::wstring data = Utf8ToWide(text);
    // The stored data carries its closing NUL, as every reader of a string value expects.
    Set(key, name, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  }

  void SetDword(const std::string& key, const std::string& name, std::uint32_t value) override {
    const DWORD data = value;
    Set(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }

  void DeleteKey(const std::string& key) override {
    const std::wstring path = RegistryKeyPath(key);
    // Trimming the outer backslashes can leave the path empty, which would name the root itself;
    // Fail throws, so nothing below runs.
    if (path.empty()) Fail(key, ERROR_ACCESS_DENIED);  // never the whole root
    const LSTATUS status = ::RegDeleteTreeW(RootKey(root_), path.c_str());
    // A key that is not there counts as deleted.
    if (status == ERROR_FILE_NOT_FOUND) return;
    if (status != ERROR_SUCCESS) Fail(key, status);
    // The tree call empties the key; the key itself goes here.
    const LSTATUS removed = ::RegDeleteKeyW(RootKey(root_), path.c_str());
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) Fail(key, removed);
  }

 private:
  HKEY Create(const std::string& key) {
    HKEY handle = nullptr;
    // Opens the key for setting values and creates it, and any missing keys on its path, when
    // absent; the caller closes the handle.
    const LSTATUS status = ::RegCreateKeyExW(RootKey(root_), RegistryKeyPath(key).c_str(), 0,
                                             nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) Fail(key, status);
    return handle;
  }

  void Set(const std::string& key, const std::string& name, DWORD type, const BYTE* data,
           DWORD size) {
    const HKEY handle = Create(key);
    const LSTATUS status = ::RegSetValueExW(handle, Utf8ToWide(name).c_str(), 0, type, data, size);
    ::RegCloseKey(handle);
    // The handle is closed before the status is checked, so a throw leaves no key open.
    if (status != ERROR_SUCCESS) Fail(key, status);
  }

  [[noreturn]] void Fail(const std::string& key, LSTATUS status) const {
    throw ERegistryException(std::string("Cannot write ") + RegistryRootName(root_) + "\\" + key +
                             ": " +
                             ErrorText(win32::ErrorFromWin32(static_cast<std::uint32_t>(status))));
  }

  RegistryRoot root_;
};

}  // namespace

std::shared_ptr<RegistryEditor> NewWin32RegistryEditor(RegistryRoot root) {
  return std::make_shared<Win32RegistryEditor>(root);
}

}  // namespace brontel::platform
