// Units leave the game through one routine, destroy_unit: it unhooks the unit from everything
// that refers to it (tasks, requests, links, laser beams, lapser fields, remote drivers, hosts and
// occupants), takes it off the map, frees what it owns and empties its table entry. A human of the
// viewing side leaves a dead-unit record for the debriefing and the scripts; in multiplayer the
// other machines use the number up without one, so that numbering stays the same everywhere.
//
// Also here: corpses on the ground, battle flags, the removal of environment objects and the
// teardown of the whole game world.
//
// Destruction can be postponed: while NoDestroyUnit names the unit, destroy_unit only notes it in
// WillBeDestroyed and leaves the unit whole; the code that postponed it destroys it afterwards.
#pragma once

#include "rules/unit_classes.h"
#include "session/game_clock.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

struct tprekazka;
struct tmeatcreate;

constexpr int32_t TID_dead_unit = 385;
constexpr int32_t ev_dead_record = 63;
constexpr int32_t act_recycle = 52;
constexpr int32_t act_suspended = 29;

struct tmrtvola {
    uint8_t narod = 0, pohlavi = 0, povolani = 0, strana = 0, podvozek = 0;
    int32_t hex_x = 0, hex_y = 0;
    int32_t smrtx = 0, smrty = 0, smrtz = 0;
    int32_t krevx = 0, krevy = 0, krevz = 0;
    uint8_t smer = 0, smerpoh = 0;
    int32_t barvakuze = 0, barvavlasu = 0;
    std::string colorkod; // at most 8 characters
    uint8_t chlavy = 0;
    TUnitPalette* pal = nullptr;
    int32_t litru_krve = 0;
    int32_t druh_krve = 0;
    int32_t stari = 0;
    TPictureReg* draw_rp = nullptr;
    TPictureReg* draw_old_rp = nullptr;
};
struct tmrtvoly {
    tmrtvola* meat = nullptr;
    tmrtvoly* next = nullptr;
};
// The corpses on the ground, newest first; the list owns its records.
extern tmrtvoly* seznam_mrtvol;

// Pending marker flags shown by the interface.
extern int32_t mvlajecek;
// Called with every unit just before its destruction; set by another subsystem.
extern std::function<void(TQVUnit&)> ukony_predchazejici_zruseni_jednotky;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_MAP_UNIT_DESTRUCTION_SINGLE_HOOKS(X) X(kelm, ukony_predchazejici_zruseni_jednotky)

// Empties the reference unless the destruction is postponed.
void destroy_unit(TQVUnit*& obj, bool dead_record);
void destroy_unit_structure(TQVUnit*& obj);
void remove_unit_from_map(TQVUnit* obj);
void destroy_crates(TQVUnit*& crate);
// The dead-unit record of a human; none (nullptr) in multiplayer once record numbers run out.
TQVHuman* VytvorMrtvolku(const TQVHuman& human);

tmrtvola* create_coldmeat(const tmeatcreate& record);
tmrtvola* create_coldmeat_mastodont(const TQVVehicle& vehicle);
tmrtvola* create_coldmeat_human(const TQVHuman& human);
void destroy_coldmeat(tmrtvola*& corpse);
// Every corpse on the ground, as a game that ends or a game that loads over it needs.
void destroy_all_coldmeat();

int32_t create_bflag(int32_t side, int32_t x, int32_t y);
void prepare_bflag(int32_t j);
void destroy_bflag(int32_t j);

void destroy_enviroment(tprekazka*& obstacle);
// The blocking and terrain costs of the hexes within reach of (x, y), and of the hexes around
// them, renewed from the obstacles and grass now on the map: what a load computes for them. An
// obstacle that goes or changes its shape in play renews them over its old and new reach.
void renew_blocking_around(int32_t x, int32_t y, int32_t reach);
// Destroys an obstacle in play and renews the blocking and costs of every hex it covered.
void destroy_enviroment_in_play(tprekazka*& obstacle);
void DestroyEnvironment(int32_t x, int32_t y);
void DestroyEnvironmentsUnderBehemoth(const TQVUnit& unit);
void destroy_game_structures();

} // namespace kelm
