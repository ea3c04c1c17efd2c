// The multiplayer player queries (519, 522..526, 530..532, 560): counts of the other players,
// enemies, teams and friends, and the players of a side; and the built-in variables of the game
// set-up (multi_players, mp_game_type, mp_sides_teams, mp_sides_nations_orig, ...).
#include "core/text/wide_string.h"
#include "rules/game_data.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/world_builtins.h"
#include "session/multi_def.h"

#include <algorithm>
#include <array>

namespace kelm {

namespace {

// Answers the scripts' questions about the multiplayer session by reading the shared MultiDef
// record. The query functions walk the player slots through slots, me, spec and team, which keep
// the indexes in range and settle who is local and who watches. The variable readers work mostly
// from the nine side entries in Colors and turn them into numbers or lists. Each of them writes
// its answer into the tvalue it is given; write_selectmsg is the one function that changes game
// state. The registration at the end ties them to their script numbers.
int32_t slots() {
    // The clamp keeps the loops over slots within 0..11 whatever the stored count; a negative
    // count makes them run zero times.
    return std::clamp(MultiDef.PlayerCount, 0, 12);
}
const TMultiDef::TPlayer& slot(int32_t i) {
    return MultiDef.Players[static_cast<size_t>(i)];
}
int32_t me() {
    // The result is used directly as an index, so a position of -1 becomes 0.
    return std::clamp(MultiDef.PlayersMyPos, 0, 11);
}
// A slot that watches: its own flag, or the local slot while the local side is 9.
bool spec(int32_t i) {
    return slot(i).IsSpec || (i == me() && ktery_hrac == 9);
}
// The team the player chose in the game set-up.
int32_t team(int32_t i) {
    return slot(i).Team;
}

void impl_IAmSpec(tvalue& r, tmythread&, TSailArg*) {
    set_bool(r, spec(me()));
}
// The local slot is left out, so the result is the number of other living players. Four living
// slots of which one other watches give 2.
void impl_PlayerCount(tvalue& r, tmythread&, TSailArg*) {
    int32_t n = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (i != me() && slot(i).Alive && !spec(i)) ++n;
    set_int(r, n);
}
// The local slot needs no test of its own, since its team always equals itself. With teams 1, 1,
// 2, 2, all alive and none watching, a player of team 1 gets 2.
void impl_EnemyCount(tvalue& r, tmythread&, TSailArg*) {
    int32_t n = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (team(i) != team(me()) && slot(i).Alive && !spec(i)) ++n;
    set_int(r, n);
}
// Counts distinct teams other than the local one. Alive is not tested, so a team stays counted
// after its players are dead. Teams 1, 2, 2, 3 seen from team 1 give 2.
void impl_TeamsCount(tvalue& r, tmythread&, TSailArg*) {
    // Nine flags let a team number 1..8 be its own index; entry 0 stays false.
    std::array<bool, 9> seen{};
    for (int32_t i = 0; i < slots(); ++i) {
        const int32_t t = team(i);
        if (t != team(me()) && !spec(i) && t >= 1 && t <= 8) seen[static_cast<size_t>(t)] = true;
    }
    set_int(r, static_cast<int32_t>(std::count(seen.begin(), seen.end(), true)));
}
void impl_FriendsCount(tvalue& r, tmythread&, TSailArg*) {
    int32_t n = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (i != me() && team(i) == team(me()) && !spec(i) && slot(i).Alive) ++n;
    set_int(r, n);
}
void impl_GetPlayerSideNum(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, get_multiplayer_player_Num(a[0].i));
}
void impl_GetPlayerSex(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, get_multiplayer_player_Sex(a[0].i));
}
void impl_GetPlayerIsSpec(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, get_multiplayer_player_IsSpec(a[0].i));
}
void impl_GetPlayerIsDedi(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, get_multiplayer_player_IsDedi(a[0].i));
}
void impl_GetPlayerIsComp(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, get_multiplayer_player_IsComp(a[0].i));
}

// There is no range check here: callers must pass a side from 1 to 9.
const TMultiDef::TColor& side_entry(int32_t side) {
    return MultiDef.Colors[static_cast<size_t>(side)];
}

