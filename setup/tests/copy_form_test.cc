// The extraction dialog made from its layout with the real archive component: the component's
// settings, the progress handler's gauge arithmetic, Cancel, and the site database's name.
#include "setup/copy_form.h"

#include <gtest/gtest.h>

#include "setup/core/installation.h"
#include "setup/dialog_progress.h"
#include "setup/main_form.h"
#include "setup/tests/install_fixture.h"
#include "ui/application.h"
#include "ui/testing/accessibility_tree.h"
#include "ui/testing/label_fit.h"
#include "ui/testing/test_backend.h"
#include "ui/testing/user_input.h"

namespace brontel {
namespace {

class CopyFormTest : public ::testing::Test {
 protected:
  // The main window first, as in the installer: the dialog is never the main form.
  CopyFormTest() : app_(ui::testing::CreateTestBackend()) {
    app_.CreateForm(frmMain);
    app_.CreateForm(frmCopy);
  }
  ~CopyFormTest() override { frmMain = nullptr; }

  // What the component does while it decodes a body.
  int Report(std::int32_t percentage) {
    frmCopy->Vondral1->OnShowProgress(percentage);
    return frmCopy->Gauge1->Progress();
  }

  ui::Application app_;
  TfrmCopy* frmCopy = nullptr;
};

TEST_F(CopyFormTest, TheArchiveComponentTakesItsSettingsFromTheLayout) {
  ASSERT_NE(frmCopy->Vondral1, nullptr);
  EXPECT_EQ(frmCopy->Vondral1->ClassName(), "TVondral");
  EXPECT_TRUE(frmCopy->Vondral1->MakeDirectories);
  EXPECT_FALSE(frmCopy->Vondral1->ExceptionOnFileError);
  EXPECT_EQ(frmCopy->Vondral1->Key, 0);
  EXPECT_EQ(&frmCopy->Vondral1->FileSystem(), &app_.Env().Files());
  EXPECT_TRUE(frmCopy->Vondral1->OnShowProgress);
  EXPECT_EQ(frmCopy->Label1->Caption(), ".");
  EXPECT_EQ(frmCopy->Gauge1->Progress(), 0);
}

// The gauge shows the share of the whole payload: every entry counts 1/FileCount(), the current
// one by the percentage of its body so far. Each report is a running percentage of one body, so
// a report never adds to the one before.
TEST_F(CopyFormTest, TheGaugeShowsTheShareOfThePayloadDone) {
  frmCopy->SetFileCount(5);
  // A body of 20,000 bytes reports 40, 81 and 100.
  EXPECT_EQ(Report(40), 8);
  EXPECT_EQ(Report(81), 16);
  EXPECT_EQ(Report(100), 20);
  frmCopy->EntryDone(0);
  EXPECT_EQ(frmCopy->Gauge1->Progress(), 20);

  frmCopy->BeginEntry(1);
  EXPECT_EQ(Report(0), 20);
  EXPECT_EQ(Report(40), 28);
  EXPECT_EQ(Report(20), 28) << "the gauge never goes back";
  EXPECT_EQ(Report(500), 40) << "a body counts at most whole";
  EXPECT_EQ(Report(-7), 40);
  // Entries that report nothing (stored bodies, a kept file) still count when done.
  frmCopy->EntryDone(1);
  frmCopy->BeginEntry(2);
  frmCopy->EntryDone(2);
  frmCopy->BeginEntry(3);
  frmCopy->EntryDone(3);
  EXPECT_EQ(frmCopy->Gauge1->Progress(), 80);
  frmCopy->BeginEntry(4);
  EXPECT_EQ(Report(99), 99);
  frmCopy->EntryDone(4);
  EXPECT_EQ(frmCopy->Gauge1->Progress(), 100);
}

TEST_F(CopyFormTest, ThirdsReachAHundredOnlyWithTheLastEntry) {
  frmCopy->SetFileCount(3);
  frmCopy->EntryDone(0);
  EXPECT_EQ(frmCopy->Gauge1->Progress(), 33);
  frmCopy->BeginEntry(1);
  frmCopy->EntryDone(1);
  EXPECT_EQ(frmCopy->Gauge1->Progress(), 66);
  frmCopy->BeginEntry(2);
  EXPECT_EQ(Report(100), 100);
}

TEST_F(CopyFormTest, ManyEntriesDoNotOverflow) {
  frmCopy->SetFileCount(0x7FFFFFFF);
  frmCopy->BeginEntry(0x7FFFFFFE);
  EXPECT_EQ(Report(100), 100);
}

TEST_F(CopyFormTest, WithoutEntriesTheGaugeStaysAtNought) {
  frmCopy->SetFileCount(0);
  EXPECT_EQ(Report(100), 0);
}

// Not while an installation extracts through it (the installation tests show that): then it is
// the installation's cancel.
TEST_F(CopyFormTest, CancelOnlyHidesTheDialog) {
  ASSERT_TRUE(ui::testing::ActivateWindow(*frmCopy));
  ui::testing::Click(*frmCopy->btnCopyCancel);
  EXPECT_FALSE(frmCopy->Visible());
  EXPECT_FALSE(app_.Terminated());
  EXPECT_NE(frmCopy, nullptr);
}

// What a screen reader finds in the dialog as it goes: the window by the title it shows, the file
// being extracted and the gauge's percentage, read through the toolkit's accessibility
// interface.
TEST_F(CopyFormTest, AScreenReaderFindsTheFileAndThePercentage) {
  using Row = ui::testing::AccessibleRow;
  DialogProgress observer(app_, frmCopy);
  frmCopy->Show();
  app_.ProcessMessages();
  for (std::size_t i = 0; i < testing::kPayloadFiles.size(); ++i) {
    observer.EntryStarting(static_cast<std::int32_t>(i), testing::kPayloadFiles[i]);
    for (const int percent : {0, 12, 100}) {
      frmCopy->Gauge1->SetProgress(percent);
      const std::vector<Row> expected = {
          {0, "frmCopy", "window", "Extracting Files", ""},
          {1, "Panel3", "pane", "", ""},
          {2, "Label2", "static text", "Extracting Files", ""},
          {2, "Label1", "static text", "Extracting: " + testing::kPayloadFiles[i], ""},
          {2, "Gauge1", "progress bar", "", std::to_string(percent) + "%"},
          {2, "btnCopyCancel", "push button", "Cancel", ""},
      };
      SCOPED_TRACE(testing::kPayloadFiles[i] + " at " + std::to_string(percent) + "%");
      ui::testing::ExpectAccessibleTree(ui::testing::ReadAccessibleTree(*frmCopy), expected);
    }
  }
}

// The dialog draws no caption, yet a reader announces it by the title it shows.
TEST_F(CopyFormTest, AScreenReaderAnnouncesTheDialogAsExtractingFiles) {
  frmCopy->Show();
  app_.ProcessMessages();
  EXPECT_EQ(ui::testing::ReadWindowName(*frmCopy), "Extracting Files");
  EXPECT_EQ(frmCopy->Caption(), "");
}

// A screen reader is told when the file changes and as the gauge moves, and only then.
TEST_F(CopyFormTest, TheFileAndThePercentageAreAnnouncedAsTheyChange) {
  DialogProgress observer(app_, frmCopy);
  ASSERT_TRUE(ui::testing::ActivateWindow(*frmCopy));
  ui::testing::AccessibleEventRecorder recorder;
  observer.EntryStarting(0, testing::kPayloadFiles[0]);
  frmCopy->Gauge1->SetProgress(12);
  frmCopy->Gauge1->SetProgress(12);
  frmCopy->Gauge1->SetProgress(100);
  observer.EntryStarting(1, testing::kPayloadFiles[1]);
  app_.ProcessMessages();
  std::vector<std::string> changes;
  for (const std::string& event : recorder.Events()) {
    if (event.starts_with("name ") || event.starts_with("value ")) changes.push_back(event);
  }
  EXPECT_EQ(changes, (std::vector<std::string>{"name Label1", "value Gauge1", "value Gauge1",
                                               "name Label1"}));
}

TEST(SiteDatabaseTest, OnlyTheWholeNameInAnyCaseCounts) {
  struct Case {
    const char* name;
    bool is_site_database;
  };
  for (const Case& c : {Case{"SITES.INI", true}, Case{"sites.ini", true}, Case{"Sites.Ini", true},
                        Case{"data\\SITES.INI", false}, Case{"SITES.INI ", false},
                        Case{"SITES.IN", false}, Case{"SITES_INI", false}, Case{"", false}}) {
    EXPECT_EQ(IsSiteDatabase(c.name), c.is_site_database) << c.name;
  }
}

// The dialog's texts show whole on screens of the usual densities, with the name of every file
// of the payload.
TEST_F(CopyFormTest, EveryTextShowsWholeAtEveryDensity) {
  DialogProgress observer(app_, frmCopy);
  for (const int dpi : {96, 120, 144, 192}) {
    ui::testing::SetDensity(*frmCopy, dpi);
    for (std::size_t i = 0; i < testing::kPayloadFiles.size(); ++i) {
      observer.EntryStarting(static_cast<std::int32_t>(i), testing::kPayloadFiles[i]);
      EXPECT_EQ(ui::testing::CutLabels(*frmCopy, dpi), std::vector<std::string>{});
    }
  }
  ui::testing::SetDensity(*frmCopy, 0);
}

}  // namespace
}  // namespace brontel
