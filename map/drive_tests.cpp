// The drive tests of one-, seven- and nineteen-hex units and the hex information numbers.
#include "map/drive_tests.h"

#include "map/creation_hooks.h"
#include "map/fog_of_war.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/terrain_costs.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"

namespace kelm {

// Answers whether a unit may enter or stand on a hex by joining a terrain cost with an occupancy
// check, and fills the hexes with numbers for display. The one-hex test uses the people cost and
// the larger ones a vehicle cost; the nineteen-hex test is built from seven behemoth tests. The
// cost is asked at one hex and direction, while for the larger units the occupancy is looked up at
// a second hex given by the caller. narocnost_simple gives the cost alone, and the functions at
// the end adapt the tests for placing units.
int32_t last_info = 0;
std::function<bool(int32_t, int32_t, int32_t, int32_t, int32_t&)> search_info_hook;

namespace {

// The people cost of the hex, direction 6 standing for the hex's own slope direction.
int32_t people_cost(int32_t x, int32_t y, int32_t sm) {
    // The low three bits of svah hold the direction. A svah of 10 gives direction 2, while 14
    // gives 6, which is no direction and costs 0. The hex must have been checked by the caller,
    // since it is read without a test.
    if (sm == 6) sm = hexes[y][x].svah & 7;
    if (sm > 5) return 0;
    return narocnost_hexu_pro_cloveka(x, y, sm);
}

int32_t movement_of(const TQVUnit* unit) {
    const TQVVehicle* v = as_vehicle(const_cast<TQVUnit*>(unit));
    return v ? v->typ_pohybu : 0;
}

// A hex is taken when a unit is entered on it or when okolni is set. Off the map it counts as not
// occupied, so callers have to rule such hexes out by other means.
bool occupied(int32_t x, int32_t y) {
    return !invalid_hex(x, y) && (hexes[y][x].jedn || hexes[y][x].okolni);
}

} // namespace

int32_t zkus_jet1(const TQVUnit*, int32_t x, int32_t y, int32_t sm) {
    if (invalid_hex(x, y) || sm < 0 || sm > 6) return 0;
    const int32_t c = people_cost(x, y, sm);
    // Occupancy outranks the cost: a hex with a unit gives -1 whatever the terrain says.
    return hexes[y][x].jedn ? -1 : c;
}

bool free_hex(int32_t x, int32_t y) {
    if (invalid_hex(x, y) || hexes[y][x].prek) return false;
    // While a game is loading the terrain is not asked, so a unit can be put back on a hex whose
    // cost is 0.
    if (!loading && people_cost(x, y, 6) == 0) return false;
    return hexes[y][x].jedn == nullptr;
}

// The cost is that of leaving x, y in direction smer, and the neighbour that way must be on the
// map. x1, y1 is the hex that must be free; the two are passed separately and coincide for a unit
// standing still.
int32_t zkus_jet7(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t smer) {
    if (invalid_hex(x, y) || smer < 0 || smer > 6) return 0;
    const int32_t nx = x + dxh[smer], ny = y + dyh[smer];
    if (invalid_hex(nx, ny)) return 0;
    const int32_t c = narocnost_hexu_pro_auto(x, y, smer, movement_of(unit));
    return occupied(x1, y1) ? -1 : c;
}

int32_t zkus_jet10(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1,
                   int32_t smer) {
    return zkus_jet7(unit, x, y, x1, y1, smer);
}

int32_t zkus_jet7_behemoth(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1,
                           int32_t smer) {
    if (invalid_hex(x, y) || smer < 0 || smer > 6) return 0;
    const int32_t c = narocnost_hexu_pro_behemoth(unit, x, y, smer, movement_of(unit));
    return occupied(x1, y1) ? -1 : c;
}

// Tests the centre and its six neighbours, moving the cost hex and the occupancy hex by the same
// offset. A single 0 decides the result at once, otherwise a single -1 does, and otherwise the
// dearest of the seven costs counts. Costs 64, 80, -1, 96 lead to -1, but a 0 on a later neighbour
// still turns that into 0.
int32_t zkus_jet19(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1,
                   int32_t smer) {
    int32_t r = zkus_jet7_behemoth(unit, x, y, x1, y1, smer);
    if (r == 0) return 0;
    for (int32_t j = 0; j < 6; ++j) {
        const int32_t c =
            zkus_jet7_behemoth(unit, x + dxh[j], y + dyh[j], x1 + dxh[j], y1 + dyh[j], smer);
        if (c == 0) return 0;
        if (c < 0)
            r = -1;
        else if (r > 0)
            r = max_of(r, c);
    }
    return r;
}

int32_t narocnost_simple(const TQVUnit* unit, int32_t xodkud, int32_t yodkud, int32_t smer) {
    if (!unit || invalid_hex(xodkud, yodkud) || smer < 0 || smer > 6) return 0;
    switch (unit->velikost) {
    case velikost1:
    case velikost2:
        return people_cost(xodkud, yodkud, smer);
    case velikost7:
    case velikost10:
    case velikost19: {
        const int32_t nx = xodkud + dxh[smer], ny = yodkud + dyh[smer];
        if (invalid_hex(nx, ny)) return 0;
        const TQVVehicle* v = as_vehicle(const_cast<TQVUnit*>(unit));
        // Asked before the behemoth and the general vehicle cost, so a buldozer gets its own rule,
        // which also takes the direction it faces now.
        if (Unit_is_buldozer(unit))
            return narocnost_hexu_pro_buldozer(unit, xodkud, yodkud, smer, unit->smer,
                                               movement_of(unit));
        if (v && v->typ_vozidla == typvozidla_behemoth)
            return narocnost_hexu_pro_behemoth(unit, xodkud, yodkud, smer, movement_of(unit));
        return narocnost_hexu_pro_auto(xodkud, yodkud, smer, movement_of(unit));
    }
    default:
        return 0;
    }
}

void nastav_infocisla(int32_t jak, int32_t smer) {
    if (jak == -1) jak = last_info;
    // Stored before the checks below, so a mode chosen while no map is loaded is the one a later
    // call with -1 shows.
    last_info = jak;
    if (!map || smer < 0 || smer > 6) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            thex& h = hexes[y][x];
            int32_t& v = h.infocislo;
            switch (jak) {
            case 0:
                v = h.blokovano;
                break;
            case 1:
                v = h.terenprolidi;
                break;
            case 2:
                v = h.terenproauta[smer] / 64;
                break;
            case 3:
                v = h.vyska2;
                break;
            case 4:
                if (h.jedn)
                    v = (h.jedn->xs == x && h.jedn->ys == y) ? -h.jedn->cislo : h.jedn->cislo;
                else if (h.prek)
                    v = h.prek->sada * 16 + h.prek->cislo_v_sade;
                else
                    v = 0;
                break;
            case 5:
            case 6:
            case 14:
            case 15:
                if (search_info_hook) search_info_hook(jak, x, y, smer, v);
                break;
            case 7:
                // Direction 6 is allowed by the check above but has no people cost of its own
                // here, so it shows 0.
                v = smer <= 5 ? narocnost_hexu_pro_cloveka(x, y, smer) : 0;
                break;
            case 8: {
                const int32_t nx = x + dxh[smer], ny = y + dyh[smer];
                v = h.blokovano || invalid_hex(nx, ny) ? 0 : narocnost_hexu_pro_auto(x, y, smer, 5);
                break;
            }
            case 9:
                v = h.okolni;
                break;
            case 10:
                v = h.teren;
                break;
            case 11:
                v = h.svah;
                break;
            case 12:
                v = h.kreslit;
                break;
            case 13: {
                const int32_t g = viewing_fog_group();
                // The group is used as an index, so one outside 0 to 9 shows 0 instead of being
                // looked up.
                v = g >= 0 && g < 10 ? jakvidet(x, y, static_cast<size_t>(g)) : 0;
                break;
            }
            case 16:
                v = sectors_get_zobrfog_old(x, y) & 255;
                break;
            case 17:
                v = h.typ;
                break;
            case 18:
                v = h.fleky;
                break;
            default:
                break;
            }
        }
}

// Passing no unit is fine because zkus_jet1 does not look at its unit.
int32_t zkus_jet1_bez_jednotky(int32_t x, int32_t y, int32_t smer) {
    return zkus_jet1(nullptr, x, y, smer);
}

// Standing still on the hex: direction 6, the hex itself the one that must be free.
int32_t zkus_jet7_na_miste(const TQVUnit* unit, int32_t x, int32_t y) {
    return zkus_jet7(unit, x, y, x, y, 6);
}

int32_t zkus_jet19_na_miste(const TQVUnit* unit, int32_t x, int32_t y) {
    return zkus_jet19(unit, x, y, x, y, 6);
}

} // namespace kelm
