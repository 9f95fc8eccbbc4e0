// The uninstaller's own words, the same in its boxes and in its log.
#pragma once

#include <string>

#include "setup/core/uninstallation.h"

namespace brontel {

// "Brontel is not installed in <folder>."
std::string NotInstalledText(const std::string& folder);

// The question about what the removal offers: the changed files under "Changed since Brontel
// installed them:", Backup under "Copies of files that Brontel replaced:", one path a line,
// ending in "Remove them as well?".
std::string RemovalOfferText(const RemovalOffer& offer);

// The last box after `uninstallation` ran in `folder`: "Brontel has been removed from your
// computer.", followed by what stays and why.
std::string RemovedText(const Uninstallation& uninstallation, const std::string& folder);

}  // namespace brontel
