// What the link object does on every platform, through our interfaces only: creation rules,
// reference counting, every property saved, loaded into a new object and read back, texts in
// several scripts, and the failures a caller has to see. It runs against the host's object
// (on POSIX our own object over the drive map, on Windows the shell's own) and against our own
// object over files in memory, as MemoryEnv makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "platform/com.h"
#include "platform/env.h"
#include "platform/shell_link.h"
#include "platform/testing/memory_env.h"
#include "platform/testing/scratch_folder.h"
#include "platform/testing/shell_link_host.h"

namespace brontel::platform {
namespace {

// Where the objects under test come from and where their files go: a folder (a full Windows
// path ending in "\") with fixtures written beside the code under test.
class LinkPlace {
 public:
  virtual ~LinkPlace() = default;
  // The Env whose CreateInstance makes the link objects under test.
  virtual Env& Services() = 0;
  // Ends in "\", so a relative path can be appended directly; for example, "C:\scratch\" +
  // "links\x.lnk".
  virtual const std::string& Path() const = 0;
  // Writes a file below the folder, making its parent folders.
  virtual void WriteFile(const std::string& relative, const std::string& content) = 0;
  virtual bool Exists(const std::string& relative) = 0;
  // The bytes of a file below the folder; empty when it cannot be read.
  virtual std::string Read(const std::string& relative) = 0;
  // What the object's loads fall short of (see testing/shell_link_host.h).
  virtual testing::ShellLinkHostLimits Limits() const = 0;
};

// The host's object over a scratch folder on the real disk.
class HostPlace : public LinkPlace {
 public:
  // The host's default Env, so the object made is whatever this platform supplies for
  // kCLSID_ShellLink.
  Env& Services() override { return *Env::Default(); }
  const std::string& Path() const override { return scratch_.Path(); }
  void WriteFile(const std::string& relative, const std::string& content) override {
    scratch_.WriteFile(relative, content);
  }
  bool Exists(const std::string& relative) override { return scratch_.Exists(relative); }
  std::string Read(const std::string& relative) override {
    // When the file cannot be opened, the two stream iterators are equal at once and the result is
    // an empty string.
    std::ifstream in(scratch_.HostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  testing::ShellLinkHostLimits Limits() const override { return testing::HostShellLinkLimits(); }

 private:
  testing::ScratchFolder scratch_;
};

// Our own object over files in memory.
class MemoryPlace : public LinkPlace {
 public:
  // Only the scratch folder is made here. WriteFile's folder loop starts after this prefix, so it
  // relies on "C:\scratch" already existing.
  MemoryPlace() { env_.Files().CreateDir("C:\\scratch"); }
  Env& Services() override { return env_; }
  const std::string& Path() const override { return path_; }
  void WriteFile(const std::string& relative, const std::string& content) override {
    FileSystem& files = env_.Files();
    const std::string path = path_ + relative;
    // Creates each folder between the prefix and the file name. For example, with "links\.keep"
    // the search starts at index 11, finds the "\" at 16 and makes "C:\scratch\links"; no "\"
    // follows, so the file is created next.
    for (std::size_t slash = path_.size(); (slash = path.find('\\', slash)) != std::string::npos;
         ++slash) {
      files.CreateDir(path.substr(0, slash));
    }
    std::error_code error;
    auto file = files.CreateWritableFile(path, error);
    // ASSERT in this void method stops only the write; the failure it records still fails the
    // test.
    ASSERT_NE(file, nullptr) << path << ": " << error.message();
    ASSERT_EQ(file->Write(content.data(), static_cast<std::int32_t>(content.size())),
              static_cast<std::int32_t>(content.size()));
  }
  bool Exists(const std::string& relative) override {
    // Any path that has attributes counts as existing, whether it is a file or a folder.
    return env_.Files().GetAttributes(path_ + relative).has_value();
  }
  std::string Read(const std::string& relative) override {
    std::error_code error;
    auto file = env_.Files().OpenFileForReading(path_ + relative, error);
    if (file == nullptr) return "";
    // A negative size is taken as 0. A short read returns an empty string instead of partial
    // bytes, as the LinkPlace contract says.
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(file->Size(), 0)), '\0');
    const auto count = static_cast<std::int32_t>(bytes.size());
    return file->Read(bytes.data(), count) == count ? bytes : "";
  }
  testing::ShellLinkHostLimits Limits() const override { return {}; }

