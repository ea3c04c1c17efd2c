// The campaign archives of the missions played since the last game closed.
#include "session/mission/campaign_archives.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/sound/sound_paks.h"
#include "core/text/ascii_text.h"

#include <algorithm>

namespace kelm {

namespace {

std::vector<std::string> linked;

} // namespace

bool mount_campaign_archive(const std::string& name, TAddRule rule) {
    if (!GamePak || !GamePak->HasLinkableArchive(name)) return false;
    const auto same = [&](const std::string& n) { return AsciiLower(n) == AsciiLower(name); };
    if (std::any_of(linked.begin(), linked.end(), same)) return false;
    // An archive the game had linked before counts one link more, which the close takes back.
    const bool held = GamePak->IsSubPakFile(name);
    const bool added = GamePak->AddPakFile(name, UseMod, rule);
    if (added || held) linked.push_back(name);
    return added;
}

void unmount_campaign_archives() {
    for (const std::string& name : linked) {
        try {
            // A mission archive carries its sounds beside it (mission_load links them).
            if (SoundPak && SoundPak->IsSubPakFile(name))
                AddRemoveSoundPak(name, false, TAddRule::All);
            if (GamePak) GamePak->RemovePakFile(name);
        } catch (const std::exception& e) {
            DebugLog(LOG_ENGINE, "Campaign archive " + name + " stays linked: " + e.what());
        }
    }
    linked.clear();
}

const std::vector<std::string>& linked_campaign_archives() {
    return linked;
}

} // namespace kelm
