// Double-laser links and time-slowing fields.
#include "map/double_lasers.h"

#include "core/diag/assertion.h"
#include "map/map_geometry.h"
#include "rules/game_constants.h"
#include "rules/hex_shapes.h"
#include "rules/tech_rules.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Keeps two overlays on the map hexes, the beam counters and the slowing fields, in step with the
// units that cause them. Process_DoubleLaser drops and remakes a unit's links, and the line stored
// in the slot tells the release which hexes to lower. Process_TimeLapser works the same way: it
// takes the old field off at the position kept in LapserPlaced before a new one is added.
// Unit_is_in_DoubleLaser and Unit_can_process_tick then read the hexes, using the cheap per-hex
// values to avoid searching links and attacks. The flag below is set by the field writer and lets
// the tick check skip the hexes altogether.
bool time_fields_written = false;

static_assert(upgr_HiddenCameraRange == 35 && upgr_TauRad == 37 && upgr_Lapser == 38,
              "the upgrades research and the time fields read");

namespace {

// A field reaches no farther than the map is wide.
constexpr int32_t max_field_range = maxhexcols;

// Null stands for a position off the map, so the line and ring walks may run over the edge and
// skip what they find there. The array is indexed row first.
thex* hex_at(int32_t x, int32_t y) {
    return invalid_hex(x, y) ? nullptr : &hexes[y][x];
}

bool has_line(const tlaserpath& s) {
    return s.Path && s.Path->count > 0;
}

// Lowers the counters of a slot's line, deletes the drawn beam when asked and frees the slot.
// A slot without a line keeps its partner.
bool release_slot(TQVUnit& owner, tlaserpath& slot, bool DeleteLaser) {
    if (!has_line(slot)) return false;
    bool lowered = false;
    for (int32_t i = 0; i < slot.Path->count; ++i) {
        const tshortpoint p = slot.Path->points[static_cast<size_t>(i)];
        // The test against 0 keeps the counter from wrapping. The result tells whether a counter
        // really went down, which callers take as "a link was there".
        if (thex* h = hex_at(p.x, p.y); h && h->LasersCount > 0) {
            --h->LasersCount;
            lowered = true;
        }
    }
    // This must come before the slot is cleared, because the partner is looked up through
    // slot.Laser. A partner that is not found comes through as null and Delete_DoubleLaser then
    // does nothing.
    if (DeleteLaser) Delete_DoubleLaser(&owner, unit_by_number(slot.Laser));
    slot.Path.reset();
    slot.Laser = 0;
    return lowered;
}

// Swaps the caller's own pointers, so that afterwards a is the unit whose slots hold the link. For
// units 12 and 7 the slot lies in unit 7 and its Laser is 12, whichever way round the two were
// passed.
void order_pair(TQVUnit*& a, TQVUnit*& b) {
    if (a->cislo > b->cislo) std::swap(a, b);
}

// A unit without a usable weapon number gets range 0, for which time_field writes nothing.
int32_t lapser_range(const TQVUnit& u) {
    const int32_t w = unit_weapon(u);
    if (w < 0 || w > maxweapons) return 0;
    return std::min(defvehicles.weapons[static_cast<size_t>(w)].attack.maxrange, max_field_range);
}

// The upgrade value works as a percentage of TimeLapser_MaxLimit: 50 gives half of it. The product
// is taken in 64 bits before the division, so it cannot overflow on the way.
int32_t lapser_intensity(const TQVUnit& u) {
    return static_cast<int32_t>(static_cast<int64_t>(get_upgrade_value(upgr_Lapser, u.strana)) *
                                TimeLapser_MaxLimit / 100);
}

// Walks the rings 2..Range around the hex and adds sign x the field value to each map hex.
void time_field(int32_t cx, int32_t cy, int32_t Range, int32_t Intensity, int32_t sign) {
    Range = std::min(Range, max_field_range);
    // The centre and the six hexes next to it get no field, so a range of 0 or 1 leaves the map
    // and the flag untouched.
    if (Range <= 1) return;
    time_fields_written = true;
    for (int32_t j = 2; j <= Range; ++j) {
        // Each ring starts j hexes to the left of the centre and takes j steps in each of the six
        // directions, which closes it after 6 x j hexes. Range 3 visits 12 + 18 = 30 positions,
        // those off the map included. The walk depends on the order of dxh and dyh.
        int32_t x = cx - j, y = cy;
        for (int32_t d = 0; d < 6; ++d)
            for (int32_t s = 0; s < j; ++s) {
                if (thex* h = hex_at(x, y)) {
                    // The offsets run negative as well as positive, so rvzd has to accept both
                    // signs as indexes. The strength falls with the square of the value read here.
                    const double r = rvzd[cx - x][cy - y];
                    const auto v =
                        static_cast<int64_t>(std::nearbyint(Intensity * 73960.0 / (r * r)));
                    // The sum wraps like the 16-bit field it is kept in, so that removing a
                    // field always takes back exactly what placing it added.
                    h->TimeShifting = static_cast<int16_t>(
                        static_cast<uint16_t>(static_cast<int64_t>(h->TimeShifting) + sign * v));
                }
                x += dxh[static_cast<size_t>(d)];
                y += dyh[static_cast<size_t>(d)];
            }
    }
}

// Without the hook a unit counts as powered, so beams work where no power rules are installed.
bool powered(const TQVUnit& u) {
    return !UnitStateHooks.UnitPowered || UnitStateHooks.UnitPowered(u);
}

} // namespace

