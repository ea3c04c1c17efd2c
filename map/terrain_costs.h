// What it costs to walk or drive into a hex: the two cost tables built once at engine start, the
// per-hex terrain indices (one for people, seven for vehicles), the hex kinds at the map's edge,
// the blocking bytes, and the cost queries for people, vehicles, hovercraft, bulldozers and
// behemoths. A cost of 0 always means impassable.
//
// People index: grass amount (0..15) + 16 * upright state (0..3), or neschudne. Vehicle index:
// terrain factor (0..20) + 64 * slope class (0..18), or neprujezdne. The blocking byte holds bit 0
// vehicles in a retreat zone, bit 1 vehicles at a border or obstacle, bits 2 and 3 the same for
// people; searchmode masks it.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;

constexpr int32_t neschudne = 64;
constexpr int32_t neprujezdne = 1216;
constexpr uint8_t blokovano_pro_auta = 3;
constexpr uint8_t blokovano_pro_lidi = 12;
constexpr uint8_t searchmode_normal = 15;
constexpr uint8_t searchmode_ustup = 10;
constexpr int32_t timeunit = 7;
constexpr int32_t bestmvpts_lidi = 25;
constexpr int32_t bestmvpts_auta = 25;
constexpr double koef_teren_lidi = 0.25;
constexpr double koef_teren_aut = 0.25;

// The cost multiplier of each terrain type is the rules' `nartab` (built-in values, overwritten
// by the GROUNDS section). The costs read it bounded to 0..5: a vehicle index holds a terrain
// factor of at most 20 (four times the largest multiplier).
constexpr int32_t max_nartab = 5;

// Slope bytes hold steepness 0..6 and a direction 0..7: 56 possible values.
constexpr int32_t svah_values = 56;
using TPeopleCostTable =
    std::array<std::array<std::array<uint16_t, neschudne + 1>, svah_values>, 6>;
using TVehicleCostTable = std::array<std::array<uint16_t, neprujezdne + 1>, 10>;

extern TPeopleCostTable tab_narocnost_lidi_na_svahu;
extern TVehicleCostTable tab_narocnost_pro_auta;
// The mask ANDed with a hex's blocking byte (15 normally, 10 while retreating).
extern uint8_t searchmode;
// The unit being searched for is a bulldozer.
extern bool search_buldozer;

// Builds both cost tables; idempotent.
void mikrodat_init();
void priprav_tabulky();

// The whole map's edges, blocking bytes and indices, then the fog's grass reset.
void nastav_vsechno();
void nastav_okraje();
void nastav_blokovani();
void nastav_blokovani_lokalne(int32_t hx, int32_t hy, int32_t radius);
void nastav_blokovani_hexu(int32_t hx, int32_t hy);
void nastav_narocnosti();
void nastav_narocnosti_lokalne(int32_t hx, int32_t hy, int32_t radius);
void spocti_narocnosti(int32_t xh, int32_t yh);
// The people indices of every map hex within distance r of (x, y), and the vehicle indices of
// every map hex within r + 1.
void spocti_narocnosti_v_kruhu(int32_t x, int32_t y, int32_t r);
// The same after only the grass within r changed: the vehicle indices read of a people index
// only whether it is neschudne, which grass never makes it (it gives at most 15 + 16 * 3), so
// those within r + 1 are made again only when a people index renewed here turns out to have
// changed that. Every writer of what else they read (terrain, slopes, blocking, obstacles) makes
// them again itself.
void spocti_narocnosti_po_slapnuti(int32_t x, int32_t y, int32_t r);
// Asks for the nodes and hexes spocti_narocnosti_po_slapnuti(x, y, r) reads where nothing but
// grass changed, for a small radius; asking reads nothing the simulation sees.
void prefetch_narocnosti_po_slapnuti(int32_t x, int32_t y, int32_t r);
void spocti_teren_pro_lidi(int32_t xh, int32_t yh);
void spocti_teren_pro_auta(int32_t xh, int32_t yh, int32_t smer);

// Cost of entering the hex on foot walking in direction smer (0..5).
uint16_t narocnost_hexu_pro_cloveka(int32_t xkam, int32_t ykam, int32_t smer);
// Cost of entering the hex one step from the source in direction smer (6: the source itself).
uint16_t narocnost_hexu_pro_auto(int32_t xodkud, int32_t yodkud, int32_t smer, int32_t typpohybu);
uint16_t narocnost_hexu_pro_buldozer(const TQVUnit* obj, int32_t xodkud, int32_t yodkud,
                                     int32_t smer, int32_t smerobj, int32_t typpohybu);
uint16_t narocnost_hexu_pro_behemoth(const TQVUnit* obj, int32_t xodkud, int32_t yodkud,
                                     int32_t smer, int32_t typpohybu);

// The unit state's terrain answers: blocking around a hex with the costs one hex further, and a
// vehicle's cost of a step.
void nastav_blokovani_a_narocnosti(int32_t x, int32_t y, int32_t r);
int32_t narocnost_hexu_vozidla(int32_t x, int32_t y, int32_t smer, int32_t typpohybu);

} // namespace kelm
