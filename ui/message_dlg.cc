/*
 * Builds message-box requests and shows them through the current Application. MakeMessageBox picks
 * the title and icon from the kind, takes the owner window from the application if one exists, and
 * derives the Enter and Escape answers from the button flags. MakeMessageBox works without an
 * application. MessageDlg and ShowMessage first require one through CurrentApp and then return or
 * drop the answer from Application::ShowMessageBox.
 */
#include "ui/message_dlg.h"

#include "ui/application.h"
#include "ui/exceptions.h"

namespace brontel::ui {

namespace {
// Turns a missing application into EInvalidOperation, so the show functions never dereference
// null.
Application& CurrentApp() {
  Application* app = Application::Current();
  if (app == nullptr) throw EInvalidOperation("No application to show a message box");
  return *app;
}
}  // namespace

MessageBoxRequest MakeMessageBox(const std::string& text, MsgDlgType kind, MsgDlgButtons buttons) {
  MessageBoxRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = buttons;
  switch (kind) {
    case MsgDlgType::kWarning:
      request.title = "Warning";
      request.icon = MsgIcon::kExclamation;
      break;
    case MsgDlgType::kError:
      request.title = "Error";
      request.icon = MsgIcon::kStop;
      break;
    case MsgDlgType::kInformation:
      request.title = "Information";
      request.icon = MsgIcon::kInformation;
      break;
    case MsgDlgType::kConfirmation:
      request.title = "Confirm";
      request.icon = MsgIcon::kQuestion;
      break;
    case MsgDlgType::kCustom:
      // With no application, a custom box keeps an empty title.
      if (Application* app = Application::Current()) request.title = app->Title();
      request.icon = MsgIcon::kNone;
      break;
  }
  if (Application* app = Application::Current()) request.owner = app->BoxOwner();
  // Enter takes the first of Yes, OK; Escape the first of No, Cancel, OK.
  if (buttons & mbYes) {
    request.default_button = ModalResult::kYes;
  } else if (buttons & mbOK) {
    request.default_button = ModalResult::kOk;
  }
  if (buttons & mbNo) {
    request.cancel_button = ModalResult::kNo;
  } else if (buttons & mbCancel) {
    request.cancel_button = ModalResult::kCancel;
  } else if (buttons & mbOK) {
    request.cancel_button = ModalResult::kOk;
  }
  return request;
}

MessageBoxRequest MakeMessageBox(const std::string& text, MsgDlgType kind, MsgDlgButtons buttons,
                                 ModalResult default_button) {
  MessageBoxRequest request = MakeMessageBox(text, kind, buttons);
  // Only the Enter answer is replaced; the Escape answer chosen by the three-argument overload
  // stays.
  request.default_button = default_button;
  return request;
}

ModalResult MessageDlg(const std::string& text, MsgDlgType kind, MsgDlgButtons buttons,
                       ModalResult default_button) {
  Application& app = CurrentApp();
  // The application is fetched before the request is built, so without one the call throws before
  // any box exists.
  return app.ShowMessageBox(MakeMessageBox(text, kind, buttons, default_button));
}

ModalResult MessageDlg(const std::string& text, MsgDlgType kind, MsgDlgButtons buttons) {
  Application& app = CurrentApp();
  return app.ShowMessageBox(MakeMessageBox(text, kind, buttons));
}

void ShowMessage(const std::string& text) {
  Application& app = CurrentApp();
  // The answer is dropped; with only OK there is nothing to choose.
  app.ShowMessageBox(MakeMessageBox(text, MsgDlgType::kCustom, mbOK));
}

}  // namespace brontel::ui
