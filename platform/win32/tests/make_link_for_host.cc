// Makes a shortcut through the Win32 shell-link service and leaves it, with the fields a link
// reader on the host should show, for tests/lnkinfo_check.sh to compare after this program.
//
//   make_link_for_host FOLDER     FOLDER: a Windows path ending in "\"
//
// Writes FOLDER\Brontel.lnk (a link to FOLDER\Program\BRONTEL.EXE, which it makes), loads it
// again through the same service and checks every field, and writes FOLDER\expected.txt:
// "Field: value" lines as lnkinfo names its fields, then "byte N: XX" lines for the fields that
// lnkinfo does not show (offset N of the file, in decimal; XX in hexadecimal). Exits with 1
// when a step fails.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com.h"
#include "platform/shell_link.h"
#include "platform/win32/wide_string.h"

namespace {

using namespace brontel::platform;

struct Field {
  const char* label;  // lnkinfo's name of the field
  std::string value;
};

int Fail(const std::string& step, HResult result) {
  std::fprintf(stderr, "%s failed: %08X\n", step.c_str(), static_cast<unsigned>(result));
  return 1;
}

int Run(const std::string& folder) {
  const std::string target = folder + "Program\\BRONTEL.EXE";
  const std::string link_file = folder + "Brontel.lnk";
  std::filesystem::create_directories(Utf8ToWide(folder + "Program"));
  std::ofstream(std::filesystem::path(Utf8ToWide(target)), std::ios::binary) << "MZ program";

  const std::string arguments = "/readme \"two words\"";
  const std::string description = "Brontel 2.02 für Grüße";
  const std::string working = folder + "Setup\\";
  const std::string icon = folder + "Program\\icons.dll";
  const std::int32_t icon_index = 4;
  const std::int32_t show = kSW_SHOWMAXIMIZED;
  const std::uint16_t hotkey = (kHOTKEYF_CONTROL | kHOTKEYF_ALT) << 8 | 'B';

  if (Failed(OleInitialize(nullptr))) return Fail("OleInitialize", kE_FAIL);
  std::wstring wide = Utf8ToWide(link_file);
  const std::u16string name(wide.begin(), wide.end());
  {
    ComPtr<IShellLinkA> link;
    HResult result = CoCreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER,
                                      kIID_IShellLinkA, link.PutVoid());
    if (result != kS_OK) return Fail("CoCreateInstance", result);
    ComPtr<IPersistFile> file;
    if ((result = link->QueryInterface(kIID_IPersistFile, file.PutVoid())) != kS_OK) {
      return Fail("QueryInterface", result);
    }
    const struct {
      const char* step;
      HResult result;
    } steps[] = {
        {"SetPath", link->SetPath(target.c_str())},
        {"SetArguments", link->SetArguments(arguments.c_str())},
        {"SetDescription", link->SetDescription(description.c_str())},
        {"SetWorkingDirectory", link->SetWorkingDirectory(working.c_str())},
        {"SetIconLocation", link->SetIconLocation(icon.c_str(), icon_index)},
        {"SetShowCmd", link->SetShowCmd(show)},
        {"SetHotkey", link->SetHotkey(hotkey)},
        {"Save", file->Save(name.c_str(), true)},
    };
    for (const auto& step : steps) {
      if (step.result != kS_OK) return Fail(step.step, step.result);
    }
  }
  {
    // Read back through the same service.
    ComPtr<IShellLinkA> link;
    HResult result = CoCreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER,
                                      kIID_IShellLinkA, link.PutVoid());
    if (result != kS_OK) return Fail("CoCreateInstance", result);
    ComPtr<IPersistFile> file;
    link->QueryInterface(kIID_IPersistFile, file.PutVoid());
    if ((result = file->Load(name.c_str(), kSTGM_READ)) != kS_OK) return Fail("Load", result);
    std::string text;
    std::int32_t number = 0;
    std::uint16_t key = 0;
    const auto check = [](const char* what, bool same) {
      if (!same) std::fprintf(stderr, "%s reads back differently\n", what);
      return same;
    };
    bool same = true;
    link->GetPath(text);
    same &= check("path", text == target);
    link->GetArguments(text);
    same &= check("arguments", text == arguments);
    link->GetDescription(text);
    same &= check("description", text == description);
    link->GetWorkingDirectory(text);
    same &= check("working folder", text == working);
    link->GetIconLocation(text, number);
    same &= check("icon", text == icon && number == icon_index);
    link->GetHotkey(key);
    same &= check("hot key", key == hotkey);
    if (!same) return 1;
  }
  OleUninitialize();

  std::ofstream expected(std::filesystem::path(Utf8ToWide(folder + "expected.txt")),
                         std::ios::binary);
  const Field fields[] = {
      {"Local path", target},       {"Command line arguments", arguments},
      {"Description", description}, {"Working directory", working},
      {"Icon location", icon},      {"Icon index", std::to_string(icon_index)},
  };
  for (const Field& field : fields) expected << field.label << ": " << field.value << "\n";
  // The show command and the hot key, where the published layout places them.
  char line[32];
  const int bytes[][2] = {{0x3C, show}, {0x40, hotkey & 0xFF}, {0x41, hotkey >> 8}};
  for (const auto& byte : bytes) {
    std::snprintf(line, sizeof line, "byte %d: %02x\n", byte[0], byte[1]);
    expected << line;
  }
  return expected.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_link_for_host FOLDER\\\n");
    return 2;
  }
  return Run(argv[1]);
}
