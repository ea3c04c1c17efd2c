// The game-global tables beside the unit table: technology state, attitudes between sides, map
// markers, fog groups, the interface's change flags, the class picture folders, the debriefing's
// sides and the multiplayer player queries. All reset by the four init helpers at start and again
// when a game sets them up.
#pragma once

#include "rules/tech_rules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVUnit;

constexpr int32_t maxrestricts = 40;
constexpr int32_t maxspecs = 400;

struct ttech {
    bool def = false;
    bool enab = false;
    bool res = false;
    int32_t progress = 0;
};
struct tartuse {
    int16_t state = 0;
    int16_t lab = 0;
};
extern std::array<std::array<ttech, 10>, maxtechs + 1> techs; // [1..200][0..9]
extern std::array<std::array<bool, 10>, maxrestricts + 1> restricts;
extern std::array<bool, 10> artifact_tech;
extern std::array<std::array<tartuse, 16>, 10> artifact_use; // [0..9][1..15]

constexpr uint8_t att_neutral = 0;
constexpr uint8_t att_friend = 1;
constexpr uint8_t att_enemy = 2;
extern std::array<std::array<uint8_t, 10>, 10> attitudes;
extern std::array<bool, 10> allied_victory;

constexpr int8_t spec_oil = 1;
constexpr int8_t spec_kelmium = 2;
constexpr int8_t spec_mine = -100;
constexpr int8_t spec_remote_charge = -101;
struct tspec {
    int32_t hx = 0, hy = 0;
    int8_t typ = 0;
    std::array<bool, 10> videt{};
    int16_t miner = 0;
};
extern std::array<tspec, maxspecs + 1> specs; // 1..400
extern int32_t nspecs;

extern std::array<bool, 10> side_act; // 1..9
extern std::array<int32_t, 10> side_fog;
extern std::array<bool, 10> fog_act;

extern bool jednotky_zmeneny, hitpointy_zmeneny, selekce_zmeneny, info_zmeneno, ikony_zmeneny;
extern TQVUnit* ActiveUnit;
extern TQVUnit* SelectedUnit;

extern std::array<bool, 10> LogSides;

// The viewing player's side, the game's mode and the running mission's campaign and number.
// Whether the game is a multiplayer game is the start-up's `Multiplayer` (core/startup).
extern int32_t ktery_hrac;
extern bool edit_mode;
extern bool skirmish_single_xp;
extern int32_t mission_campaign;
// The running mission's number in its campaign (1..20), 0 outside a campaign mission.
extern int32_t mission_number;

// The interface's hint handler, set by the front end.
extern std::function<void(const std::u16string& text, int32_t time, bool to_console)> SIH_Proc;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_GAME_DATA_SINGLE_HOOKS(X) X(kelm, SIH_Proc)

// The side whose fog the editor shows while editing, 1..9; 0 the viewing player's.
extern int32_t shown_fog_side;
// The fog group a player who became a spectator during the game views with (9), -1 when none:
// it holds while the local side is the spectator side, until the fog group of the local side is
// reassigned or a map is loaded.
extern int32_t spectator_fog_group;
// The fog group the viewing player sees with: the local side's group, a spectator's own, or
// while editing that of `shown_fog_side`.
int32_t viewing_fog_group();

void init_techs();
void init_attitudes();
void init_specs();
void init_side_fog();

std::string Getpov_fnames(int32_t cls);
void SetInterfaceHint(int32_t side, int32_t text_id, int32_t time, bool to_console);
void SetInterfaceHint(int32_t side, const std::u16string& text, int32_t time, bool to_console);
void info_zmeneno_test(const TQVUnit* unit, bool icons);
void InitDebriefingSides();

std::u16string get_multiplayer_player_name(int32_t side);
int32_t get_multiplayer_player_Num(int32_t side);
int32_t get_multiplayer_player_Sex(int32_t side);
bool get_multiplayer_player_IsSpec(int32_t side);
bool get_multiplayer_player_IsDedi(int32_t side);
bool get_multiplayer_player_IsComp(int32_t side);
int32_t _GetMissCamp();
bool skirmish_XP_UseMulti();

// Releases the game's string tables (at shutdown).
void release_game_strings();

} // namespace kelm
