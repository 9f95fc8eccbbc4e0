/*
 * Maps a file error to a reason and a remedy, then builds the one-line refusal and the Retry or
 * Cancel box text for replacing or removing a file.
 */
#include "setup/core/replace_refusal.h"

#include "base/error_text.h"

namespace brontel {

namespace {

struct Refusal {
  std::string reason;
  const char* remedy;
};

// Three portable conditions get their own words; any other error gives its ErrorText with the
// remedy "Put this right".
Refusal RefusalOf(const std::error_code& error) {
  if (error == std::errc::is_a_directory)
    return {"it is a folder", "Move the folder out of the way"};
  if (error == std::errc::permission_denied) {
    return {"it is read-only", "Clear its read-only attribute"};
  }
  if (error == std::errc::device_or_resource_busy) {
    return {"it is in use by another program", "Close the program that uses it"};
  }
  return {ErrorText(error), "Put this right"};
}

}  // namespace

std::string ReplaceRefusal(const std::string& path, const std::error_code& error) {
  return "The file " + path + " cannot be replaced: " + RefusalOf(error).reason + ".";
}

std::string ReplaceRefusalText(const std::string& path, const std::error_code& error) {
  // For a file in use this gives "The file <path> cannot be replaced: it is in use by another
  // program. Close the program that uses it and choose Retry, ...".
  return ReplaceRefusal(path, error) + " " + RefusalOf(error).remedy +
         " and choose Retry, or choose Cancel to stop the installation.";
}

std::string RemoveRefusal(const std::string& path, const std::error_code& error) {
  return "The file " + path + " cannot be removed: " + RefusalOf(error).reason + ".";
}

std::string RemoveRefusalText(const std::string& path, const std::error_code& error) {
  return RemoveRefusal(path, error) + " " + RefusalOf(error).remedy +
         " and choose Retry, or choose Cancel to stop the removal.";
}

}  // namespace brontel
