// Copying files whose names come from outside (a downloaded item) from one folder tree into
// another without ever leaving either tree. Below each tree's root every folder is opened one
// component at a time and no link is followed: a link (or a file) where a folder or the file is
// expected is refused, whenever it was put there. The roots themselves may be reached through
// links (a user's Steam folder often is). A copied file is written under a temporary name in its
// folder and renamed over the target, so the target is the old file or the whole new one, and
// a link in the target's place is replaced, never written through.
#pragma once

#include <string>
#include <vector>

namespace kelm::platform {

enum class ConfinedCopyResult {
    Copied,
    Refused, // a link, or no folder, where the path needs a folder or a plain file
    Failed,  // reading, writing or replacing failed; the target is as it was
};

// Copies root/source (its components, each a plain name) to destRoot/target, creating the
// target's folders. Existing destination folders are matched case-blind, an exact match first,
// so data made on a case-blind system joins the folder already there. `why` receives the reason
// of a refusal or failure.
ConfinedCopyResult CopyFileConfined(const std::string& sourceRoot,
                                    const std::vector<std::string>& source,
                                    const std::string& destRoot,
                                    const std::vector<std::string>& target, std::string* why);

} // namespace kelm::platform
