// Finding the unit or hex under a point of the map picture; see selection.h. A unit is hit by its
// foot point (draw_x, draw_y), which the object drawing keeps up to date, within a tolerance by
// its size class; of several, the one nearest the viewer wins.
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "session/command/selection.h"

#include <algorithm>

namespace kelm {

namespace {

// The squared selection tolerances of the five size classes.
constexpr int32_t kTolerance[6] = {-1, 13 * 13, 18 * 18, 30 * 30, 40 * 40, 50 * 50};

// Units in either activity are passed over by FindUnit's scan, and FindUnitExtra drops them from
// its result unless they are of kind jednbedny.
bool activity_hidden(const TQVUnit* u) {
    return u->Activity() == 51 || u->Activity() == 59;
}

// Compares squared distances, so no root is taken. Size 1 also accepts a box 39 high over the foot
// point: a point 35 straight above gives (35 - 12)² = 529, over the 169 of the circle, yet hits
// through the box.
bool under_point(int32_t X, int32_t Y, const TQVUnit& u) {
    const int32_t d = count_dist_unit(X, Y, u);
    if (u.velikost == 1)
        return d <= kTolerance[1] ||
               (X >= u.draw_x - 13 && X <= u.draw_x + 13 && Y >= u.draw_y - 39 && Y <= u.draw_y);
    // Keeps the index inside the table; a size of 0 or above 5 can't be hit.
    if (u.velikost < 1 || u.velikost > 5) return false;
    return d <= kTolerance[u.velikost];
}

// A kind of 0 accepts whatever stands on the hex. The hex is checked before the array is read, and
// a unit that isn't placed counts as none.
TQVUnit* placed_at(int32_t hx, int32_t hy, uint8_t kind) {
    if (invalid_or_bordering_hex(hx, hy)) return nullptr;
    TQVUnit* u = hexes[hy][hx].jedn;
    return u && u->placed && (kind == 0 || u->FTyp == kind) ? u : nullptr;
}

} // namespace

// Squared distance in which the first 31 rows above the foot point cost nothing, so the body is as
// easy to hit as the feet. A point 5 aside and 20 above gives 25; one 40 straight above gives 28²
// = 784. Rows below the foot count in full.
int32_t count_dist_unit(int32_t X, int32_t Y, const TQVUnit& unit) {
    const int64_t dx = int64_t(X) - unit.draw_x;
    int64_t dy = int64_t(unit.draw_y) - Y; // how far the point lies above the foot point
    if (dy > 0 && dy <= 31)
        dy = 0;
    else if (dy > 31)
        dy -= 12;
    const int64_t d = dx * dx + dy * dy;
    // The sum is made in 64 bits and capped, since a difference of 46341 squared already exceeds
    // int32_t.
    return int32_t(std::min<int64_t>(d, INT32_MAX));
}

TQVUnit* FindUnit(int32_t X, int32_t Y) {
    // Over the interface the point means nothing on the map, so X and Y are ignored.
    if (MouseInInterface) return LastFaceMouseOver;
    const int32_t fog = viewing_fog_group();
    TQVUnit* best = nullptr;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || activity_hidden(u) || inside_something(u)) continue;
        // The range test on fog guards the index into kdokolikvidi; outside it, no unit is held
        // back by fog.
        if (druh_fogu == 0 && ktery_hrac != 9 && fog >= 0 && fog < 10 &&
            u->kdokolikvidi[size_t(fog)] == 0)
            continue;
        if (!under_point(X, Y, *u)) continue;
        // The greater draw_y wins; on a tie the unit with the lower number stays.
        if (!best || u->draw_y > best->draw_y) best = u;
    }
    return best;
}

// Falls back on the hexes when no foot point is near enough. The caller passes in the hex under
// the point; hx and hy change only when a jednbedny unit is found on a neighbouring hex.
TQVUnit* FindUnitExtra(int32_t X, int32_t Y, int32_t& hx, int32_t& hy) {
    TQVUnit* u = FindUnit(X, Y);
    if (!u && !MouseInInterface) {
        const auto kind_of = [](const TQVUnit* b) {
            const TQVBuilding* bb = as_building(b);
            const auto& types = defbuildings.buildings;
            return bb && bb->druh < types.size() ? types[bb->druh].kind : -1;
        };
        // Each step runs only if the one before found nothing: the hex itself with any kind, then
        // a building one row down, then one on the diagonal.
        if ((u = placed_at(hx, hy, 0)) == nullptr &&
            (u = placed_at(hx, hy + 1, jednbudova)) == nullptr &&
            (u = placed_at(hx + 1, hy + 1, jednbudova)) == nullptr) {
            TQVUnit* b = placed_at(hx + 1, hy + 2, jednbudova);
            if (b) {
                const int32_t k = kind_of(b);
                const bool seven = b->tvar && b->tvar->count == 7;
                // A building two rows down is taken under tighter terms: with no shape or a shape
                // of 7 hexes only kind 28 of narod 1 passes, with another shape all but kinds 16
                // to 25.
                const bool take = !seven && !b->tvar ? (k == 28 && b->narod == 1)
                                  : seven            ? (k == 28 && b->narod == 1)
                                                     : !(k >= 16 && k <= 25);
                if (take) u = b;
            }
            if (!u && (u = placed_at(hx, hy + 1, jednbedny)) != nullptr) {
                hy += 1;
            } else if (!u && (u = placed_at(hx + 1, hy + 1, jednbedny)) != nullptr) {
                hx += 1;
                hy += 1;
            }
        }
    }
    // Units found through a hex have not passed FindUnit's activity test, so it is made here.
    if (u && u->FTyp != jednbedny && activity_hidden(u)) u = nullptr;
    return u;
}

TQVUnit* GetUnitFromHex(int32_t hx, int32_t hy) {
    return placed_at(hx, hy, 0);
}

tprekazka* GetBarrierFromHex(int32_t hx, int32_t hy) {
    return invalid_or_bordering_hex(hx, hy) ? nullptr : hexes[hy][hx].prek;
}

// The corners may come in either order, and the edges are outside: between 10 and 4 only 5 to 9
// count, so a rectangle without width holds nothing.
bool isinrect(int32_t x, int32_t y, int32_t bx, int32_t by, int32_t ex, int32_t ey) {
    return x > std::min(bx, ex) && x < std::max(bx, ex) && y > std::min(by, ey) &&
           y < std::max(by, ey);
}

bool mouse::find_hex(int32_t X, int32_t Y, int32_t& hx, int32_t& hy) {
    if (!map) return false;
    uint16_t x = 0, y = 0;
    if (sectors_find_hex(X, Y, x, y)) {
        hx = x;
        hy = y;
        return true;
    }
    // A miss gives a row past the map's last one; without a map the outputs keep their old values.
    hx = 0;
    hy = map->hmaxy + 1;
    return false;
}

} // namespace kelm
