// Bases and resource pools: the tables of a side's bases (each founded by a depot, warehouse or
// fort) and of the pools of material and power they draw on; founding and dissolving bases,
// attaching buildings to the nearest suitable base and moving them between bases; the costs of
// vehicles, weapons and buildings, their payment from a pool, and the refunds of dismantling and
// recycling.
//
// Base and pool numbers are table indexes 1..nbases and 1..npools (the counts live with the unit
// table); removing a base renumbers those behind it. A building's `base` outside 1..nbases (a
// stale number from a stream without a bases section) is treated as no base by every look-up.
// Pool amounts carry the offset MatDiff.
#pragma once

#include "map/cargo.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

class TQVUnit;
class TQVBuilding;

constexpr int32_t maxbases = 50;
constexpr int32_t maxpools = 50;

struct tpower {
    int32_t need = 0, needmax = 0, prod = 0, prodmax = 0;
    uint8_t percent = 0;
};

struct tpool {
    uint8_t side = 0;
    std::array<int32_t, 4> mats{}; // 1 cans, 2 oil, 3 kelmium
    tpower power;
    // The balance was read from a saved game and stands, with its plants' work, until the load
    // is finished: the game shares the power out only as its buildings change, so a balance
    // shared out anew on loading could differ from the one the saved game played with.
    bool balance_as_saved = false;
};

struct tbase {
    uint8_t side = 0;
    tpool* pool = nullptr;
    TQVBuilding* depot = nullptr;
};

// 1..50; entries above the counts are empty or stale.
extern std::array<std::unique_ptr<tbase>, maxbases + 1> bases;
extern std::array<std::unique_ptr<tpool>, maxpools + 1> pools;

// Amounts 1..3 of the three materials (entry 0 unused).
using tcost = std::array<int32_t, 4>;

// A material amount or power figure held to 32 bits.
int32_t saturate_amount(int64_t v);

// The base of a number, none outside 1..nbases; its pool likewise.
tbase* base_of(int32_t n);
tpool* pool_of_base(int32_t n);
// The amount of material 1..3 in the pool of base n, with MatDiff; 0 without a pool.
int32_t pool_material(int32_t n, int32_t material);
// Empties both tables (counts to 0, records freed).
void clear_bases();

// Whether a building kind founds a base (depot, warehouse, fort).
bool founds_base(int32_t kind);

void find_base(TQVBuilding& b);
// A map read without its bases: every placed depot, warehouse or fort without a base, or with a
// base number the map does not hold, founds one (with separate bases), so that attaching the other
// buildings finds them; the others' dangling base numbers are cleared.
void found_missing_bases();
void remove_base(TQVBuilding& b);
void zarad_volne_budovy();
void zarad_agresivne_budovy(int32_t newbase);
void unlink_base(int32_t oldbase);
// A building that has just changed side: its base's main building takes the base along (every
// other building of the base leaves it); any other building leaves its base.
void base_building_changed_side(TQVBuilding& b);
// After buildings changed side: the buildings without a base join the nearest base of their side,
// the factories and extensions are linked again and every pool's power is resolved.
void recompute_bases();

int32_t unificated_distance(const TQVBuilding* depot, int32_t x, int32_t y);
int32_t get_base(int32_t side, int32_t x, int32_t y);
int32_t get_base_bc(int32_t type, int32_t facing, int32_t side, int32_t y, int32_t x);
int32_t get_base_b(const TQVBuilding& b);
bool can_change_base(const TQVUnit* u, int32_t newbase);
bool can_LinkToBase(const TQVUnit* u);
int32_t depot_dist(int32_t side, int32_t x, int32_t y);

int32_t get_player_base(int32_t side);
int32_t get_player_pool(int32_t side);
// Raises "Pool error." when the pool is not in the table.
int32_t find_pool_number(const tpool* pool);

void cena_vozidla(int32_t chassis, int32_t engine, int32_t control, tcost& cost, int32_t weapon);
void cena_budovy(int32_t type, tcost& cost);
bool test_odecti_cenu_vozidla(int32_t chassis, int32_t engine, int32_t control, int32_t base,
                              int32_t weapon);
bool odecti_cenu_vozidla(int32_t chassis, int32_t engine, int32_t control, int32_t base,
                         int32_t weapon);
bool odecti_cenu_zbrane(int32_t weapon, int32_t base);
bool Test_odecteni_ceny_budovy(int32_t type, int32_t base, tcost& discount, bool pay);
bool odecti_cenu_budovy(int32_t type, int32_t base, tcost& discount);

void GetMaterialFromDismantlement(const TQVUnit* b, tmaterial& m, double ratio);
void GetMaterialFromRecycle(int32_t chassis, int32_t engine, int32_t control, tmaterial& m,
                            double ratio, int32_t weapon);
void AddMaterialToBase(int32_t n, const tmaterial& m);
// Adds an amount (negative: takes it) of material 1..3 to the pool of base n.
void add_pool_material(int32_t n, int32_t material, int32_t amount);

// The command panel's question whatever the map's base mode: moving a building to base n needs
// separate bases.
bool may_move_to_base(const TQVBuilding& b, int32_t n);

} // namespace kelm
