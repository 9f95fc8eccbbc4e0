// brontel-setup.exe as a person runs it, under Wine in the test prefix: started as a process of
// its own and driven through its windows (clicks on its buttons, answers to its boxes chosen by
// their text), then the installed files, the backup folder and the shortcut made by the system's
// link object are checked. Two runs: a fresh installation, then one over it. The installer is
// the build's own, or the file that BRONTEL_SETUP_EXE_UNDER_TEST names (a host path), as the
// signing test runs a signed copy.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/win32/wide_string.h"
#include "setup/core/exit_codes.h"
#include "setup/tests/manifest_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kDest[] = L"C:\\Program Files\\Brontel";
const char* const kPayloadFiles[] = {"Brontel.exe", "Brontel.hlp", "readme.txt", "SITES.INI",
                                     "versions.txt"};

// A host path ("/work/x") as this process names it: through drive Z:, the host's root.
fs::path FromHost(const char* host_path) {
  std::string path = std::string("Z:") + host_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return fs::path(path);
}

// The host path of the installer to run.
const char* SetupExe() {
  const char* other = std::getenv("BRONTEL_SETUP_EXE_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : BRONTEL_SETUP_EXE;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// Waits up to a minute for `path` to go: the uninstaller's own file and its folder are removed
// by a copy of it once it has ended.
void WaitUntilGone(const fs::path& path) {
  for (int i = 0; i < 600 && fs::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Polls `find` until it gives a window, for up to `seconds`.
HWND WaitFor(const std::function<HWND()>& find, int seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (HWND found = find()) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

// A visible top-level window of `process` of class `class_name`.
struct TopLevelSearch {
  DWORD process;
  const wchar_t* class_name;
  HWND found;
};

BOOL CALLBACK CheckTopLevel(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<TopLevelSearch*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == s->process && ::IsWindowVisible(window) && ClassOf(window) == s->class_name) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND TopLevelOf(DWORD process, const wchar_t* class_name) {
  TopLevelSearch search{process, class_name, nullptr};
  ::EnumWindows(CheckTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A visible button with `caption` anywhere inside `window`, other than `not_this`.
struct ButtonSearch {
  const std::wstring* caption;
  HWND not_this;
  HWND found;
};

BOOL CALLBACK CheckButton(HWND child, LPARAM data) {
  auto* s = reinterpret_cast<ButtonSearch*>(data);
  if (child != s->not_this && ::IsWindowVisible(child) &&
      _wcsicmp(ClassOf(child).c_str(), L"Button") == 0 && TextOf(child) == *s->caption) {
    s->found = child;
    return FALSE;
  }
  return TRUE;
}

HWND ButtonIn(HWND window, const std::wstring& caption, HWND not_this = nullptr) {
  ButtonSearch search{&caption, not_this, nullptr};
  ::EnumChildWindows(window, CheckButton, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first visible edit box inside a window, into the HWND that `data` points to.
BOOL CALLBACK FindEdit(HWND child, LPARAM data) {
  if (!::IsWindowVisible(child) || _wcsicmp(ClassOf(child).c_str(), L"Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(data) = child;
  return FALSE;
}

// The text of a box: its static control.
std::wstring BoxText(HWND box) {
  HWND text = ::FindWindowExW(box, nullptr, L"Static", nullptr);
  return text != nullptr ? TextOf(text) : L"";
}

// One run of the installer (or of `program`), ended (killed if need be) when the object goes.
class SetupRun {
 public:
  // `switches` follow the quoted program on its command line as they are.
  explicit SetupRun(const fs::path& program = FromHost(SetupExe()),
                    const std::wstring& switches = L"") {
    std::wstring command = L"\"" + program.wstring() + L"\"";
    if (!switches.empty()) command += L" " + switches;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process_) != FALSE;
  }
  ~SetupRun() {
    if (!started_) return;
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(process_.hProcess, 99);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  bool Started() const { return started_; }

  // Clicks the visible button `caption` of the main window (another than the one clicked last:
  // both panels have a Continue button).
  bool Click(const std::wstring& caption) {
    HWND form = WaitFor([this] { return TopLevelOf(process_.dwProcessId, L"BrontelForm"); });
    HWND button = form != nullptr
                      ? WaitFor([&] { return ButtonIn(form, caption, last_click_); }, 20)
                      : nullptr;
    if (button == nullptr) return false;
    last_click_ = button;
    ::PostMessageW(button, BM_CLICK, 0, 0);
    return true;
  }

  // The text of the main window's visible edit box (the folder panel's folder) once there is
  // one; "" when none comes.
  std::wstring EditText() {
    HWND form = WaitFor([this] { return TopLevelOf(process_.dwProcessId, L"BrontelForm"); });
    HWND edit = form == nullptr
                    ? nullptr
                    : WaitFor(
                          [form] {
                            HWND found = nullptr;
                            ::EnumChildWindows(form, FindEdit, reinterpret_cast<LPARAM>(&found));
                            return found;
                          },
                          20);
    if (edit == nullptr) return L"";
    // WM_GETTEXT itself: GetWindowText does not ask a control of another process.
    wchar_t text[MAX_PATH] = {};
    ::SendMessageW(edit, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // Waits for the next box, notes its text and presses `answer`.
  bool Answer(const std::wstring& answer) {
    HWND box = NextBox();
    if (box == nullptr) return false;
    HWND button = ButtonIn(box, answer);
    if (button == nullptr) return false;
    ::PostMessageW(button, BM_CLICK, 0, 0);
    return true;
  }

  // Presses `answer` in the box seen last (one whose text Answer noted without finding its
  // button).
  bool AnswerAgain(const std::wstring& answer) {
    HWND button = last_box_ != nullptr ? ButtonIn(last_box_, answer) : nullptr;
    if (button == nullptr) return false;
    ::PostMessageW(button, BM_CLICK, 0, 0);
    return true;
  }

  // Waits for the next box, notes its text and presses Enter in it, as a person in a hurry does.
  bool PressEnter() {
    HWND box = NextBox();
    if (box == nullptr) return false;
    ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  }

  // The exit code once the program ended by itself; -1 when it did not end in time.
  int ExitCode() {
    if (::WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

  std::vector<std::wstring> texts;

 private:
  // Waits for a box other than the one seen last, and notes its text; null when none came.
  HWND NextBox() {
    HWND box = WaitFor([this] {
      HWND found = TopLevelOf(process_.dwProcessId, L"BrontelMessageBox");
      return found != last_box_ ? found : nullptr;
    });
    if (box == nullptr) return nullptr;
    last_box_ = box;
    texts.push_back(BoxText(box));
    return box;
  }

  bool started_ = false;
  PROCESS_INFORMATION process_{};
  HWND last_box_ = nullptr;
  HWND last_click_ = nullptr;
};

fs::path ProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, path);
  return fs::path(path);
}

// The target of a link file, read by the system's link object.
std::wstring LinkTarget(const fs::path& link_file) {
  std::wstring target;
  IShellLinkW* link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
    return target;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(link_file.wstring().c_str(), STGM_READ))) {
      wchar_t path[MAX_PATH] = {};
      if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) target = path;
    }
    file->Release();
  }
  link->Release();
  return target;
}

class SetupExeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::error_code ignored;
    fs::remove_all(kDest, ignored);
    fs::remove(ProgramsFolder() / "Brontel.lnk", ignored);
  }
  void TearDown() override { ::CoUninitialize(); }
};

TEST_F(SetupExeTest, InstallsThenInstallsAgainKeepingTheSiteDatabaseAndBackingUp) {
  const fs::path payload = FromHost(BRONTEL_PAYLOAD_DIR);
  const fs::path dest(kDest);
  {
    SetupRun run;
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Click(L"Continue"));  // the welcome panel
    ASSERT_TRUE(run.Click(L"Continue"));  // the folder panel, with the folder it offers
    ASSERT_TRUE(run.Answer(L"Yes"));      // create the folder
    ASSERT_TRUE(run.Answer(L"Yes"));      // back up replaced files
    ASSERT_TRUE(run.Answer(L"Yes"));      // the Start Menu shortcut
    ASSERT_TRUE(run.Answer(L"No"));       // no README now
    ASSERT_TRUE(run.Answer(L"OK"));
    EXPECT_EQ(run.ExitCode(), brontel::kExitInstalled);
    EXPECT_EQ(run.texts,
              (std::vector<std::wstring>{
                  L"The directory C:\\Program Files\\Brontel does not exist. Create it?",
                  L"Do you want to backup replaced files ?", L"Add a shortcut to the Start Menu?",
                  L"Do you want to view the README file now?", L"Brontel Setup Complete."}));
  }
  for (const char* name : kPayloadFiles) {
    EXPECT_EQ(ReadFile(dest / name), ReadFile(payload / name)) << name;
  }
  EXPECT_FALSE(fs::exists(dest / "Backup"));  // nothing was replaced
  const fs::path link = ProgramsFolder() / "Brontel.lnk";
  ASSERT_TRUE(fs::is_regular_file(link)) << link.string();
  EXPECT_EQ(_wcsicmp(LinkTarget(link).c_str(), L"C:\\Program Files\\Brontel\\BRONTEL.EXE"), 0)
      << fs::path(LinkTarget(link)).string();

  // Over the first installation, with a site database of the user's own that is kept.
  std::ofstream(dest / "SITES.INI", std::ios::binary) << "[my sites]\n";
  {
    SetupRun run;
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Click(L"Continue"));
    ASSERT_TRUE(run.Click(L"Continue"));
    ASSERT_TRUE(run.Answer(L"Yes"));  // back up replaced files
    ASSERT_TRUE(run.Answer(L"Yes"));  // keep the site database
    ASSERT_TRUE(run.Answer(L"Yes"));
    ASSERT_TRUE(run.Answer(L"No"));
    ASSERT_TRUE(run.Answer(L"OK"));
    EXPECT_EQ(run.ExitCode(), brontel::kExitInstalled);
    ASSERT_GE(run.texts.size(), 2u);
    EXPECT_EQ(run.texts[1],
              L"There is currently a site database file. Do you want to keep the existing file? ");
  }
  for (const char* name : kPayloadFiles) {
    const std::string expected =
        std::string(name) == "SITES.INI" ? "[my sites]\n" : ReadFile(payload / name);
    EXPECT_EQ(ReadFile(dest / name), expected) << name;
    EXPECT_EQ(ReadFile(dest / "Backup" / name), expected) << "Backup\\" << name;
  }

  // Removed through the uninstaller's windows, keeping what the user made.
  HKEY entry = nullptr;
  constexpr wchar_t kEntry[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brontel";
  ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEntry, 0, KEY_READ, &entry), ERROR_SUCCESS);
  ::RegCloseKey(entry);
  {
    SetupRun run(dest / "uninstall.exe");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Answer(L"Yes"));  // remove Brontel
    ASSERT_TRUE(run.Answer(L"No"));   // keep the site database and Backup
    ASSERT_TRUE(run.Answer(L"OK"));
    EXPECT_EQ(run.ExitCode(), brontel::kExitInstalled);
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(run.texts[0], L"Remove Brontel from C:\\Program Files\\Brontel?");
    EXPECT_EQ(run.texts[1],
              L"These stay unless you remove them as well:\n\nChanged since Brontel installed "
              L"them:\nC:\\Program Files\\Brontel\\SITES.INI\n\nCopies of files that Brontel "
              L"replaced:\nC:\\Program Files\\Brontel\\Backup\n\nRemove them as well?");
    EXPECT_EQ(run.texts[2],
              L"Brontel has been removed from your computer. What you chose to keep stays in "
              L"C:\\Program Files\\Brontel.");
  }
  // The uninstaller's own file goes once it has ended, through a copy of it.
  WaitUntilGone(dest / "uninstall.exe");
  EXPECT_FALSE(fs::exists(dest / "uninstall.exe"));
  EXPECT_EQ(ReadFile(dest / "SITES.INI"), "[my sites]\n");
  EXPECT_TRUE(fs::is_directory(dest / "Backup"));
  EXPECT_FALSE(fs::exists(dest / "Brontel.exe"));
  EXPECT_FALSE(fs::exists(link));
  EXPECT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEntry, 0, KEY_READ, &entry), ERROR_FILE_NOT_FOUND);
}

// The package manager's installer manifest of this build, run as a package manager runs it: its
// switches as written, with paths that hold blanks put in for the tokens. Each expected return
// code is what the installer returns in its case, and the entry an installation leaves has
// exactly the manifest's values.
class ManifestRunTest : public ::testing::Test {
 protected:
  static constexpr wchar_t kFolder[] = L"C:\\Brontel Manifest Run";

  void SetUp() override {
    ASSERT_NO_THROW(manifest_ = brontel::testing::ReadManifest(
                        FromHost(BRONTEL_WINGET_INSTALLER_MANIFEST).string()));
    RemoveAll();
    fs::create_directories(fs::path(kFolder) / "setup logs");
  }
  void TearDown() override { RemoveAll(); }
  void RemoveAll() {
    std::error_code ignored;
    fs::remove_all(kFolder, ignored);
    fs::remove(ProgramsFolder() / "Brontel.lnk", ignored);
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, EntryKey().c_str());
  }

  std::wstring Wide(const std::string& place) const {
    return brontel::platform::Utf8ToWide(manifest_.Value(place));
  }
  std::wstring EntryKey() const {
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
           Wide("AppsAndFeaturesEntries[0].ProductCode");
  }
  // The switch `name` of the manifest with `value` put in for its token.
  std::wstring Switch(const std::string& name, const wchar_t* token = nullptr,
                      const std::wstring& value = L"") const {
    std::wstring text = Wide("InstallerSwitches." + name);
    if (token != nullptr) {
      const std::size_t at = text.find(token);
      EXPECT_NE(at, std::wstring::npos) << name;
      if (at != std::wstring::npos) text.replace(at, std::wcslen(token), value);
    }
    return text;
  }
  std::wstring Log() const { return Switch("Log", L"<LOGPATH>", log_.wstring()); }
  std::wstring Location(const std::wstring& folder) const {
    return Switch("InstallLocation", L"<INSTALLPATH>", folder);
  }
  // The code the manifest expects for `response`; 0 when it lists none.
  int ExpectedCode(const std::string& response) const {
    for (int i = 0;; ++i) {
      const std::string item = "ExpectedReturnCodes[" + std::to_string(i) + "]";
      if (!manifest_.Has(item + ".ReturnResponse")) break;
      if (manifest_.Value(item + ".ReturnResponse") == response) {
        return std::stoi(manifest_.Value(item + ".InstallerReturnCode"));
      }
    }
    ADD_FAILURE() << "no return code for " << response;
    return 0;
  }
  // The string value `name` of the entry, "" when missing.
  std::wstring EntryValue(const wchar_t* name) const {
    wchar_t data[512] = {};
    DWORD size = sizeof data;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, EntryKey().c_str(), name, RRF_RT_REG_SZ, nullptr, data,
                       &size) != ERROR_SUCCESS) {
      return L"";
    }
    return data;
  }
  std::string LastLogLine() const {
    std::string log = ReadFile(log_);
    if (log.size() >= 2) log.resize(log.size() - 2);
    const std::size_t end = log.rfind("\r\n");
    return log.substr(end == std::string::npos ? 0 : end + 2);
  }

  brontel::testing::Manifest manifest_;
  const fs::path log_ = fs::path(kFolder) / "setup logs" / "brontel setup.log";
  const std::wstring dest_ = std::wstring(kFolder) + L"\\My Programs\\Brontel";
};

