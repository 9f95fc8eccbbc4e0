/*
 * Builds the two lock messages from the error's text and the folder; only the first carries its
 * own full stop.
 */
#include "setup/core/lock_texts.h"

#include "base/error_text.h"

namespace brontel {

std::string LockCannotBeMadeText(const std::error_code& error) {
  return "The lock that keeps two installations of Brontel apart cannot be made: " +
         ErrorText(error) + ".";
}

std::string FolderInUseText(const std::string& folder) {
  return "Another run of the installer or the uninstaller is changing " + folder;
}

}  // namespace brontel