 private:
  testing::MemoryEnv env_;
  // Must match the folder made in the constructor; the trailing "\" lets relative paths be
  // appended.
  std::string path_ = "C:\\scratch\\";
};

struct PlaceKind {
  const char* name;
  std::function<std::unique_ptr<LinkPlace>()> make;
};

// Each entry builds a fresh place whenever a fixture is constructed, so scratch folders and
// in-memory files never carry over from one test to the next.
const PlaceKind kPlaces[] = {
    {"Host", [] { return std::unique_ptr<LinkPlace>(new HostPlace); }},
    {"Memory", [] { return std::unique_ptr<LinkPlace>(new MemoryPlace); }},
};

// Names the parameter in test listings.
void PrintTo(const PlaceKind& kind, std::ostream* out) { *out << kind.name; }

// The place's name becomes the test name's suffix; for example,
// Objects/ShellLinkConformance.LoadFailuresAreReported/Memory.
std::string PlaceName(const ::testing::TestParamInfo<PlaceKind>& info) { return info.param.name; }

// Every property of a link, as set and as read back.
struct LinkFields {
  std::string path;
  std::string arguments;
  std::string description;
  std::string working_directory;
  std::string icon_location;
  std::int32_t icon_index = 0;
  std::int32_t show_command = 0;
  // Modifier flags go in the high byte and the key in the low byte, as Program builds it.
  std::uint16_t hotkey = 0;
};

class ShellLinkConformance : public ::testing::TestWithParam<PlaceKind> {
 protected:
  // Every test in this fixture runs with OLE initialised on its thread. A failed ASSERT in SetUp
  // skips the test body, and TearDown balances the call.
  void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), kS_OK); }
  void TearDown() override { OleUninitialize(); }

  // Env::CreateInstance of the place under test, with CoCreateInstance's arguments.
  HResult Create(const Guid& clsid, IUnknown* outer, std::uint32_t context, const Guid& iid,
                 void** object) {
    return place_->Services().CreateInstance(clsid, outer, context, iid, object);
  }
  ComPtr<IShellLinkA> NewLink() {
    ComPtr<IShellLinkA> link;
    // EXPECT is used because ASSERT cannot return from a function that returns a value; after a
    // failed creation, the returned pointer is empty.
    EXPECT_EQ(
        Create(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA, link.PutVoid()),
        kS_OK);
    return link;
  }
  static ComPtr<IPersistFile> FileOf(IShellLinkA& link) {
    // Asks the same object for its file interface; the returned pointer holds its own reference.
    ComPtr<IPersistFile> file;
    EXPECT_EQ(link.QueryInterface(kIID_IPersistFile, file.PutVoid()), kS_OK);
    return file;
  }
  static void SetAll(IShellLinkA& link, const LinkFields& fields) {
    EXPECT_EQ(link.SetPath(fields.path.c_str()), kS_OK);
    EXPECT_EQ(link.SetArguments(fields.arguments.c_str()), kS_OK);
    EXPECT_EQ(link.SetDescription(fields.description.c_str()), kS_OK);
    EXPECT_EQ(link.SetWorkingDirectory(fields.working_directory.c_str()), kS_OK);
    EXPECT_EQ(link.SetIconLocation(fields.icon_location.c_str(), fields.icon_index), kS_OK);
    EXPECT_EQ(link.SetShowCmd(fields.show_command), kS_OK);
    EXPECT_EQ(link.SetHotkey(fields.hotkey), kS_OK);
  }
  static LinkFields GetAll(IShellLinkA& link) {
    // Starts from LinkFields' zero and empty defaults, which stay in place for any getter that
    // fails without writing.
    LinkFields fields;
    EXPECT_EQ(link.GetPath(fields.path), kS_OK);
    EXPECT_EQ(link.GetArguments(fields.arguments), kS_OK);
    EXPECT_EQ(link.GetDescription(fields.description), kS_OK);
    EXPECT_EQ(link.GetWorkingDirectory(fields.working_directory), kS_OK);
    EXPECT_EQ(link.GetIconLocation(fields.icon_location, fields.icon_index), kS_OK);
    EXPECT_EQ(link.GetShowCmd(fields.show_command), kS_OK);
    EXPECT_EQ(link.GetHotkey(fields.hotkey), kS_OK);
    return fields;
  }
  // Compares field by field so that a failure names the property that differs.
  static void ExpectFields(const LinkFields& got, const LinkFields& expected) {
    EXPECT_EQ(got.path, expected.path);
    EXPECT_EQ(got.arguments, expected.arguments);
    EXPECT_EQ(got.description, expected.description);
    EXPECT_EQ(got.working_directory, expected.working_directory);
    EXPECT_EQ(got.icon_location, expected.icon_location);
    EXPECT_EQ(got.icon_index, expected.icon_index);
    EXPECT_EQ(got.show_command, expected.show_command);
    EXPECT_EQ(got.hotkey, expected.hotkey);
  }
  // The link's file name as IPersistFile takes it.
  std::u16string LinkName(const std::string& relative) const {
    std::u16string wide;
    // Turns the UTF-8 path into UTF-16. Code points below 0x10000 become one unit and the rest
    // become a surrogate pair; for example, U+1D11E gives 0xD1E over 0x10000, so the units are
    // 0xD834 and 0xDD1E.
    for (char32_t c : Decode(scratch_.Path() + relative)) {
      if (c < 0x10000) {
        wide.push_back(static_cast<char16_t>(c));
      } else {
        wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        wide.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      }
    }
    return wide;
  }
  // A link to a program in the scratch folder, every property unlike its default.
  LinkFields Program(const std::string& folder, const std::string& description) const {
    LinkFields fields;
    // Each path lies in the scratch folder, so the target that a test writes with WriteFile exists
    // when the link is resolved or saved.
    fields.path = scratch_.Path() + folder + "\\BRONTEL.EXE";
    fields.arguments = "/readme \"two words\"";
    fields.description = description;
    fields.working_directory = scratch_.Path() + "setup";
    fields.icon_location = scratch_.Path() + folder + "\\icons.dll";
    fields.icon_index = 4;
    fields.show_command = kSW_SHOWMAXIMIZED;
    // Control and Alt flags go in the high byte and the key code 'B' in the low byte.
    fields.hotkey = (kHOTKEYF_CONTROL | kHOTKEYF_ALT) << 8 | 'B';
    return fields;
  }

  // What a load of the object under test gives back for `fields`.
  LinkFields AsHostLoads(LinkFields fields) const {
    // Changes the saved fields into what this place's Limits say a load gives back, so one
    // expectation serves both places.
    const testing::ShellLinkHostLimits limits = place_->Limits();
    // A host that does not load the show command gives back kSW_SHOWNORMAL in its place.
    if (limits.show_command_not_loaded) fields.show_command = kSW_SHOWNORMAL;
    if (limits.target_path_is_8bit) {
      std::string path;
      for (char32_t c : Decode(fields.path)) {
        // ASCII passes through unchanged. Code points from 0x80 to 0xFF are written again as
        // two-byte UTF-8, so they survive the 8-bit path; for example, ö (U+00F6) gives 0xC3 0xB6.
        // Anything higher becomes "?".
        if (c < 0x80) {
          path.push_back(static_cast<char>(c));
        } else if (c < 0x100) {  // Latin-1 letters are in the 8-bit code page.
          path.push_back(static_cast<char>(0xC0 | (c >> 6)));
          path.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
          path.push_back('?');
        }
      }
      fields.path = path;
    }
    return fields;
  }

  // place_ is declared before scratch_, so it is built first and scratch_ can bind to it;
  // reversing their order would bind the reference to an empty pointer.
  const std::unique_ptr<LinkPlace> place_ = GetParam().make();
  LinkPlace& scratch_ = *place_;

 private:
  // Well-formed UTF-8 (the tests' own literals) to code points.
  static std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      // The length comes from the lead byte alone: one byte below 0x80, two below 0xE0, three
      // below 0xF0 and four otherwise. Continuation bytes are taken as they come.
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and
      // 0x07 for four. For example, ü is C3 BC: 0xC3 & 0x1F gives 0x03, then (0x03 << 6) | 0x3C
      // gives 0xFC.
      char32_t c = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      out.push_back(c);
      i += static_cast<std::size_t>(length);
    }
    return out;
  }
};