// Counts sides that have players, not the players: three players sharing two colours give 2.
void read_multi_players(tvalue& out) {
    int32_t n = 0;
    for (int32_t s = 1; s <= 9; ++s)
        if (side_entry(s).PlayerCount > 0) ++n;
    set_int(out, n);
}
void read_game_type(tvalue& out) {
    set_int(out, MultiDef.GameType);
}
void read_player_side(tvalue& out) {
    set_int(out, MultiDef.YourColor);
}
void read_player_team(tvalue& out) {
    // The colour is tested before it serves as an index; outside 1..9 the team reads as 0.
    const int32_t c = MultiDef.YourColor;
    set_int(out, c >= 1 && c <= 9 ? side_entry(c).Team : 0);
}
void read_people(tvalue& out) {
    set_int(out, MultiDef.PeopleNum);
}
void read_selectmsg(tvalue& out) {
    set_bool(out, SELECTMSG);
}
void write_selectmsg(const tvalue& v) {
    SELECTMSG = to_bool(v);
}
// One entry per slot in slot order, with the local, dead and watching slots included.
void read_nations(tvalue& out) {
    empty_list(out);
    for (int32_t i = 0; i < slots(); ++i)
        add_int_at_end(out, slot(i).Nation);
}
// A list of lists. A team left without a valid side is skipped, so a place in the outer list is
// not a team number: team 1 with sides 2 and 5 and team 3 with side 4 give two entries, {2, 5} and
// {4}.
void read_teams(tvalue& out) {
    empty_list(out);
    for (size_t t = 1; t <= 9; ++t) {
        const TMultiDef::TTeam& team = MultiDef.Teams[t];
        tvalue sides;
        empty_list(sides);
        // The stored count is held to the size of the Sides array before the loop indexes it.
        const int32_t n = std::clamp(team.SideCount, 0, static_cast<int32_t>(team.Sides.size()));
        for (int32_t k = 0; k < n; ++k) {
            const int32_t side = team.Sides[static_cast<size_t>(k)];
            if (side >= 1 && side <= 8) add_int_at_end(sides, side);
        }
        if (sides.listcount() > 0) add_item_at_end(out, sides);
    }
}
// Nine entries for the sides 1..9: the field of each side, 0 where it is -1; side 9, the
// spectators', always 0.
template <int32_t TMultiDef::TColor::*Field> void read_side_field(tvalue& out) {
    empty_list(out);
    for (int32_t s = 1; s <= 9; ++s) {
        const int32_t v = side_entry(s).*Field;
        // A zero is still written, so the entry for side s stays in place s: fields 2, -1, 3 start
        // the list 2, 0, 3.
        add_int_at_end(out, s == 9 || v == -1 ? 0 : v);
    }
}
// Unlike read_side_field, this passes the stored counts through unchanged, side 9 included.
void read_side_counts(tvalue& out) {
    empty_list(out);
    for (int32_t s = 1; s <= 9; ++s)
        add_int_at_end(out, side_entry(s).PlayerCount);
}
void read_side_names(tvalue& out) {
    empty_list(out);
    for (int32_t s = 1; s <= 9; ++s) {
        tvalue name;
        set_string(name, WideToAnsi(get_multiplayer_player_name(s)));
        add_item_at_end(out, name);
    }
}

// For each side 1..9: -1, then the nations of the players of that colour, the last player first.
void read_nations_orig(tvalue& out) {
    empty_list(out);
    for (int32_t s = 1; s <= 9; ++s) {
        // The marker is written even for a colour without players, so the n-th -1 opens side n.
        // Slots of colours 1, 2, 1 with nations 1, 3, 2 start the list -1, 2, 1, -1, 3.
        add_int_at_end(out, -1);
        for (int32_t i = slots() - 1; i >= 0; --i)
            if (slot(i).Color == s) add_int_at_end(out, slot(i).Nation);
    }
}

} // namespace

// A null second function means that no writer is given for the variable; 13 alone has one.
// Variables 15, 16 and 17 share one reader, instantiated for three fields.
void register_multiplayer_player_sail_functions() {
    register_sail_variable(5, read_multi_players, nullptr);
    register_sail_variable(6, read_game_type, nullptr);
    register_sail_variable(7, read_player_side, nullptr);
    register_sail_variable(8, read_player_team, nullptr);
    register_sail_variable(9, read_people, nullptr);
    register_sail_variable(11, read_nations, nullptr);
    register_sail_variable(12, read_teams, nullptr);
    register_sail_variable(13, read_selectmsg, write_selectmsg);
    register_sail_variable(15, read_side_field<&TMultiDef::TColor::Team>, nullptr);
    register_sail_variable(16, read_side_field<&TMultiDef::TColor::Nation>, nullptr);
    register_sail_variable(17, read_side_field<&TMultiDef::TColor::Position>, nullptr);
    register_sail_variable(18, read_side_counts, nullptr);
    register_sail_variable(19, read_side_names, nullptr);
    register_sail_variable(80, read_nations_orig, nullptr);
    register_sail_fce(531, impl_IAmSpec);
    register_sail_fce(519, impl_PlayerCount);
    register_sail_fce(522, impl_EnemyCount);
    register_sail_fce(524, impl_TeamsCount);
    register_sail_fce(523, impl_FriendsCount);
    register_sail_fce(525, impl_GetPlayerSideNum);
    register_sail_fce(526, impl_GetPlayerSex);
    register_sail_fce(530, impl_GetPlayerIsSpec);
    register_sail_fce(560, impl_GetPlayerIsDedi);
    register_sail_fce(532, impl_GetPlayerIsComp);
}

} // namespace kelm
