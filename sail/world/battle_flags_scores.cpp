// Battle flags, side contact and battle, the humans-killed counters, multiplayer scores and
// settings, and the campaign's next-mission choice (418..423, 426, 462, 463, 506..508, 514..516,
// 536).
#include "sail/world/battle_flags_scores.h"

#include "core/startup/globals.h"
#include "map/map_geometry.h"
#include "map/unit_destruction.h"
#include "rules/contacts.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/world_builtins.h"
#include "session/multi_def.h"

#include <algorithm>

namespace kelm {

// Lets mission scripts place and alter battle flags, ask about contact and fighting between sides,
// read the kill counters, keep multiplayer scores and choose the next campaign mission. The
// registration function at the end ties the implementations to their numbers; each takes its
// arguments from a and leaves any answer in r. Flag calls that take an identifier turn it into a
// table position with bflag_position first. A mission choice is left in two globals and also wins
// the mission through the campaign result. Scores are cleared by a library reset hook, which
// leaves the mission choice alone.
std::array<int32_t, 10> Multiplayer_score{};
bool Multiplayer_with_score = false;
uint8_t SetNextMission_answer = 0;
bool SetNextMissionUsed = false;

// Scans from position 1, which leaves 0 free to mean "none"; callers look the position up on each
// call instead of keeping it.
int32_t bflag_position(int32_t id) {
    for (int32_t j = 1; j <= nbflags; ++j)
        if (bflags[static_cast<size_t>(j)].id == id) return j;
    return 0;
}

// The range test throws before anything is written, so a bad choice leaves the earlier answer and
// the mission result as they were.
void set_next_mission(int32_t choice) {
    if (choice < 1 || choice > 3)
        throw Exception("SetNextMission value " + std::to_string(choice) +
                        " Violates the 1..3 range");
    // Choices 1..3 are stored as 2..4: choice 2 is kept as 3.
    SetNextMission_answer = static_cast<uint8_t>(choice + 1);
    SetNextMissionUsed = true;
    set_sail_mission_result(1, "");
}

namespace {

void impl_SetBattleFlag(tvalue& r, tmythread&, TSailArg* a) {
    // A side outside 0..9, an invalid hex or a full table answers 0 and creates nothing.
    if (a[0].i < 0 || a[0].i > 9 || invalid_hex(a[1].i, a[2].i) || nbflags >= maxbflags)
        return set_int(r, 0);
    const int32_t id = create_bflag(a[0].i, a[1].i, a[2].i);
    // Relies on create_bflag having appended the flag, so that nbflags is now its position.
    BFoptions(nbflags, a[3].l);
    prepare_bflag(nbflags);
    set_int(r, id);
}
void impl_KillBattleFlag(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t j = bflag_position(a[0].i);
    if (j) destroy_bflag(j);
    // The answer comes from the position found before the removal, since the flag is gone by now.
    set_bool(r, j != 0);
}
void impl_FindBattleFlag(tvalue& r, tmythread&, TSailArg* a) {
    for (int32_t j = 1; j <= nbflags; ++j) {
        const tBflag& f = bflags[static_cast<size_t>(j)];
        if (f.x == a[0].i && f.y == a[1].i) return set_int(r, j);
    }
    set_int(r, -1);
}
void impl_GetBattleFlagSide(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t j = bflag_position(a[0].i);
    // An unknown flag answers 0, which is also a side a flag can have, so a script cannot tell the
    // two apart here.
    set_int(r, j ? bflags[static_cast<size_t>(j)].side : 0);
}
void impl_ChangeBattleFlagSide(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t j = bflag_position(a[0].i);
    if (j) {
        // Clamping before the narrowing keeps 40000 at 32767 instead of letting it wrap to a
        // negative side.
        bflags[static_cast<size_t>(j)].side =
            static_cast<int16_t>(std::clamp(a[1].i, -32768, 32767));
        prepare_bflag(j);
    }
    set_bool(r, j != 0);
}
void impl_ChangeBattleFlagOptions(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t j = bflag_position(a[0].i);
    if (j) BFoptions(j, a[1].l);
    set_bool(r, j != 0);
}

// The one or two sides of a contact list: false when the list is not of that form.
bool contact_sides(const tvalue* list, int32_t& side, int32_t& side2) {
    const std::vector<int32_t> s = list_ints(list);
    if (s.empty() || s.size() > 2 || s[0] < 0 || s[0] > 9) return false;
    side = s[0];
    // -1 stands for "no second side", so {3} and {3, -1} read alike. Both outputs are already
    // written when the last test fails, so callers must ignore them on false.
    side2 = s.size() == 2 ? s[1] : -1;
    return side2 == -1 || (side2 >= 0 && side2 <= 9);
}
void impl_ContactTime(tvalue& r, tmythread&, TSailArg* a) {
    int32_t s = 0, s2 = 0;
    if (!contact_sides(a[0].l, s, s2)) return set_int(r, -1);
    // One side asks about that side as a whole, two ask about the pair; a malformed list has
    // answered -1 above.
    set_int(r, s2 == -1 ? SideContactTime(s) : ContactTime(s, s2));
}
void impl_InBattle(tvalue& r, tmythread&, TSailArg* a) {
    int32_t s = 0, s2 = 0;
    if (!contact_sides(a[0].l, s, s2)) return set_bool(r, false);
    set_bool(r, s2 == -1 ? SideInBattle(s) : InBattle(s, s2));
}
void impl_GetHumansKilled(tvalue& r, tmythread&, TSailArg* a) {
    // -1 marks an index outside 0..8, so that it differs from a count of 0.
    set_int(r, a[0].i >= 0 && a[0].i <= 8 ? HumansKilled[a[0].i] : -1);
}
void impl_ClearHumansKilled(tvalue&, tmythread&, TSailArg*) {
    for (int32_t& k : HumansKilled)
        k = 0;
}
void impl_SetMultiScore(tvalue&, tmythread&, TSailArg* a) {
    // Slot 0 is never set from here; a side outside 1..9 is ignored without an error.
    if (a[0].i >= 1 && a[0].i <= 9) Multiplayer_score[static_cast<size_t>(a[0].i)] = a[1].i;
}
void impl_GetMultiScore(tvalue& r, tmythread&, TSailArg* a) {
    if (a[0].i >= 1 && a[0].i <= 9) set_int(r, Multiplayer_score[static_cast<size_t>(a[0].i)]);
}
void impl_ResetMultiScore(tvalue&, tmythread&, TSailArg*) {
    Multiplayer_score.fill(0);
}
// An index outside the settings reads as 0.
void impl_GetMultiplayerSetting(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, a[0].i >= 0 && a[0].i < 60 ? MultiDef.MapParams[static_cast<size_t>(a[0].i)] : 0);
}
void read_with_score(tvalue& out) {
    set_bool(out, Multiplayer_with_score);
}
void write_with_score(const tvalue& v) {
    Multiplayer_with_score = to_bool(v);
}
// A mission starts without scores.
void reset_scores() {
    Multiplayer_score.fill(0);
    Multiplayer_with_score = false;
}
void impl_AntiCheatCheck(tvalue&, tmythread&, TSailArg*) {}
// A choice out of range fails the built-in; the interpreter raises it on, named.
void impl_SetNextMission(tvalue&, tmythread&, TSailArg* a) {
    set_next_mission(a[0].i);
}

} // namespace

