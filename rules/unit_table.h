// The global unit table `jednotky` and the other game tables declared with the unit classes:
// obstacles, crates, battle flags, bases and pools, game options; their start-up and shutdown.
//
// `jednotky` is indexed -1..20000; entries 1..20000 hold numbered units, -1 and 0 stay empty.
// `njednotek` is the highest number given out so far (a high-water mark, not a count): loops run
// over 1..njednotek and skip empty entries. The table does not own the units.
#pragma once

#include "rules/unit_classes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace kelm {

constexpr int32_t maxjednotky = 20000;
constexpr int32_t maxprekazek = 50000;
constexpr int32_t maxbflags = 32;

// The unit table, offset by one so that index -1 is storage slot 0.
class TUnitTable {
public:
    TQVUnit*& operator[](int32_t i) { return slots_.at(static_cast<size_t>(int64_t{i} + 1)); }
    TQVUnit* operator[](int32_t i) const { return slots_.at(static_cast<size_t>(int64_t{i} + 1)); }
    void clear() { slots_.fill(nullptr); }

private:
    std::array<TQVUnit*, maxjednotky + 2> slots_{};
};

extern TUnitTable jednotky;
extern int32_t njednotek;

// The passes over the whole table that read only the fields on a record's first line ask for
// that line this many slots ahead, so that the reads of thousands of records overlap. Asking
// reads nothing the simulation sees.
constexpr int32_t kUnitLinesAhead = 16;
inline void prefetch_unit_line(int32_t i) {
    if (i <= njednotek)
        if (const TQVUnit* u = jednotky[i]) __builtin_prefetch(u);
}

// Whether a unit number read from outside (saved games, scripts, maps) may index the table.
bool valid_unit_number(int64_t n);
// The unit of a number from outside: none for a number outside 1..20000 or an empty slot.
TQVUnit* unit_by_number(int64_t n);

// Gives the next free unit number; raises "FindFreeUnitSlot - Max Units Reached" when none.
int32_t FindFreeUnitSlot();

// Obstacle records live with the placement code; the table only holds references, 1..50000.
struct tprekazka;
extern std::array<tprekazka*, maxprekazek + 1> prekazky;
extern int32_t nprekazek;

// Crates made with a negative number live in their own list (rules/unit_create.h).
struct tjednabedna;
extern tjednabedna* seznam_beden;

struct tBflag {
    int32_t x = 0, y = 0;
    int16_t side = 0;
    int16_t id = 0;
    std::array<int16_t, 4> prot{}; // 1..3: damage let through, per cent
    int16_t range = 0;
    int16_t height = 0;
    TUnitPalette* pal = nullptr;
    TPictureReg* draw_rp = nullptr;
    TPictureReg* draw_old_rp = nullptr;
};
extern std::array<tBflag, maxbflags + 1> bflags; // 1..32
extern int32_t nbflags, bflagsid;

extern int32_t nbases, npools;
extern bool sepbases, seppools;
extern int32_t nvlajecek;
// The waypoint flags the command panel sets: x -1 a flag on the unit numbered y, -2 and -3 a
// chain from that unit (green, grey), else a flag on the hex (x, y); entry 0 names the unit.
struct tvlajecka {
    int32_t x = 0, y = 0;
    uint8_t typ = 0;
};
extern std::array<tvlajecka, 101> vlajecky;

struct TGameOptions {
    bool AutoMissionObjectives = false;
    bool PermanentStandGround = false;
    bool RunAwayWounded = false;
    bool RunAwayNonCombat = false;
    bool RunAwayVehicles = false;
};
extern TGameOptions GameOptions;

extern std::unique_ptr<TQVHuman> fictive_human;
extern std::unique_ptr<TQVVehicle> fictive_vehicle;
extern std::unique_ptr<TQVBuilding> fictive_building;
extern TQVUnit* fictive_unit;

extern bool loading, ignore_linking, DisableExclamations;
extern int32_t NoDestroyUnit, WillBeDestroyed, MatDiff;
extern int32_t old_speed;
// The chat and rumour logs, five lines each.
extern std::array<std::u16string, 5> chat_lines, rumour_lines;

// Exclamations of units, raised through the game screen's sound of voices when it exists.
constexpr int32_t at_Order_completed = 2;
constexpr int32_t ex_order_completed_after_combat = 36;
extern std::function<void(int32_t kind, TQVUnit* unit, int32_t exclamation)> ProcessExclamationHook;
// Whether the viewing player may give the unit orders (the unit predicates set it).
extern std::function<bool(const TQVUnit&)> CanPlayerControlHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_UNIT_TABLE_SINGLE_HOOKS(X)                                                      \
    X(kelm, ProcessExclamationHook)                                                                \
    X(kelm, CanPlayerControlHook)

// Start-up of the unit model's tables, in the order the game relies on; also the reset tests call.
void units_startup();
// Frees the scratch objects and the string tables of the game data.
void units_shutdown();

} // namespace kelm
