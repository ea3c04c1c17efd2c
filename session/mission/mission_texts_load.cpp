// Loading a mission's text tables; see mission_texts_load.h.
#include "session/mission/mission_texts_load.h"

#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "rules/display_texts.h"
#include "rules/game_globals.h"
#include "session/mission/mission_load.h"
#include "session/mission_texts.h"

#include <memory>
#include <vector>

namespace kelm {

namespace {

// Fills a mission's text tables from the archives, looking in the mission's folder before the
// shared texts. load_mission_texts drives it: the counter, name and other tables go through
// LoadMissionWRI, the mission's own lines through a list of candidate files. The results are left
// in globals, and the mission's lines pass through the send hook before they are trimmed.
std::vector<std::u16string> lines_of(const TUnicodeStringList& list) {
    std::vector<std::u16string> lines;
    lines.reserve(size_t(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.GetString(i));
    return lines;
}

void load_table(const std::string& file, const std::string& folder,
                std::unique_ptr<TUnicodeStringList>& list) {
    // The list is created on first use and the same object is filled again for later missions.
    if (!list) list = std::make_unique<TUnicodeStringList>();
    LoadMissionWRI(file, folder, *list);
}

// The first of the candidate files that exists, loaded; the chosen file is taken as it is, the
// others localised first. None: the lines stay empty.
void load_mission_lines(const std::string& folder, const std::string& chosen) {
    struct TCandidate {
        std::string name;
        bool only_mod;
        bool localise;
    };
    std::vector<TCandidate> candidates;
    // In a skirmish or multiplayer game the mod's texts in the mission folder come before the
    // chosen file; in other games the chosen file is tried first.
    if (skirmish || Multiplayer) {
        candidates.push_back({folder + "texts.wri", true, true});
        candidates.push_back({folder + "texts.txt", true, true});
    }
    candidates.push_back({chosen, false, false});
    candidates.push_back({folder + "texts.wri", false, true});
    candidates.push_back({folder + "texts.txt", false, true});
    TUnicodeStringList list;
    for (const TCandidate& c : candidates) {
        // Localised before the existence test, so the file tested is the one that will be loaded.
        const std::string name = c.localise ? GamePakLocalize(c.name, c.only_mod) : c.name;
        if (!DoesGamePakFileExist(name, c.only_mod)) continue;
        list.LoadFromFile(name);
        break;
    }
    // Assigned even when no candidate was found, so the lines of an earlier mission do not remain.
    mission_strings = lines_of(list);
}

// Trailing blanks go after the lines have been sent, as the interface received them.
void trim_trailing_blanks(std::vector<std::u16string>& lines) {
    // Only spaces and tabs are cut. A line of blanks becomes empty but stays in place, so the
    // numbering of the lines does not change.
    for (std::u16string& line : lines) {
        size_t end = line.size();
        while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        line.resize(end);
    }
}

} // namespace

void LoadMissionWRI(const std::string& file, const std::string& folder, TUnicodeStringList& list) {
    const std::string own = folder + file;
    // The mod's copy in the mission folder wins, then one from the game, then the shared file:
    // "BNames.wri" ends up as "Texts\BNames.wri" when the folder has none.
    if (DoesGamePakFileExist(own, true))
        list.LoadFromFile(GamePakLocalize(own, true));
    else if (DoesGamePakFileExist(own))
        list.LoadFromFile(GamePakLocalize(own));
    else
        list.LoadFromFile(GamePakLocalize("Texts\\" + file));
}

std::string mission_text_file(const std::string& folder, const std::string& campaign_code,
                              int32_t mission) {
    if (campaign_code.empty()) return folder + "Texts.txt";
    // One-digit missions get a leading zero: mission 5 of "Am" gives "Campaigns\Am\Txt05.wri",
    // mission 12 gives "Txt12.wri".
    std::string name = "Campaigns\\" + campaign_code + "\\Txt" + (mission < 10 ? "0" : "") +
                       std::to_string(mission) + ".wri";
    // The mod's copy is localised where the mod holds a translation, else in the game.
    if (DoesGamePakFileExist(name, true)) name = GamePakLocalize(name);
    return name;
}

void load_mission_texts(const std::string& folder, const std::string& campaign_code,
                        int32_t mission) {
    TUnicodeStringList counters;
    // Counter texts are kept as plain lines, so a local list is enough to read them.
    LoadMissionWRI("Counters.wri", folder, counters);
    CounterTexts = lines_of(counters);
    load_table("BNames.wri", folder, BNames);
    load_table("CharName.wri", folder, CharNames);
    load_table("KelmOstr.wri", folder, KelmOstrWri);

    load_mission_lines(folder, mission_text_file(folder, campaign_code, mission));
    if (MissionLoadHooks.send_mission_strings)
        MissionLoadHooks.send_mission_strings(mission_strings);
    trim_trailing_blanks(mission_strings);

    if (!hint_strings) hint_strings = std::make_unique<TUnicodeStringList>();
    // The hints come from one file for all missions, and the mission's folder is not searched.
    hint_strings->LoadFromFile(GamePakLocalize("Campaigns\\hints.wri"));
}

} // namespace kelm