void register_battle_flag_score_sail_functions() {
    register_sail_fce(418, impl_SetBattleFlag);
    register_sail_fce(419, impl_KillBattleFlag);
    register_sail_fce(420, impl_FindBattleFlag);
    register_sail_fce(421, impl_GetBattleFlagSide);
    register_sail_fce(422, impl_ChangeBattleFlagSide);
    register_sail_fce(423, impl_ChangeBattleFlagOptions);
    register_sail_fce(426, impl_GetMultiplayerSetting);
    register_sail_fce(462, impl_ContactTime);
    register_sail_fce(463, impl_InBattle);
    register_sail_fce(506, impl_SetMultiScore);
    register_sail_fce(507, impl_GetMultiScore);
    register_sail_fce(508, impl_ResetMultiScore);
    register_sail_fce(514, impl_AntiCheatCheck);
    register_sail_fce(515, impl_GetHumansKilled);
    register_sail_fce(516, impl_ClearHumansKilled);
    register_sail_fce(536, impl_SetNextMission);
    register_sail_variable(14, read_with_score, write_with_score);
    // The static initializer runs once, so registering again does not add the reset hook a second
    // time.
    static const bool resetAdded = [] {
        SailLibraryResets().push_back(reset_scores);
        return true;
    }();
    (void)resetAdded;
}

} // namespace kelm