// Without the fixture's OLE initialisation.
class OleConformance : public ::testing::TestWithParam<PlaceKind> {
 protected:
  // This fixture leaves OLE alone so that the test can check creation before, during and after
  // initialisation.
  const std::unique_ptr<LinkPlace> place_ = GetParam().make();
};

TEST_P(OleConformance, CreationNeedsOleOnTheThread) {
  Env& env = place_->Services();
  // The thread must start without OLE; this fails if an earlier test on the thread left OLE
  // initialised.
  ASSERT_FALSE(OleInitialized());
  // A non-null sentinel shows whether the failed creation cleared the out pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(env.CreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA,
                               &object),
            kCO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);

  EXPECT_EQ(OleInitialize(nullptr), kS_OK);
  // Initialisation nests: the second call returns kS_FALSE and needs its own OleUninitialize.
  EXPECT_EQ(OleInitialize(nullptr), kS_FALSE);
  ComPtr<IShellLinkA> link;
  EXPECT_EQ(env.CreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA,
                               link.PutVoid()),
            kS_OK);
  EXPECT_TRUE(link);
  link.Reset();
  OleUninitialize();
  EXPECT_TRUE(OleInitialized());  // one nested call is still open
  OleUninitialize();
  EXPECT_FALSE(OleInitialized());
  EXPECT_EQ(env.CreateInstance(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA,
                               link.PutVoid()),
            kCO_E_NOTINITIALIZED);
  EXPECT_FALSE(link);
  OleUninitialize();  // unbalanced: no effect
  // A non-null argument is refused and does not initialise OLE.
  EXPECT_EQ(OleInitialize(reinterpret_cast<void*>(8)), kE_INVALIDARG);
  EXPECT_FALSE(OleInitialized());
}