void Link_DoubleLaser(TQVUnit* obj1, TQVUnit* obj2) {
    if (!obj1 || !obj2) return;
    order_pair(obj1, obj2);
    // Slots are numbered 1 to 4 and a Laser of 0 marks a free one. With all four taken the loop
    // runs out and no link is made.
    for (size_t k = 1; k <= 4; ++k) {
        tlaserpath& s = obj1->LaserPath[k];
        if (s.Laser != 0) continue;
        s.Laser = obj2->cislo;
        std::unique_ptr<thexshape> line;
        GetHexLine(obj1->xs, obj1->ys, obj2->xs, obj2->ys, line);
        if (!line || line->count == 0) return;
        for (int32_t i = 0; i < line->count; ++i) {
            const tshortpoint p = line->points[static_cast<size_t>(i)];
            if (thex* h = hex_at(p.x, p.y); h && h->LasersCount < 255) ++h->LasersCount;
        }
        // The slot keeps the very line whose hexes were just raised. Either unit may have moved by
        // the time the link is released, so a line computed afresh could then lower the wrong
        // hexes.
        s.Path = std::move(line);
        if (UnitStateHooks.DrawDoubleLaser_UpDate)
            UnitStateHooks.DrawDoubleLaser_UpDate(*obj1, *obj2);
        return;
    }
}

bool Unlink_DoubleLaser(TQVUnit* obj1, TQVUnit* obj2, bool DeleteLaser) {
    if (!obj1) return false;
    bool result = false;
    if (obj2) {
        order_pair(obj1, obj2);
        // The call stands to the left of the || so that it runs for each matching slot; with
        // result first, a true result would skip the remaining releases.
        for (size_t k = 1; k <= 4; ++k)
            if (obj1->LaserPath[k].Laser == obj2->cislo)
                result = release_slot(*obj1, obj1->LaserPath[k], DeleteLaser) || result;
        return result;
    }
    for (size_t k = 1; k <= 4; ++k)
        if (obj1->LaserPath[k].Laser != 0)
            result = release_slot(*obj1, obj1->LaserPath[k], DeleteLaser) || result;
    // Links to units with a lower number lie in those units' slots, so obj1's own slots are not
    // enough and the unit table has to be searched for slots naming it.
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || u == obj1 || !u->placed || !Unit_is_DoubleLaser(u)) continue;
        for (size_t k = 1; k <= 4; ++k)
            if (u->LaserPath[k].Laser == obj1->cislo)
                result = release_slot(*u, u->LaserPath[k], DeleteLaser) || result;
    }
    return result;
}

void Delete_DoubleLaser(TQVUnit* obj1, TQVUnit* obj2) {
    if (!obj1 || !obj2) return;
    order_pair(obj1, obj2);
    if (UnitStateHooks.DrawDoubleLaser_Delete) UnitStateHooks.DrawDoubleLaser_Delete(*obj1, *obj2);
}

// Brings the links between obj and the other placed double lasers of its side up to date with the
// present positions and readiness. Each pair is taken apart first and joined again only if both
// units still qualify.
void Process_DoubleLaser(TQVUnit* obj) {
    if (!obj || !Unit_is_DoubleLaser(obj)) return;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* p = jednotky[i];
        if (!p || p == obj || !p->placed || p->strana != obj->strana || !Unit_is_DoubleLaser(p))
            continue;
        // The drawn beam is left alone here, because the link is often made again at once. It is
        // deleted below only when a link existed and is not renewed; otherwise Link_DoubleLaser
        // asks for the drawing to be updated.
        const bool existed = Unlink_DoubleLaser(obj, p, false);
        if (vzdalenost(obj->xs, obj->ys, p->xs, p->ys) <= DoubleLaser_max_range &&
            unit_ready_plus2(obj) && unit_ready_plus2(p))
            Link_DoubleLaser(obj, p);
        else if (existed)
            Delete_DoubleLaser(obj, p);
    }
}

