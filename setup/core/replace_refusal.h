// The words for a file the installation has to replace, or the uninstaller to remove, and cannot.
#pragma once

#include <string>
#include <system_error>

namespace brontel {

// "The file <path> cannot be replaced: it <reason>.", `error` being what RenameReplacing or
// CheckReplaceable gave: "is a folder", "is read-only", "is in use by another program", or the
// error's own text.
std::string ReplaceRefusal(const std::string& path, const std::error_code& error);

// ReplaceRefusal followed by what the user can do about it, and the choice of Retry or Cancel:
// the text of the box that asks.
std::string ReplaceRefusalText(const std::string& path, const std::error_code& error);

// The same for a file the uninstaller has to remove: "The file <path> cannot be removed: it
// <reason>.", and the box's text with "... or choose Cancel to stop the removal."
std::string RemoveRefusal(const std::string& path, const std::error_code& error);
std::string RemoveRefusalText(const std::string& path, const std::error_code& error);

}  // namespace brontel