TEST_P(ShellLinkConformance, CreationRefusesWhatItCannotMake) {
  const auto outer_link = NewLink();
  // outer_link keeps the object that is offered as the outer unknown alive for the whole loop.
  IUnknown* outer = outer_link.Get();
  const Guid unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  const struct {
    const char* what;
    Guid clsid;
    IUnknown* outer;
    std::uint32_t context;
    Guid iid;
    HResult expected;
  } cases[] = {
      {"aggregation", kCLSID_ShellLink, outer, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA,
       kCLASS_E_NOAGGREGATION},
      {"out of process", kCLSID_ShellLink, nullptr, 0x4, kIID_IShellLinkA, kREGDB_E_CLASSNOTREG},
      {"unknown class", unknown, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA,
       kREGDB_E_CLASSNOTREG},
      {"unknown interface", kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, unknown,
       kE_NOINTERFACE},
      {"file interface", kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IPersistFile,
       kS_OK},
      {"root interface", kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IUnknown, kS_OK},
  };
  for (const auto& c : cases) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(Create(c.clsid, c.outer, c.context, c.iid, object.PutVoid()), c.expected) << c.what;
    // Whether the pointer was filled must match whether the expected result succeeds, so every
    // refusal must leave the pointer empty.
    EXPECT_EQ(static_cast<bool>(object), Succeeded(c.expected)) << c.what;
  }
  // A null out pointer is refused before anything else is checked.
  EXPECT_EQ(Create(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA, nullptr),
            kE_POINTER);
}