// Returns the two ends of an enemy beam that crosses the unit, or two nulls. It first gathers the
// hexes the unit covers, then looks for a beam counter on them, and searches the links of the
// enemy sides only when it finds one. A human inside another unit has no hexes of its own here and
// gets the empty result.
TFindLaserPath Unit_is_in_DoubleLaser(const TQVUnit* obj) {
    TFindLaserPath r;
    if (!obj) return r;
    std::vector<tshortpoint> cells;
    auto add = [&](int32_t x, int32_t y) {
        cells.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    if ((obj->FTyp == jednclovek && !static_cast<const TQVHuman*>(obj)->jeuvnitr) ||
        obj->FTyp == jednbedny) {
        add(obj->xs, obj->ys);
    } else if (obj->FTyp == jednvozidlo && obj->velikost == velikost7) {
        for (const tshortpoint p : defshapes[shape_vehicle7].points)
            add(obj->xs + p.x, obj->ys + p.y);
    } else if (obj->FTyp == jednvozidlo && obj->velikost == velikost10) {
        // The shape is stored for one facing. Each point is turned by the matrix for the unit's
        // direction before it is added to the position.
        const auto s = static_cast<size_t>(obj->smer % 6);
        for (const tshortpoint p : defshapes[shape_vehicle10].points)
            add(obj->xs + rotx[s][1] * p.x + rotx[s][2] * p.y,
                obj->ys + roty[s][1] * p.x + roty[s][2] * p.y);
    } else if (obj->FTyp == jednbudova && obj->tvar) {
        for (int32_t i = 0; i < obj->tvar->count; ++i)
            add(obj->xs + obj->tvar->points[static_cast<size_t>(i)].x,
                obj->ys + obj->tvar->points[static_cast<size_t>(i)].y);
    }
    const tshortpoint* at = nullptr;
    for (const tshortpoint& c : cells) {
        const thex* h = hex_at(c.x, c.y);
        if (h && h->LasersCount > 0) {
            at = &c;
            break;
        }
    }
    if (!at) return r;
    for (int32_t side = 1; side <= 9; ++side) {
        if (side == obj->strana || !unit_is_enemy_of_side(side, obj)) continue;
        const TMikroItem& mp = MikroParams[static_cast<size_t>(side)];
        // The count is kept within 0 to MaxDoubleLasers because it bounds the index into
        // DoubleLasers, which starts at 1.
        const int32_t n = std::clamp(mp.DoubleLasersCount, 0, MaxDoubleLasers);
        for (int32_t d = 1; d <= n; ++d) {
            TQVUnit* l = mp.DoubleLasers[static_cast<size_t>(d)];
            if (!l) continue;
            for (size_t k = 1; k <= 4; ++k) {
                const tlaserpath& s = l->LaserPath[k];
                if (s.Laser == 0 || !has_line(s)) continue;
                TQVUnit* q = unit_by_number(s.Laser);
                // A link harms no one while either end has nabijeni above 0 or is without power,
                // although its hexes still carry the count.
                if (!q || l->nabijeni > 0 || q->nabijeni > 0 || !powered(*l) || !powered(*q))
                    continue;
                for (const tshortpoint p : s.Path->points) {
                    // A point with x 0 ends the line, even if the list holds more entries.
                    if (p.x == 0) break;
                    if (p.x == at->x && p.y == at->y) return {l, q};
                }
            }
        }
    }
    return r;
}

void Place_TimeShifting(int32_t cilx, int32_t cily, int32_t Range, int32_t Intensity) {
    time_field(cilx, cily, Range, Intensity, 1);
}

// Takes back a field exactly only when called with the same centre, range and intensity that
// placed it.
void Unplace_TimeShifting(int32_t cilx, int32_t cily, int32_t Range, int32_t Intensity) {
    time_field(cilx, cily, Range, Intensity, -1);
}

void Place_TimeLapser(TQVUnit* obj) {
    if (!obj || !unit_ready_plus2(obj)) return;
    if (obj->FTyp == jednbudova) {
        const int32_t base = static_cast<TQVBuilding*>(obj)->base;
        // A building needs a base whose production pool is not 0; with no base or no hook it
        // places no field.
        if (base == 0 || !UnitStateHooks.pool_prodmax || UnitStateHooks.pool_prodmax(base) == 0)
            return;
    }
    // The field already lies around this hex; adding it again would double it.
    if (obj->LapserPlaced.x == obj->xs && obj->LapserPlaced.y == obj->ys) return;
    const int32_t range = lapser_range(*obj), intensity = lapser_intensity(*obj);
    if (obj->LapserPlaced.x != 0)
        Unplace_TimeShifting(obj->LapserPlaced.x, obj->LapserPlaced.y, range, intensity);
    Place_TimeShifting(obj->xs, obj->ys, range, intensity);
    obj->LapserPlaced = {obj->xs, obj->ys};
}

void Unplace_TimeLapser(TQVUnit* obj) {
    if (!obj || obj->LapserPlaced.x == 0) return;
    Unplace_TimeShifting(obj->LapserPlaced.x, obj->LapserPlaced.y, lapser_range(*obj),
                         lapser_intensity(*obj));
    obj->LapserPlaced = {0, 0};
}

void Process_TimeLapser(TQVUnit* obj) {
    if (!obj || !obj->placed) return;
    if (obj->FTyp != jednvozidlo && obj->FTyp != jednbudova)
        AssertionFailure("Process_TimeLapser", __FILE__, __LINE__);
    Unplace_TimeLapser(obj);
    if (unit_ready(obj)) Place_TimeLapser(obj);
}

// Rebuilds the fields from nothing: first the playable hexes are cleared, then each time lapser is
// processed anew.
void Update_TimeLapsers() {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[static_cast<size_t>(y)];
             x <= map->hmaxx[static_cast<size_t>(y)]; ++x)
            hexes[y][x].TimeShifting = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !Unit_is_TimeLapser(u)) continue;
        // The old fields went with the clearing. Without forgetting the old position,
        // Process_TimeLapser would subtract a field that is no longer there and leave negative
        // values.
        u->LapserPlaced = {0, 0};
        Process_TimeLapser(u);
    }
}

