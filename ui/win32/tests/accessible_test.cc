// A container's object as a reader walks it in one go: the IEnumVARIANT it offers gives the
// children that accChildCount counts and accChild names, in the same order, however it is
// stepped.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/testing/test_backend.h"
#include "ui/tests/test_form.h"
#include "ui/win32/accessible.h"
#include "ui/win32/win32_peer.h"

namespace brontel::ui {
namespace {

using win32::Oleacc;

// Labels and a gauge drawn by the form (elements) between a button and an edit box (windows).
constexpr char kLayout[] =
    "frmTest: TTestForm\n"
    "  ClientSize = 300, 200\n"
    "  Caption = \"Walk\"\n"
    "title: Label in frmTest\n"
    "  Bounds = 10, 10\n"
    "  Caption = \"Title\"\n"
    "btnGo: Button in frmTest\n"
    "  Bounds = 10, 40, 80, 25\n"
    "  Caption = \"Go\"\n"
    "prompt: Label in frmTest\n"
    "  Bounds = 10, 80\n"
    "  Caption = \"Name:\"\n"
    "  FocusControl = txtName\n"
    "txtName: Edit in frmTest\n"
    "  Bounds = 10, 100, 200, 24\n"
    "g: Gauge in frmTest\n"
    "  Bounds = 10, 140, 200, 24\n";

// What a variant of a walk (or an answer of accChild) names: "element N" for a child id of the
// container, "window NAME" for the object of a control's window.
std::string Describe(const VARIANT& child) {
  if (child.vt == VT_I4) return "element " + std::to_string(child.lVal);
  if (child.vt != VT_DISPATCH || child.pdispVal == nullptr) return "vt " + std::to_string(child.vt);
  IAccessible* object = nullptr;
  if (FAILED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
    return "no IAccessible";
  }
  HWND window = nullptr;
  Oleacc().window_from_accessible_object(object, &window);
  object->Release();
  const win32::WindowedPeer* peer = win32::WindowedPeer::FromWindow(window);
  return peer != nullptr ? "window " + peer->GetControl().Name() : "window ?";
}

class ContainerEnumerationTest : public ::testing::Test {
 protected:
  ContainerEnumerationTest() : app_(testing::CreateTestBackend()) {
    app_.CreateForm(form_, kLayout);
    form_->Show();
    app_.ProcessMessages();
    HWND window = PeerOf<win32::WindowedPeer>(form_)->Window();
    EXPECT_EQ(
        Oleacc().accessible_object_from_window(window, static_cast<DWORD>(OBJID_CLIENT),
                                               IID_IAccessible, reinterpret_cast<void**>(&object_)),
        S_OK);
  }
  ~ContainerEnumerationTest() override {
    if (object_ != nullptr) object_->Release();
  }

  // The children as accChildCount and accChild give them.
  std::vector<std::string> ByChildId() const {
    LONG count = 0;
    EXPECT_EQ(object_->get_accChildCount(&count), S_OK);
    std::vector<std::string> children;
    for (LONG id = 1; id <= count; ++id) {
      VARIANT child;
      ::VariantInit(&child);
      child.vt = VT_I4;
      child.lVal = id;
      IDispatch* dispatch = nullptr;
      const HRESULT found = object_->get_accChild(child, &dispatch);
      EXPECT_TRUE(found == S_OK || found == S_FALSE) << id;
      if (found == S_OK) {
        child.vt = VT_DISPATCH;
        child.pdispVal = dispatch;
      }
      children.push_back(Describe(child));
      ::VariantClear(&child);
    }
    return children;
  }

  // Up to `count` children from `walk` in one call, checking what it says it gave.
  static std::vector<std::string> Take(IEnumVARIANT* walk, ULONG count) {
    std::vector<VARIANT> got(count);
    ULONG fetched = 12345;
    const HRESULT result = walk->Next(count, got.data(), &fetched);
    EXPECT_LE(fetched, count);
    EXPECT_EQ(result, fetched == count ? S_OK : S_FALSE);
    std::vector<std::string> children;
    for (ULONG i = 0; i < fetched && i < count; ++i) {
      children.push_back(Describe(got[i]));
      ::VariantClear(&got[i]);
    }
    return children;
  }

  IEnumVARIANT* Walk() const {
    IEnumVARIANT* walk = nullptr;
    EXPECT_EQ(object_->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk)), S_OK);
    return walk;
  }

  Application app_;
  TestForm* form_ = nullptr;
  IAccessible* object_ = nullptr;
};

TEST_F(ContainerEnumerationTest, OneByOneTheWalkGivesWhatAccChildGives) {
  ASSERT_NE(object_, nullptr);
  const std::vector<std::string> expected = {"element 1", "window btnGo", "element 3",
                                             "window txtName", "element 5"};
  ASSERT_EQ(ByChildId(), expected);
  IEnumVARIANT* walk = Walk();
  ASSERT_NE(walk, nullptr);
  std::vector<std::string> walked;
  for (std::size_t i = 0; i <= expected.size(); ++i) {
    VARIANT child;
    ::VariantInit(&child);
    // One at a time a reader may leave out the count fetched.
    const HRESULT result = walk->Next(1, &child, nullptr);
    if (result != S_OK) {
      EXPECT_EQ(result, S_FALSE);
      break;
    }
    walked.push_back(Describe(child));
    ::VariantClear(&child);
  }
  EXPECT_EQ(walked, expected);
  // The walk is the container's own: it answers as the container.
  IAccessible* same = nullptr;
  ASSERT_EQ(walk->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&same)), S_OK);
  LONG count = 0;
  EXPECT_EQ(same->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 5);
  same->Release();
  walk->Release();
}

TEST_F(ContainerEnumerationTest, SkipResetAndCloneKeepTheirPlace) {
  ASSERT_NE(object_, nullptr);
  const std::vector<std::string> all = ByChildId();
  ASSERT_EQ(all.size(), 5u);
  IEnumVARIANT* walk = Walk();
  ASSERT_NE(walk, nullptr);
  auto from = [&all](std::size_t first) {
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
  };

  EXPECT_EQ(Take(walk, 7), all) << "more asked than there are: all of them, and S_FALSE";
  EXPECT_EQ(Take(walk, 1), std::vector<std::string>{}) << "at the end";
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(walk->Skip(2), S_OK);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(walk->Clone(&clone), S_OK);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Take(walk, 1), std::vector<std::string>{all[2]});
  EXPECT_EQ(Take(clone, 5), from(2)) << "the clone goes on from where it was made";
  EXPECT_EQ(clone->Reset(), S_OK);
  EXPECT_EQ(Take(clone, 2), std::vector<std::string>(all.begin(), all.begin() + 2));
  EXPECT_EQ(Take(walk, 5), from(3)) << "the clone's steps are not the walk's";
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(walk->Skip(9), S_FALSE) << "skipping past the end";
  EXPECT_EQ(Take(walk, 1), std::vector<std::string>{});
  // A clone holds the container: it still walks after everything else let go.
  clone->Reset();
  walk->Release();
  object_->Release();
  object_ = nullptr;
  EXPECT_EQ(Take(clone, 5), all);
  clone->Release();
}

}  // namespace
}  // namespace brontel::ui
