// An installation of the payload this program carries, shown in a dialog made by the test:
// what the gauge shows through a whole extraction, and the files' dates and attributes.
#include <gtest/gtest.h>

#include "archive/vondral.h"
#include "platform/file_system.h"
#include "setup/copy_form.h"
#include "setup/core/installation.h"
#include "setup/dialog_progress.h"
#include "setup/tests/install_fixture.h"
#include "setup/wizard_boxes.h"
#include "ui/testing/test_backend.h"

namespace brontel {
namespace {

using testing::kPayloadFiles;
using testing::PayloadFile;

// The wizard's progress, which also notes the gauge as the extraction ends (the dialog goes then).
class GaugeAtEnd : public DialogProgress {
 public:
  GaugeAtEnd(ui::Application& app, TfrmCopy*& dialog,
             std::vector<std::pair<std::string, int>>& seen)
      : DialogProgress(app, dialog), dialog_(dialog), seen_(seen) {}
  void ExtractionDone() override {
    seen_.emplace_back("end", dialog_->Gauge1->Progress());
    DialogProgress::ExtractionDone();
  }

 private:
  TfrmCopy*& dialog_;
  std::vector<std::pair<std::string, int>>& seen_;
};

class ExtractPayloadTest : public ::testing::Test {
 protected:
  ExtractPayloadTest() : app_(ui::testing::CreateTestBackend()), boxes_(app_) {
    app_.SetEnv(&services_);
  }

  // Installs into C:\Brontel (no backups, no shortcut, no README) with a new dialog and returns
  // what its gauge showed: after each progress report, and as each entry's file is about to be
  // made ("start"), in order.
  std::vector<std::pair<std::string, int>> Extract() {
    TfrmCopy* dialog = nullptr;
    app_.CreateForm(dialog);
    dialog->Show();
    std::vector<std::pair<std::string, int>> seen;
    TShowProgressEvent handler = dialog->Vondral1->OnShowProgress;
    dialog->Vondral1->OnShowProgress = [&seen, handler, dialog](std::int32_t& percentage) {
      handler(percentage);
      seen.emplace_back("progress", dialog->Gauge1->Progress());
    };
    dialog->Vondral1->OnCheckFile = [&seen, dialog](std::string&, TVProcessMode) {
      seen.emplace_back("start", dialog->Gauge1->Progress());
    };
    InstallPlan plan;
    plan.DestDir = "C:\\Brontel";
    plan.AddShortcut = false;
    plan.ViewReadme = false;
    GaugeAtEnd progress(app_, dialog, seen);
    WizardBoxes boxes(app_);
    Installation installation(services_, *dialog->Vondral1, plan,
                              InstallWatch(progress, boxes, boxes));
    EXPECT_EQ(installation.Run(), InstallOutcome::kInstalled);
    file_count_ = installation.FileCount();
    return seen;
  }

  // The gauge at each entry's start.
  static std::vector<int> Starts(const std::vector<std::pair<std::string, int>>& seen) {
    std::vector<int> starts;
    for (const auto& [what, value] : seen) {
      if (what == "start") starts.push_back(value);
    }
    return starts;
  }

  static void ExpectRisingToAHundred(const std::vector<std::pair<std::string, int>>& seen) {
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i) {
      EXPECT_LE(seen[i - 1].second, seen[i].second) << "at " << i;
    }
    // Full only once the last file is under way.
    std::size_t last_start = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      if (seen[i].first == "start") last_start = i;
    }
    for (std::size_t i = 0; i <= last_start; ++i) EXPECT_LT(seen[i].second, 100) << i;
    EXPECT_EQ(seen.back().second, 100);
  }

  testing::InstallEnvironment env_;
  testing::RecordingEnv services_{&env_.Services()};
  ui::Application app_;
  std::int32_t file_count_ = 0;
  ui::testing::DialogRecorder boxes_;
};

TEST_F(ExtractPayloadTest, TheGaugeRisesWithThePayloadAndEndsAtAHundred) {
  const auto seen = Extract();
  ExpectRisingToAHundred(seen);
  // Every entry counts one fifth, whether or not its body reports progress, and the first
  // file alone does not fill the gauge.
  EXPECT_EQ(Starts(seen), (std::vector<int>{0, 20, 40, 60, 80}));
  // The first file is coded and big enough to report many times on its way to 20.
  std::size_t first_file_reports = 0;
  for (std::size_t i = 1; i < seen.size() && seen[i].first == "progress"; ++i) {
    ++first_file_reports;
    EXPECT_LE(seen[i].second, 20);
  }
  EXPECT_GT(first_file_reports, 10u);
  EXPECT_EQ(seen[first_file_reports].second, 20);
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(file_count_, 5);
}

TEST_F(ExtractPayloadTest, AKeptSiteDatabaseCountsAsDone) {
  Extract();
  boxes_.Answer(ui::ModalResult::kYes);
  const auto seen = Extract();
  ExpectRisingToAHundred(seen);
  // Nothing is made for the kept file; the next one starts at four fifths.
  EXPECT_EQ(Starts(seen), (std::vector<int>{0, 20, 40, 80}));
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, testing::kKeepQuestion);
}

TEST_F(ExtractPayloadTest, FilesGetTheirContentDateAndAttributesFromTheArchive) {
  Extract();
  // The archive as listed by the component.
  TVondral archive(platform::FileSystem::Default());
  const auto stream = TVondral::OpenResourceStream("data", "");
  TStringList entries;
  archive.ScanCompressedStream(*stream, entries);
  ASSERT_EQ(entries.Lines(), kPayloadFiles);

  platform::FileSystem& files = env_.Files();
  constexpr std::uint32_t kKept = platform::kAttrReadOnly | platform::kAttrHidden |
                                  platform::kAttrSystem | platform::kAttrArchive;
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string& name = entries.Strings(i);
    SCOPED_TRACE(name);
    const auto* info = dynamic_cast<const TVondralFileInfo*>(entries.Objects(i));
    ASSERT_NE(info, nullptr);
    const std::string path = "C:\\Brontel\\" + name;
    EXPECT_EQ(env_.Read(path), PayloadFile(name));
    EXPECT_EQ(env_.MemoryFiles()->DosDateTime(path), info->FileDate);
    const auto attributes = files.GetAttributes(path);
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(*attributes & kKept, info->Attributes & kKept);
  }
}

}  // namespace
}  // namespace brontel