// With NewTick the unit's Time is advanced and the answer follows from it; without it the present
// Time is just read again, so the question can be repeated within one tick.
bool Unit_can_process_tick(TQVUnit* obj, bool NewTick) {
    if (!obj) return false;
    // Until a time field was ever written every hex holds 0, which slows no one while the
    // lapser's limit lies above 0: every unit acts at full time.
    if (NewTick && !time_fields_written && TimeLapser_MinLimit > 0) {
        obj->Time = 1;
        return true;
    }
    if (NewTick) {
        // A human inside another unit is slowed by the hex of that unit, but the research that
        // protects is that of the human's own side.
        const TQVUnit* at = obj;
        if (obj->FTyp == jednclovek)
            if (const TQVUnit* in = static_cast<TQVHuman*>(obj)->jeuvnitr) at = in;
        const int32_t px = at->xs, py = at->ys, side = obj->strana;
        const thex* h = hex_at(px, py);
        if (obj->Time >= 1) obj->Time -= 1;
        int64_t slow = 0;
        // Read only once a field was ever written: until then every hex holds 0.
        const int32_t shifting = h && time_fields_written ? h->TimeShifting : 0;
        const int32_t shifted_count = h && time_fields_written ? h->TimeShiftingCount : 0;
        // The hex's own values first: they rule most units out without asking for the sides'
        // research.
        if (h && shifting >= TimeLapser_MinLimit && !side_has_tech(side, tech_Lapser))
            slow = TimeLapser_Intensity;
        if (h && shifted_count > 0 && !side_has_tech(side, tech_TauRad) && UnitStateHooks.attacks)
            for (const TQueuedAttack& a : UnitStateHooks.attacks()) {
                if (a.typ != typutoku_TimeSlowDown) continue;
                const int32_t d = vzdalenost(px, py, a.xh, a.yh);
                if (d > TimeShifting_Range) continue;
                const int64_t u = get_upgrade_value(upgr_TauRad, a.odkoho_strana);
                const int64_t den = u * TimeShifting_Duration / 100;
                // A zero upgrade value, or one small enough to round the product down to 0, would
                // otherwise divide by zero below.
                if (den == 0) continue;
                const double s1 = std::nearbyint(static_cast<double>(TimeShifting_Strength) *
                                                 a.cas / static_cast<double>(den));
                const double s2 = std::nearbyint((TimeShifting_Range - std::sqrt(d) + 1) * s1 /
                                                 (TimeShifting_Range + 1));
                // Slow-downs do not add up: the strongest one counts, whether it comes from the
                // lapser field or from a queued attack.
                if (s2 >= TimeShifting_MinLimit && s2 > static_cast<double>(slow))
                    slow = static_cast<int64_t>(s2);
            }
        if (slow != 0)
            obj->Time = static_cast<float>(static_cast<double>(obj->Time) +
                                           static_cast<double>(1000 - slow) / 1000.0);
        else
            obj->Time = 1;
    }
    return obj->Time >= 1;
}

} // namespace kelm
