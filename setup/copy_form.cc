/*
 * Binds the extraction dialog to its layout and drives its gauge. The form registers the archive
 * component's class, publishes the cancel and progress handlers under the names the layout refers
 * to, then looks up its components by name. Vondral1ShowProgress and EntryDone both feed
 * RaiseGauge with hundredths of entries. RaiseGauge divides them by the file count and only ever
 * moves the gauge up.
 */
#include "setup/copy_form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/class_registry.h"
#include "ui/handler_table.h"

namespace brontel {

TfrmCopy::TfrmCopy(ui::Application& app) : ui::Form(app, "TfrmCopy", "COPY") {}

void TfrmCopy::AddClasses(ui::ClassRegistry& classes) { classes.Add<VondralComponent>("TVondral"); }

void TfrmCopy::PublishHandlers(ui::HandlerTable& handlers) {
  using ui::Component;
  handlers.Add<ui::NotifyEvent>("btnCopyCancelClick",
                                [this](Component& s) { btnCopyCancelClick(s); });
  handlers.Add<ShowProgressEvent>(
      "Vondral1ShowProgress",
      [this](Component& s, std::int32_t& percentage) { Vondral1ShowProgress(s, percentage); });
}

void TfrmCopy::BindComponents() {
  Panel3 = &Get<ui::Panel>("Panel3");
  Gauge1 = &Get<ui::Gauge>("Gauge1");
  Label1 = &Get<ui::Label>("Label1");
  Label2 = &Get<ui::Label>("Label2");
  btnCopyCancel = &Get<ui::Button>("btnCopyCancel");
  Vondral1 = &Get<VondralComponent>("Vondral1");
}

void TfrmCopy::Vondral1ShowProgress(ui::Component&, std::int32_t& PercentageDone) {
  // Each call carries the percentage of the current body so far, not an increment: adding it
  // up would fill the gauge within the first file.
  const std::int64_t body = std::clamp<std::int32_t>(PercentageDone, 0, 100);
  // Entry 2 of 4 at 50% gives 2 * 100 + 50 = 250 hundredths, which RaiseGauge divides by 4 into
  // 62.
  RaiseGauge(std::int64_t{current_entry_} * 100 + body);
}

void TfrmCopy::EntryDone(std::int32_t index) { RaiseGauge((std::int64_t{index} + 1) * 100); }

void TfrmCopy::RaiseGauge(std::int64_t done_hundredths) {
  // A count of 0 would divide by zero, so the gauge stays still until SetFileCount gives a
  // positive count.
  if (file_count_ <= 0) return;
  const std::int64_t value = done_hundredths / file_count_;
  if (value > Gauge1->Progress()) {
    Gauge1->SetProgress(static_cast<int>(std::min<std::int64_t>(value, 100)));
  }
}

void TfrmCopy::btnCopyCancelClick(ui::Component&) {
  ui::Form* main = GetApplication().MainForm();
  if (extracting_ && main != nullptr) {
    main->Close();
  } else {
    Close();
  }
}

}  // namespace brontel