TEST_F(ManifestRunTest, TheSilentSwitchesAsWrittenInstallLogAndLeaveTheManifestsEntry) {
  {
    SetupRun run(FromHost(SetupExe()), Switch("Silent") + L" " + Log() + L" " + Location(dest_));
    ASSERT_TRUE(run.Started());
    ASSERT_EQ(run.ExitCode(), brontel::kExitInstalled) << ReadFile(log_);
  }
  const fs::path payload = FromHost(BRONTEL_PAYLOAD_DIR);
  for (const char* name : kPayloadFiles) {
    EXPECT_TRUE(ReadFile(fs::path(dest_) / name) == ReadFile(payload / name)) << name;
  }
  EXPECT_EQ(LastLogLine(), "Exit code 0") << ReadFile(log_);
  for (const char* name : {"DisplayName", "Publisher", "DisplayVersion"}) {
    EXPECT_EQ(EntryValue(brontel::platform::Utf8ToWide(name).c_str()),
              Wide(std::string("AppsAndFeaturesEntries[0].") + name))
        << name;
  }
  EXPECT_EQ(EntryValue(L"InstallLocation"), dest_);
}

TEST_F(ManifestRunTest, EachExpectedReturnCodeIsWhatTheInstallerReturns) {
  // Another installation is running: this process stands for it.
  {
    const auto running =
        brontel::platform::Env::Default()->Processes().LockInstance(brontel::kInstallLockName);
    ASSERT_NE(running.lock, nullptr);
    SetupRun run(FromHost(SetupExe()),
                 Switch("SilentWithProgress") + L" " + Log() + L" " + Location(dest_));
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.ExitCode(), ExpectedCode("installInProgress")) << ReadFile(log_);
  }
  EXPECT_FALSE(fs::exists(dest_));

  // A folder the installer refuses: a drive's root.
  {
    SetupRun run(FromHost(SetupExe()), Switch("Silent") + L" " + Log() + L" " + Location(L"C:\\"));
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.ExitCode(), ExpectedCode("invalidParameter")) << ReadFile(log_);
  }

  // The windows, with the log and the folder a package manager passes, closed by the user.
  {
    SetupRun run(FromHost(SetupExe()), Log() + L" " + Location(dest_));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Click(L"Continue"));
    EXPECT_EQ(run.EditText(), dest_);
    ASSERT_TRUE(run.Click(L"Cancel"));
    ASSERT_TRUE(run.Answer(L"Yes"));  // leave the installation
    EXPECT_EQ(run.ExitCode(), ExpectedCode("cancelledByUser"));
  }
  EXPECT_EQ(LastLogLine(), "Exit code " + std::to_string(ExpectedCode("cancelledByUser")))
      << ReadFile(log_);
  EXPECT_FALSE(fs::exists(dest_));
}

}  // namespace