TEST_P(ShellLinkConformance, EachInterfaceCarriesOneReference) {
  // Raw pointers with manual Release calls let the test see the reference counts that Release
  // returns.
  void* raw = nullptr;
  ASSERT_EQ(Create(kCLSID_ShellLink, nullptr, kCLSCTX_INPROC_SERVER, kIID_IShellLinkA, &raw),
            kS_OK);
  auto* link = static_cast<IShellLinkA*>(raw);
  void* file = nullptr;
  ASSERT_EQ(link->QueryInterface(kIID_IPersistFile, &file), kS_OK);
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(link->QueryInterface(Guid{1, 2, 3, {4}}, &none), kE_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(link->QueryInterface(kIID_IPersistFile, nullptr), kE_POINTER);
  Guid clsid{};
  EXPECT_EQ(static_cast<IPersistFile*>(file)->GetClassID(clsid), kS_OK);
  EXPECT_EQ(clsid, kCLSID_ShellLink);
  // The file interface works on the same object as the link interface.
  EXPECT_EQ(static_cast<IPersistFile*>(file)->IsDirty(), kS_FALSE);
  EXPECT_EQ(link->SetDescription("changed"), kS_OK);
  EXPECT_EQ(static_cast<IPersistFile*>(file)->IsDirty(), kS_OK);
  // The file interface still holds its reference, so releasing the link leaves a count of 1; the
  // last release returns 0.
  EXPECT_EQ(link->Release(), 1u);
  EXPECT_EQ(static_cast<IPersistFile*>(file)->Release(), 0u);
}

// Every property survives a save and a load into a new object, with texts in several scripts
// and one character outside the basic plane.
TEST_P(ShellLinkConformance, LoadReadsBackEveryPropertySaved) {
  const struct {
    const char* what;
    std::string folder;
    std::string description;
  } cases[] = {
      {"plain", "Program Files\\Brontel", "Brontel 2.02"},
      {"several scripts", "Prögrämme\\Бронтель\\程序", "Grüße, 日本語, Ελληνικά, 𝄞"},
  };
  for (const auto& c : cases) {
    // Each case's failures are labelled with its name, because both cases run through the same
    // statements.
    SCOPED_TRACE(c.what);
    const LinkFields fields = Program(c.folder, c.description);
    scratch_.WriteFile(c.folder + "\\BRONTEL.EXE", "MZ program");
    // The ".keep" file makes WriteFile create the links folder, since Save does not create missing
    // folders, as SaveFailuresWriteNothing checks.
    scratch_.WriteFile("links\\.keep", "");
    const std::u16string name = LinkName("links\\" + std::string(c.what) + ".lnk");
    {
      // The block destroys the first object before the load, so the second object reads only what
      // the file holds.
      const auto link = NewLink();
      SetAll(*link, fields);
      ExpectFields(GetAll(*link), fields);
      ASSERT_EQ(FileOf(*link)->Save(name.c_str(), true), kS_OK);
    }
    const auto link = NewLink();
    const auto file = FileOf(*link);
    ASSERT_EQ(file->Load(name.c_str(), kSTGM_READ | kSTGM_SHARE_DENY_WRITE), kS_OK);
    EXPECT_EQ(file->IsDirty(), kS_FALSE);
    // Compared against AsHostLoads, so the host's known shortfalls are expected and every other
    // field must match exactly.
    ExpectFields(GetAll(*link), AsHostLoads(fields));
    std::u16string current;
    EXPECT_EQ(file->GetCurFile(current), kS_OK);
    // After a load, GetCurFile reports the name that was passed to Load, in UTF-16.
    EXPECT_EQ(current, name);
  }
}

// What the installer does: a link to a target that exists, every field set (empty texts
// included), resolved without a user interface and saved once. Its bytes are those of the longer
// way (saved with the target alone, loaded again, resolved, every field set, saved again): what
// resolving records of the target is in the one save already.
TEST_P(ShellLinkConformance, OneSaveWritesWhatALoadResolveAndRewriteWould) {
  LinkFields fields = Program("Brontel", "");
  fields.arguments = "";
  fields.show_command = kSW_SHOWNORMAL;
  fields.hotkey = 0;
  fields.icon_index = 0;
  // Resolving without a user interface accepts any match and updates the link with what it finds
  // about the target.
  constexpr std::uint32_t kResolve = kSLR_NO_UI | kSLR_ANY_MATCH | kSLR_UPDATE;
  scratch_.WriteFile("Brontel\\BRONTEL.EXE", "MZ program");
  scratch_.WriteFile("links\\.keep", "");
  const std::u16string once = LinkName("links\\once.lnk");
  const std::u16string twice = LinkName("links\\twice.lnk");
  {
    const auto link = NewLink();
    SetAll(*link, fields);
    ASSERT_EQ(link->Resolve(0, kResolve), kS_OK);
    // The short way: set every field, resolve, then save once.
    ASSERT_EQ(FileOf(*link)->Save(once.c_str(), true), kS_OK);
  }
  {
    const auto link = NewLink();
    ASSERT_EQ(link->SetPath(fields.path.c_str()), kS_OK);
    // The long way begins with a link that holds only the target path.
    ASSERT_EQ(FileOf(*link)->Save(twice.c_str(), true), kS_OK);
  }
  {
    const auto link = NewLink();
    const auto file = FileOf(*link);
    ASSERT_EQ(file->Load(twice.c_str(), kSTGM_READ | kSTGM_SHARE_DENY_WRITE), kS_OK);
    ASSERT_EQ(link->Resolve(0, kResolve), kS_OK);
    SetAll(*link, fields);
    // The long way ends by loading, resolving, setting every field and saving again to the same
    // file.
    ASSERT_EQ(file->Save(twice.c_str(), true), kS_OK);
  }
  const auto link = NewLink();
  ASSERT_EQ(FileOf(*link)->Load(once.c_str(), kSTGM_READ), kS_OK);
  // Also confirms that the single save loads back with every field, including the empty ones.
  ExpectFields(GetAll(*link), fields);
  const std::string once_bytes = scratch_.Read("links\\once.lnk");
  const std::string twice_bytes = scratch_.Read("links\\twice.lnk");
  ASSERT_FALSE(once_bytes.empty());
  ASSERT_EQ(once_bytes.size(), twice_bytes.size());
  // Compares byte by byte so that a difference reports its offset; the size was checked first so
  // that both indices stay in range.
  for (std::size_t i = 0; i < once_bytes.size(); ++i) {
    EXPECT_EQ(once_bytes[i], twice_bytes[i]) << "byte " << i << " of " << once_bytes.size();
  }
}

TEST_P(ShellLinkConformance, SaveWithoutANameWritesTheCurrentFile) {
  const LinkFields fields = Program("Brontel", "first");
  scratch_.WriteFile("Brontel\\BRONTEL.EXE", "MZ");
  scratch_.WriteFile("links\\.keep", "");
  const std::u16string name = LinkName("links\\Brontel.lnk");
  {
    const auto link = NewLink();
    const auto file = FileOf(*link);
    SetAll(*link, fields);
    ASSERT_EQ(file->Save(name.c_str(), true), kS_OK);
    // A save clears the dirty flag, and the description change that follows sets it again.
    EXPECT_EQ(file->IsDirty(), kS_FALSE);
    ASSERT_EQ(link->SetDescription("second"), kS_OK);
    EXPECT_EQ(file->IsDirty(), kS_OK);
    // A null name with false writes to the file that was last saved, carrying the second
    // description.
    ASSERT_EQ(file->Save(nullptr, false), kS_OK);
  }
  const auto link = NewLink();
  ASSERT_EQ(FileOf(*link)->Load(name.c_str(), kSTGM_READ), kS_OK);
  std::string description;
  link->GetDescription(description);
  EXPECT_EQ(description, "second");
}

TEST_P(ShellLinkConformance, LoadFailuresAreReported) {
  // Two hundred bytes of "x" are long enough to be read but are not in the link format.
  scratch_.WriteFile("links\\garbage.lnk", std::string(200, 'x'));
  scratch_.WriteFile("links\\empty.lnk", "");
  const struct {
    const char* what;
    std::u16string name;
    bool null_name;
    HResult expected;  // kE_FAIL: any failure
  } cases[] = {
      {"null name", u"", true, kE_INVALIDARG},
      {"empty name", u"", false, kE_INVALIDARG},
      {"missing file", LinkName("links\\none.lnk"), false, HResultFromWin32(kErrorFileNotFound)},
      {"missing folder", LinkName("none\\none.lnk"), false, kE_FAIL},
      {"not a link", LinkName("links\\garbage.lnk"), false, kE_FAIL},
      {"empty file", LinkName("links\\empty.lnk"), false, kE_FAIL},
      {"a folder", LinkName("links"), false, kE_FAIL},
  };
  {
    // The reason stays with the thread for the caller's message.
    const auto link = NewLink();
    const auto file = FileOf(*link);
    const std::u16string name = LinkName("links\\none.lnk");
    // This load is checked before the loop so that the error code read next comes from this
    // failure.
    ASSERT_EQ(file->Load(name.c_str(), kSTGM_READ), HResultFromWin32(kErrorFileNotFound));
    // The thread's last error keeps the Win32 code behind the HRESULT.
    EXPECT_EQ(LastSystemError(), kErrorFileNotFound);
  }
  for (const auto& c : cases) {
    const auto link = NewLink();
    // null_name separates a null pointer from an empty string, which two cases both need.
    const HResult result = FileOf(*link)->Load(c.null_name ? nullptr : c.name.c_str(), kSTGM_READ);
    // kE_FAIL in a case means any failing result is accepted, because the host may report these
    // failures with different codes.
    if (c.expected == kE_FAIL) {
      EXPECT_TRUE(Failed(result)) << c.what << ": " << std::hex << result;
    } else {
      EXPECT_EQ(result, c.expected) << c.what;
    }
  }
}

TEST_P(ShellLinkConformance, SaveFailuresWriteNothing) {
  scratch_.WriteFile("Brontel\\BRONTEL.EXE", "MZ");
  const auto link = NewLink();
  const auto file = FileOf(*link);
  SetAll(*link, Program("Brontel", "Brontel"));
  // An empty name is refused before any file is touched.
  EXPECT_EQ(file->Save(u"", true), kE_INVALIDARG);
  const std::u16string name = LinkName("no such folder\\Brontel.lnk");
  EXPECT_TRUE(Failed(file->Save(name.c_str(), true)));
  // The failed save must not create the missing folder.
  EXPECT_FALSE(scratch_.Exists("no such folder"));
  std::u16string current = u"x";
  // After only failed saves, the object has no current file, and GetCurFile returns kS_FALSE.
  EXPECT_EQ(file->GetCurFile(current), kS_FALSE);
  // The fields set earlier remain unsaved, so the object stays dirty.
  EXPECT_EQ(file->IsDirty(), kS_OK);
}

TEST_P(ShellLinkConformance, SettersRefuseWhatAFileCannotHold) {
  const auto link = NewLink();
  // 65535 characters is the longest text accepted; one character more is refused.
  const std::string longest(65535, 'a');
  const std::string too_long(65536, 'a');
  EXPECT_EQ(link->SetPath(nullptr), kE_INVALIDARG);
  EXPECT_EQ(link->SetArguments(nullptr), kE_INVALIDARG);
  EXPECT_EQ(link->SetDescription(nullptr), kE_INVALIDARG);
  EXPECT_EQ(link->SetWorkingDirectory(nullptr), kE_INVALIDARG);
  EXPECT_EQ(link->SetIconLocation(nullptr, 3), kE_INVALIDARG);
  EXPECT_EQ(link->SetDescription(too_long.c_str()), kE_INVALIDARG);
  EXPECT_EQ(link->SetArguments(too_long.c_str()), kE_INVALIDARG);
  EXPECT_EQ(link->SetWorkingDirectory(too_long.c_str()), kE_INVALIDARG);
  EXPECT_EQ(link->SetIconLocation(too_long.c_str(), 3), kE_INVALIDARG);
  std::string icon;
  std::int32_t index = -1;
  // The index is written over the -1 sentinel, so the check shows that the refused call never
  // stored 3.
  EXPECT_EQ(link->GetIconLocation(icon, index), kS_OK);
  EXPECT_EQ(index, 0);  // a refused icon location leaves the index alone too
  EXPECT_EQ(link->SetDescription(longest.c_str()), kS_OK);
  // An empty text is accepted and reads back as empty, replacing the earlier description.
  EXPECT_EQ(link->SetDescription(""), kS_OK);
  std::string description = "x";
  EXPECT_EQ(link->GetDescription(description), kS_OK);
  EXPECT_EQ(description, "");
}

// Each fixture runs once for each entry in kPlaces, under the names Host and Memory.
INSTANTIATE_TEST_SUITE_P(Objects, OleConformance, ::testing::ValuesIn(kPlaces), PlaceName);
INSTANTIATE_TEST_SUITE_P(Objects, ShellLinkConformance, ::testing::ValuesIn(kPlaces), PlaceName);

}  // namespace
}  // namespace brontel::platform
