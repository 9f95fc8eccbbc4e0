/*
 * Builds the message for a file that cannot be replaced and shows it; AskRetryReplace puts
 * ReplaceRefusalText's text in an Error box with Retry and Cancel and turns the button pressed
 * into a bool.
 */
#include "setup/replace_refusal.h"

#include "base/error_text.h"
#include "ui/message_dlg.h"

namespace brontel {

std::string ReplaceRefusalText(const std::string& path, const std::error_code& error) {
  std::string reason;
  std::string remedy;
  // Comparing with std::errc matches by error condition, so any platform code equivalent to that
  // condition takes the same branch.
  if (error == std::errc::is_a_directory) {
    reason = "it is a folder";
    remedy = "Move the folder out of the way";
  } else if (error == std::errc::permission_denied) {
    reason = "it is read-only";
    remedy = "Clear its read-only attribute";
  } else if (error == std::errc::device_or_resource_busy) {
    reason = "it is in use by another program";
    remedy = "Close the program that uses it";
  } else {
    // Any other error uses its own text with a general remedy, in the same sentence shape.
    reason = ErrorText(error);
    remedy = "Put this right";
  }
  return "The file " + path + " cannot be replaced: " + reason + ". " + remedy +
         " and choose Retry, or choose Cancel to stop the installation.";
}

bool AskRetryReplace(const std::string& path, const std::error_code& error) {
  return ui::MessageDlg(ReplaceRefusalText(path, error), ui::MsgDlgType::kError,
                        ui::mbRetry | ui::mbCancel) == ui::ModalResult::kRetry;
}

}  // namespace brontel
