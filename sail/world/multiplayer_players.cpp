// The multiplayer player queries (519, 522..526, 530..532, 560): counts of the other players,
// enemies, teams and friends, and the players of a side.
#include "rules/game_data.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"
#include "session/multi_def.h"

#include <algorithm>
#include <array>

namespace kelm {

namespace {

int32_t slots() {
    return std::clamp(MultiDef.PlayerCount, 0, 12);
}
const TMultiDef::TPlayer& slot(int32_t i) {
    return MultiDef.Players[static_cast<size_t>(i)];
}
int32_t me() {
    return std::clamp(MultiDef.PlayersMyPos, 0, 11);
}
// A spectator plays side 9; the local slot also when the local side is 9.
bool spec(int32_t i) {
    return slot(i).Color == 9 || (i == me() && ktery_hrac == 9);
}
int32_t team(int32_t i) {
    const int32_t c = slot(i).Color;
    return c >= 1 && c <= 9 ? MultiDef.Colors[static_cast<size_t>(c)].Team : 0;
}

void impl_IAmSpec(tvalue& r, tmythread&, TSailArg*) {
    set_bool(r, spec(me()));
}
void impl_PlayerCount(tvalue& r, tmythread&, TSailArg*) {
    int32_t n = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (i != me() && slot(i).Alive && !spec(i)) ++n;
    set_int(r, n);
}
void impl_EnemyCount(tvalue& r, tmythread&, TSailArg*) {
    int32_t n = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (team(i) != team(me()) && slot(i).Alive && !spec(i)) ++n;
    set_int(r, n);
}
void impl_TeamsCount(tvalue& r, tmythread&, TSailArg*) {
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

} // namespace

void register_multiplayer_player_sail_functions() {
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
