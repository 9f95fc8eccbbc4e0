// Our link interfaces over the shell's own link object: each call converts its texts (UTF-8
// here, UTF-16 there) and forwards to IShellLinkW or the system's IPersistFile, whose result
// codes are ours unchanged.
#include "platform/win32/system_shell_link.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/shell_link.h"
#include "platform/shell_link_unknown.h"
#include "platform/win32/wide_string.h"

namespace brontel::platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 names pass to the system unchanged");

// The longest text a link file holds in one of its string fields.
constexpr std::size_t kMaxText = 65535;
// Room for the longest text the shell hands back, with its terminating NUL.
constexpr int kTextBuffer = 65536;

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// A setter's text for the system, or false when no link can hold it.
bool TakeText(const char* text, std::wstring& wide) {
  if (text == nullptr) return false;
  wide = Utf8ToWide(text);
  return wide.size() <= kMaxText;
}

// Runs a getter of the system that fills a wide buffer, and hands its text back as UTF-8. A
// success code other than kS_OK (nothing recorded) counts as success with an empty text.
template <typename Call>
HResult GetText(std::string& out, Call call) {
  std::vector<wchar_t> buffer(kTextBuffer, L'\0');
  const HRESULT result = call(buffer.data(), kTextBuffer);
  buffer.back() = L'\0';
  out = SUCCEEDED(result) ? WideToUtf8(buffer.data()) : std::string();
  return SUCCEEDED(result) ? kS_OK : static_cast<HResult>(result);
}

class SystemShellLink final : public ShellLinkUnknown {
 public:
  // Takes over one reference of each interface.
  SystemShellLink(::IShellLinkW* link, ::IPersistFile* file) : link_(link), file_(file) {}

  // IShellLinkA.
  HResult SetPath(const char* path) override {
    std::wstring wide;
    if (!TakeText(path, wide)) return kE_INVALIDARG;
    return link_->SetPath(wide.c_str());
  }
  HResult SetArguments(const char* arguments) override {
    std::wstring wide;
    if (!TakeText(arguments, wide)) return kE_INVALIDARG;
    return link_->SetArguments(wide.c_str());
  }
  HResult SetDescription(const char* description) override {
    std::wstring wide;
    if (!TakeText(description, wide)) return kE_INVALIDARG;
    return link_->SetDescription(wide.c_str());
  }
  HResult SetWorkingDirectory(const char* directory) override {
    std::wstring wide;
    if (!TakeText(directory, wide)) return kE_INVALIDARG;
    return link_->SetWorkingDirectory(wide.c_str());
  }
  HResult SetIconLocation(const char* icon_path, std::int32_t icon_index) override {
    std::wstring wide;
    if (!TakeText(icon_path, wide)) return kE_INVALIDARG;
    return link_->SetIconLocation(wide.c_str(), icon_index);
  }
  HResult SetShowCmd(std::int32_t show_command) override { return link_->SetShowCmd(show_command); }
  HResult SetHotkey(std::uint16_t hotkey) override { return link_->SetHotkey(hotkey); }
  HResult Resolve(WindowHandle window, std::uint32_t flags) override {
    return link_->Resolve(reinterpret_cast<HWND>(window), flags);
  }

  HResult GetPath(std::string& path) override {
    // The path as recorded, without environment strings expanded.
    return GetText(path, [this](wchar_t* buffer, int size) {
      return link_->GetPath(buffer, size, nullptr, SLGP_RAWPATH);
    });
  }
  HResult GetArguments(std::string& arguments) override {
    return GetText(arguments,
                   [this](wchar_t* buffer, int size) { return link_->GetArguments(buffer, size); });
  }
  HResult GetDescription(std::string& description) override {
    return GetText(description, [this](wchar_t* buffer, int size) {
      return link_->GetDescription(buffer, size);
    });
  }
  HResult GetWorkingDirectory(std::string& directory) override {
    return GetText(directory, [this](wchar_t* buffer, int size) {
      return link_->GetWorkingDirectory(buffer, size);
    });
  }
  HResult GetIconLocation(std::string& icon_path, std::int32_t& icon_index) override {
    int index = 0;
    const HResult result = GetText(icon_path, [this, &index](wchar_t* buffer, int size) {
      return link_->GetIconLocation(buffer, size, &index);
    });
    icon_index = Succeeded(result) ? index : 0;
    return result;
  }
  HResult GetShowCmd(std::int32_t& show_command) override {
    int value = 0;
    const HRESULT result = link_->GetShowCmd(&value);
    show_command = SUCCEEDED(result) ? value : 0;
    return SUCCEEDED(result) ? kS_OK : static_cast<HResult>(result);
  }
  HResult GetHotkey(std::uint16_t& hotkey) override {
    WORD value = 0;
    const HRESULT result = link_->GetHotkey(&value);
    hotkey = SUCCEEDED(result) ? value : 0;
    return SUCCEEDED(result) ? kS_OK : static_cast<HResult>(result);
  }

  // IPersistFile.
  HResult GetClassID(Guid& clsid) override {
    CLSID system_clsid{};
    const HRESULT result = file_->GetClassID(&system_clsid);
    static_assert(sizeof system_clsid == sizeof clsid);
    if (SUCCEEDED(result)) std::memcpy(&clsid, &system_clsid, sizeof clsid);
    return static_cast<HResult>(result);
  }
  HResult IsDirty() override { return file_->IsDirty(); }
  HResult Load(const char16_t* file_name, std::uint32_t mode) override {
    if (file_name == nullptr || *file_name == 0) return kE_INVALIDARG;
    return file_->Load(Wide(file_name), mode);
  }
  HResult Save(const char16_t* file_name, bool remember) override {
    if (file_name != nullptr && *file_name == 0) return kE_INVALIDARG;
    return file_->Save(file_name == nullptr ? nullptr : Wide(file_name), remember ? TRUE : FALSE);
  }
  HResult SaveCompleted(const char16_t* file_name) override {
    return file_->SaveCompleted(file_name == nullptr ? nullptr : Wide(file_name));
  }
  HResult GetCurFile(std::u16string& file_name) override {
    LPOLESTR name = nullptr;
    const HRESULT result = file_->GetCurFile(&name);
    file_name.clear();
    if (name != nullptr) {
      file_name.assign(reinterpret_cast<const char16_t*>(name));
      ::CoTaskMemFree(name);
    }
    return static_cast<HResult>(result);
  }

 private:
  ~SystemShellLink() override {
    file_->Release();
    link_->Release();
  }

  ::IShellLinkW* link_;
  ::IPersistFile* file_;
};

}  // namespace

HResult CreateSystemShellLink(std::uint32_t context, const Guid& iid, void** object) {
  *object = nullptr;
  if (!(iid == kIID_IUnknown || iid == kIID_IShellLinkA || iid == kIID_IPersistFile)) {
    return kE_NOINTERFACE;
  }
  ::IShellLinkW* link = nullptr;
  HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, context, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&link));
  if (FAILED(result)) return static_cast<HResult>(result);
  ::IPersistFile* file = nullptr;
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(result)) {
    link->Release();
    return static_cast<HResult>(result);
  }
  auto* wrapper = new (std::nothrow) SystemShellLink(link, file);
  if (wrapper == nullptr) {
    file->Release();
    link->Release();
    return kE_OUTOFMEMORY;
  }
  const HResult answer = wrapper->QueryInterface(iid, object);
  wrapper->Release();  // the interface handed out now holds the only reference
  return answer;
}

}  // namespace brontel::platform
