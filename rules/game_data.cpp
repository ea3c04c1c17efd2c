// Initial values and small helpers of the game-global tables.
#include "rules/game_data.h"

#include "core/startup/global_init.h"
#include "core/startup/profile.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "rules/game_globals.h"
#include "session/multi_def.h"

#include <algorithm>

namespace kelm {

// Holds tables and interface flags shared across the game, fills the tables with their starting
// values and answers questions about the viewing player and the multiplayer sides. The init
// helpers each write their own tables and do not depend on one another's order. ktery_hrac, the
// viewing side, steers the fog, hint and debriefing logic. The multiplayer queries look up
// MultiDef.Players by colour, and outside multiplayer they return a plain substitute without
// touching that list.
std::array<std::array<ttech, 10>, maxtechs + 1> techs{};
std::array<std::array<bool, 10>, maxrestricts + 1> restricts{};
std::array<bool, 10> artifact_tech{};
std::array<std::array<tartuse, 16>, 10> artifact_use{};
std::array<std::array<uint8_t, 10>, 10> attitudes{};
std::array<bool, 10> allied_victory{};
std::array<tspec, maxspecs + 1> specs{};
int32_t nspecs = 0;
std::array<bool, 10> side_act{};
std::array<int32_t, 10> side_fog{};
std::array<bool, 10> fog_act{};
bool jednotky_zmeneny = false, hitpointy_zmeneny = false, selekce_zmeneny = false,
     info_zmeneno = false, ikony_zmeneny = false;
TQVUnit* ActiveUnit = nullptr;
TQVUnit* SelectedUnit = nullptr;
std::array<bool, 10> LogSides{};
int32_t ktery_hrac = 0;
bool edit_mode = false;
bool skirmish_single_xp = false;
int32_t mission_campaign = 0;
int32_t mission_number = 0;
std::function<void(const std::u16string&, int32_t, bool)> SIH_Proc;

int32_t shown_fog_side = 0;
int32_t spectator_fog_group = -1;

// Picks the fog group by priority: the editor's chosen side, then a spectator's own group, then
// the local side's group. With ktery_hrac 3 outside the editor, the result is side_fog[3], which
// is 3 after init_side_fog.
int32_t viewing_fog_group() {
    const bool editing = edit_mode && shown_fog_side >= 1 && shown_fog_side <= 9;
    // Group 0 counts as set here; only a value outside 0 to 9, such as the initial -1, falls
    // through to side_fog[9].
    if (!editing && ktery_hrac == 9 && spectator_fog_group >= 0 && spectator_fog_group <= 9)
        return spectator_fog_group;
    const int32_t side = editing ? shown_fog_side : ktery_hrac;
    // Reached with a bad side only through ktery_hrac, since the editing case has already been
    // limited to 1 to 9. The check keeps the index inside side_fog.
    if (side < 0 || side > 9) return -1;
    return side_fog[size_t(side)];
}

// Every technology starts enabled, not researched and with no progress; def is true for sides 1 to
// 9 and false for side 0. The loop starts at 1, so techs[0] is left as it was, while restricts is
// filled including its slot 0.
void init_techs() {
    for (int32_t t = 1; t <= maxtechs; ++t)
        for (int32_t s = 0; s <= 9; ++s)
            techs[t][s] = ttech{s > 0, true, false, 0};
    for (auto& r : restricts)
        r.fill(true);
    artifact_tech.fill(false);
    for (auto& a : artifact_use)
        a.fill(tartuse{});
}

// Equality is tested first, so side 0 is a friend to itself. Sides 0 and 3 are neutral, sides 2
// and 5 enemies.
void init_attitudes() {
    for (int32_t a = 0; a <= 9; ++a)
        for (int32_t b = 0; b <= 9; ++b)
            attitudes[a][b] = a == b ? att_friend : (a == 0 || b == 0 ? att_neutral : att_enemy);
    allied_victory.fill(true);
}

void init_specs() {
    nspecs = 0;
    specs.fill(tspec{});
}

// Each side from 1 to 9 starts as its own fog group; side 0 stays inactive in group 0.
void init_side_fog() {
    side_act.fill(false);
    side_fog.fill(0);
    fog_act.fill(false);
    for (int32_t s = 1; s <= 9; ++s) {
        side_act[s] = true;
        side_fog[s] = s;
        fog_act[s] = true;
    }
}

std::string Getpov_fnames(int32_t cls) {
    static const std::array<const char*, 22> names{
        "",    "sol", "del", "mec", "doc", "sni", "sni", "sol", "mor", "baz", "baz",
        "nob", "zad", "",    "",    "sol", "del", "bom", "",    "",    "",    ""};
    // Only classes outside 1 to 21 fall back to "sol". A class inside the range may still return
    // an empty name, as 13 does, so callers have to cope with that.
    if (cls < 1 || cls > 21) return "sol";
    return names[cls];
}

void SetInterfaceHint(int32_t side, int32_t text_id, int32_t time, bool to_console) {
    SetInterfaceHint(side, LangGetString(text_id), time, to_console);
}

void SetInterfaceHint(int32_t side, const std::u16string& text, int32_t time, bool to_console) {
    // A viewing side of 0 receives the hints of every side. Testing SIH_Proc is needed because
    // calling an empty std::function throws.
    if ((ktery_hrac == 0 || ktery_hrac == side) && SIH_Proc) SIH_Proc(text, time, to_console);
}

void info_zmeneno_test(const TQVUnit* unit, bool icons) {
    if (!unit || (unit != ActiveUnit && unit != SelectedUnit)) return;
    // Stops when there is nothing new to raise. If info_zmeneno is already set but ikony_zmeneny
    // is not, a call with icons true still goes on to set the second flag.
    if (info_zmeneno && (ikony_zmeneny || !icons)) return;
    info_zmeneno = true;
    if (icons) ikony_zmeneny = true;
}

void InitDebriefingSides() {
    // The order of the tests limits access to Colors: j > 0 keeps slot 0 from being read, and side
    // 9 is already accepted in multiplayer before its colour would be looked up.
    for (int32_t j = 0; j <= 9; ++j)
        LogSides[j] = j == ktery_hrac || (Multiplayer && j == 9) ||
                      (Multiplayer && j > 0 && MultiDef.Colors[j].Nation != -1);
}

static int32_t player_count() {
    // The clamp keeps loops inside Players even when the stored count is negative or larger than
    // the container.
    return std::clamp(MultiDef.PlayerCount, 0, static_cast<int32_t>(MultiDef.Players.size()));
}

// Several players can share a side: players A and B on one colour give "A + B", and a side without
// players gives "-".
std::u16string get_multiplayer_player_name(int32_t side) {
    if (!Multiplayer) return GetProfileName();
    std::u16string s;
    for (int32_t i = 0; i < player_count(); ++i) {
        if (MultiDef.Players[i].Color != side) continue;
        if (!s.empty()) s += u" + ";
        s += Utf8ToUtf16(MultiDef.Players[i].Name);
    }
    return s.empty() ? u"-" : s;
}

static int32_t first_player_of(int32_t side) {
    for (int32_t i = 0; i < player_count(); ++i)
        if (MultiDef.Players[i].Color == side) return i;
    return -1;
}

int32_t get_multiplayer_player_Num(int32_t side) {
    if (!Multiplayer) return side;
    const int32_t i = first_player_of(side);
    // Turns the zero-based index into a number from 1, so index 2 gives 3. A side without a player
    // gives 1, the same as the first player.
    return i < 0 ? 1 : i + 1;
}

// Outside multiplayer the side itself, like the player number.
int32_t get_multiplayer_player_Sex(int32_t side) {
    if (!Multiplayer) return side;
    const int32_t i = first_player_of(side);
    return i < 0 ? 0 : MultiDef.Players[i].AvatarSex + 1;
}

bool get_multiplayer_player_IsSpec(int32_t side) {
    return Multiplayer && side == 9 && first_player_of(9) >= 0;
}

// True only if the side has at least one living player and all its living players are dedicated.
// Dead players are skipped, and one living ordinary player settles it as false.
bool get_multiplayer_player_IsDedi(int32_t side) {
    if (!Multiplayer) return false;
    bool any = false;
    for (int32_t i = 0; i < player_count(); ++i) {
        const auto& p = MultiDef.Players[i];
        if (p.Color != side || !p.Alive) continue;
        if (!p.IsDedi) return false;
        any = true;
    }
    return any;
}

// Only the first player found on the side decides, unlike the dedicated test, which looks at all
// living ones.
bool get_multiplayer_player_IsComp(int32_t side) {
    if (!Multiplayer) return false;
    const int32_t i = first_player_of(side);
    return i >= 0 && MultiDef.Players[i].IsComp;
}

int32_t _GetMissCamp() {
    return mission_campaign;
}

bool skirmish_XP_UseMulti() {
    return skirmish && !skirmish_single_xp;
}

void release_game_strings() {
    // Walks the whole container, not just player_count() entries, so names beyond the current
    // count are cleared too.
    for (auto& p : MultiDef.Players)
        p.Name.clear();
}

} // namespace kelm
