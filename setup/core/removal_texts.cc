/*
 * Composes the uninstaller's messages from the offer's lists and from the state of the finished
 * uninstallation.
 */
#include "setup/core/removal_texts.h"

namespace brontel {

std::string NotInstalledText(const std::string& folder) {
  return "Brontel is not installed in " + folder + ".";
}

std::string RemovalOfferText(const RemovalOffer& offer) {
  std::string text = "These stay unless you remove them as well:\n";
  // Each section appears only when it has something to list: an offer with neither changed files
  // nor a backup still yields the opening line and the question.
  if (!offer.changed.empty()) {
    text += "\nChanged since Brontel installed them:";
    for (const std::string& path : offer.changed) text += "\n" + path;
    text += "\n";
  }
  if (!offer.backup.empty()) {
    text += "\nCopies of files that Brontel replaced:\n" + offer.backup + "\n";
  }
  return text + "\nRemove them as well?";
}

std::string RemovedText(const Uninstallation& uninstallation, const std::string& folder) {
  std::string text = "Brontel has been removed from your computer.";
  // The kept sentence and the other-files sentence are independent, so both may follow the first.
  if (!uninstallation.Kept().empty()) text += " What you chose to keep stays in " + folder + ".";
  if (uninstallation.HoldsOthers()) {
    text += " The folder " + folder + " stays because it holds files that are not Brontel's.";
  }
  return text;
}

}  // namespace brontel
