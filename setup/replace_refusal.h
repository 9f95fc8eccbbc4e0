// The one box for a file the installation has to replace and cannot: it names the file and the
// reason, and offers Retry and Cancel.
#pragma once

#include <string>
#include <system_error>

namespace brontel {

// The box's text for the file at `path` and `error`, what RenameReplacing or CheckReplaceable
// gave: "is a folder", "is read-only", "is in use by another program", or the error's own text,
// each with what the user can do about it.
std::string ReplaceRefusalText(const std::string& path, const std::error_code& error);

// Shows that text in an Error box with Retry and Cancel through the current application, and
// returns true for Retry. Raises EInvalidOperation when no application exists.
bool AskRetryReplace(const std::string& path, const std::error_code& error);

}  // namespace brontel