namespace {

// A visible top-level window whose title holds `part`, of any process.
struct TitleSearch {
  const wchar_t* part;
  HWND found;
};

BOOL CALLBACK CheckTitle(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<TitleSearch*>(data);
  if (::IsWindowVisible(window) && TextOf(window).find(s->part) != std::wstring::npos) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// Ends the process that owns `window`.
void EndOwnerOf(HWND window) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, owner)) {
    ::TerminateProcess(process, 0);
    ::CloseHandle(process);
  }
}

// The installer in a folder of its own with a notepad.exe beside it, as a downloads folder may
// hold one: asked for the README, it starts the system's Notepad, never the planted program.
TEST_F(SetupExeTest, TheReadmeOpensInTheSystemsNotepadNeverInOnePlantedBesideTheInstaller) {
  const fs::path downloads =
      fs::temp_directory_path() / ("brontel-downloads-" + std::to_string(::GetCurrentProcessId()));
  fs::remove_all(downloads);
  fs::create_directories(downloads);
  fs::copy_file(FromHost(SetupExe()), downloads / "brontel-setup.exe");
  fs::copy_file(FromHost(BRONTEL_PLANTED_NOTEPAD), downloads / "notepad.exe");
  {
    SetupRun run(downloads / "brontel-setup.exe");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Click(L"Continue"));
    ASSERT_TRUE(run.Click(L"Continue"));
    ASSERT_TRUE(run.Answer(L"Yes"));  // create the folder
    ASSERT_TRUE(run.Answer(L"No"));   // no backups
    ASSERT_TRUE(run.Answer(L"No"));   // no shortcut
    ASSERT_TRUE(run.Answer(L"Yes"));  // the README now
    ASSERT_TRUE(run.Answer(L"OK"));
    EXPECT_EQ(run.ExitCode(), brontel::kExitInstalled);
  }
  // The system's Notepad shows the installed README.
  TitleSearch search{L"readme", nullptr};
  HWND notepad = WaitFor([&] {
    search.found = nullptr;
    ::EnumWindows(CheckTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
  EXPECT_NE(notepad, nullptr) << "no window shows readme.txt";
  if (notepad != nullptr) EndOwnerOf(notepad);
  EXPECT_FALSE(fs::exists(downloads / "planted-ran.txt")) << "the planted notepad.exe ran";

  // The uninstaller leaves with its folder; the downloads folder goes too.
  SetupRun removal(fs::path(kDest) / "uninstall.exe");
  ASSERT_TRUE(removal.Started());
  ASSERT_TRUE(removal.Answer(L"Yes"));
  ASSERT_TRUE(removal.Answer(L"OK"));
  EXPECT_EQ(removal.ExitCode(), brontel::kExitInstalled);
  std::error_code ignored;
  fs::remove_all(downloads, ignored);
}

// Installed without windows into a folder that already holds the user's work, then removed
// pressing Enter on every box: the user's files and the folder stay, and so does the README the
// user edited; the rest of Brontel goes.
TEST_F(SetupExeTest, EnterOnEveryBoxOfTheUninstallerKeepsTheUsersFiles) {
  const fs::path tools(L"C:\\Tools");
  std::error_code ignored;
  fs::remove_all(tools, ignored);
  fs::create_directories(tools / "notes");
  std::ofstream(tools / "thesis.doc", std::ios::binary) << "chapter one";
  std::ofstream(tools / "notes" / "monday.txt", std::ios::binary) << "ideas";
  {
    SetupRun run(FromHost(SetupExe()), L"/S /D=C:\\Tools");
    ASSERT_TRUE(run.Started());
    ASSERT_EQ(run.ExitCode(), brontel::kExitInstalled);
  }
  ASSERT_TRUE(fs::exists(tools / "install.rec"));
  std::ofstream(tools / "readme.txt", std::ios::binary) << "my own remarks";
  {
    SetupRun run(tools / "uninstall.exe");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.PressEnter());  // remove Brontel: Yes
    ASSERT_TRUE(run.PressEnter());  // the edited README: No
    ASSERT_TRUE(run.PressEnter());  // OK
    EXPECT_EQ(run.ExitCode(), brontel::kExitInstalled);
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(run.texts[0], L"Remove Brontel from C:\\Tools?");
    EXPECT_EQ(run.texts[1],
              L"These stay unless you remove them as well:\n\nChanged since Brontel installed "
              L"them:\nC:\\Tools\\readme.txt\n\nRemove them as well?");
    EXPECT_EQ(run.texts[2],
              L"Brontel has been removed from your computer. What you chose to keep stays in "
              L"C:\\Tools. The folder C:\\Tools stays because it holds files that are not "
              L"Brontel's.");
  }
  WaitUntilGone(tools / "uninstall.exe");
  EXPECT_FALSE(fs::exists(tools / "uninstall.exe"));
  EXPECT_EQ(ReadFile(tools / "thesis.doc"), "chapter one");
  EXPECT_EQ(ReadFile(tools / "notes" / "monday.txt"), "ideas");
  EXPECT_EQ(ReadFile(tools / "readme.txt"), "my own remarks");
  for (const char* name : kPayloadFiles) {
    if (std::string(name) != "readme.txt") {
      EXPECT_FALSE(fs::exists(tools / name)) << name;
    }
  }
  EXPECT_FALSE(fs::exists(tools / "install.rec"));
  fs::remove_all(tools, ignored);
}

// Run by host_link_test.sh, which installs into BRONTEL_LINK_CASE twice (so that Backup is the
// installation's) and then puts a link made on the host in Backup's place; the script checks
// afterwards that what the link leads to is whole. The removal deletes the link itself once
// everything else is aside: Windows removes a folder link with RemoveDirectoryW; Wine 8 judges it
// by the folder it leads to and refuses while that holds files, so there a warning says that the
// link stays, and everything else goes.
TEST_F(SetupExeTest, ALinkMadeOnTheHostIsRemovedOnlyAsTheLink) {
  const char* folder_text = std::getenv("BRONTEL_LINK_CASE");
  ASSERT_NE(folder_text, nullptr) << "run through host_link_test.sh";
  const fs::path folder(folder_text);
  const std::wstring backup = (folder / "Backup").wstring();
  const DWORD attributes = ::GetFileAttributesW(backup.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  ASSERT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "Wine shows no reparse point";
  bool link_refused = false;
  {
    SetupRun run(folder / "uninstall.exe");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Answer(L"Yes"));  // remove Brontel
    ASSERT_TRUE(run.Answer(L"Yes"));  // and Backup
    ASSERT_EQ(run.texts.size(), 2u);
    EXPECT_EQ(run.texts[1],
              L"These stay unless you remove them as well:\n\nCopies of files that "
              L"Brontel replaced:\n" +
                  backup + L"\n\nRemove them as well?");
    ASSERT_TRUE(run.Answer(L"OK"));
    link_refused = run.texts[2].rfind(L"The file " + backup + L" cannot be removed: ", 0) == 0;
    if (link_refused) {
      EXPECT_TRUE(run.texts[2].ends_with(L". It stays.")) << fs::path(run.texts[2]).string();
      ASSERT_TRUE(run.Answer(L"OK"));  // the last box
    }
    EXPECT_EQ(run.ExitCode(), brontel::kExitInstalled);
  }
  EXPECT_FALSE(fs::exists(folder / "install.jnl"));
  if (link_refused) {
    EXPECT_NE(::GetFileAttributesW(backup.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_FALSE(fs::exists(folder / "install.rec"));
    EXPECT_FALSE(fs::exists(folder / "Brontel.exe"));
  } else {
    WaitUntilGone(folder);
    EXPECT_EQ(::GetFileAttributesW(backup.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(fs::exists(folder));
  }
}

}  // namespace
