// The system's registry in the registry view's conformance suite: each test writes its keys
// into the current user's hive (of the test prefix, under Wine) below a key of its own process,
// reads them through RegistryView::Default(), and removes them afterwards.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/tests/registry_view_conformance.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform::testing {
namespace {

constexpr char kTestsKey[] = "Software\\Brontel Tests";

DWORD SystemType(RegistryType type) {
  switch (type) {
    case RegistryType::kString:
      return REG_SZ;
    case RegistryType::kExpandString:
      return REG_EXPAND_SZ;
    case RegistryType::kDword:
      return REG_DWORD;
    case RegistryType::kBinary:
      return REG_BINARY;
    case RegistryType::kMultiString:
      return REG_MULTI_SZ;
    case RegistryType::kOther:
      return REG_QWORD;
  }
  return REG_NONE;
}

// The bytes the system stores for `value`: texts as UTF-16 with their closing NUL (two for a
// multi-string list), everything else as given.
std::string StoredBytes(const RegistryValue& value) {
  const DWORD type = SystemType(value.type);
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return value.data;
  std::wstring wide = Utf8ToWide(value.data);
  wide.push_back(L'\0');
  if (type == REG_MULTI_SZ) wide.push_back(L'\0');
  std::string bytes;
  for (wchar_t unit : wide) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

class SystemRegistryMaker : public RegistryViewMaker {
 public:
  SystemRegistryMaker() {
    static std::atomic<int> serial = 0;
    root_ = std::string(kTestsKey) + "\\" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(serial++);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Utf8ToWide(root_).c_str());
  }
  ~SystemRegistryMaker() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Utf8ToWide(root_).c_str());
    // Fails, as it should, while another test process still has keys there.
    ::RegDeleteKeyW(HKEY_CURRENT_USER, Utf8ToWide(kTestsKey).c_str());
  }

  std::string TestRoot() const override { return root_; }
  void AddKey(const std::string& key) override {
    HKEY handle = Create(key);
    if (handle != nullptr) ::RegCloseKey(handle);
  }
  void SetValue(const std::string& key, const std::string& name,
                const RegistryValue& value) override {
    HKEY handle = Create(key);
    if (handle == nullptr) return;
    const std::string bytes = StoredBytes(value);
    const LSTATUS status = ::RegSetValueExW(
        handle, Utf8ToWide(name).c_str(), 0, SystemType(value.type),
        reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    EXPECT_EQ(status, ERROR_SUCCESS) << "setting " << key << " : " << name;
    ::RegCloseKey(handle);
  }
  std::shared_ptr<RegistryView> View() override { return RegistryView::Default(); }

 private:
  HKEY Create(const std::string& key) {
    HKEY handle = nullptr;
    const LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(), 0, nullptr,
                                             0, KEY_WRITE, nullptr, &handle, nullptr);
    EXPECT_EQ(status, ERROR_SUCCESS) << "making " << key;
    return status == ERROR_SUCCESS ? handle : nullptr;
  }

  std::string root_;
};

INSTANTIATE_TEST_SUITE_P(Win32, RegistryViewConformance,
                         ::testing::Values(RegistryViewImplementation{
                             "Win32",
                             []() -> std::unique_ptr<RegistryViewMaker> {
                               return std::make_unique<SystemRegistryMaker>();
                             }}),
                         RegistryViewImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
