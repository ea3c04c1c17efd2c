// A human's derived parameters: the skill tables, the formulas over its class, attributes, skill
// levels and its side's upgrades, the refresh that writes them into the unit, the switch of the
// active attack, the rampart marks and the vehicles a remote controller drives.
#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/people_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelm {

namespace {

// Growth factor per skill level, one for each table. Entry 0 is never raised to a power because
// init_skilltabs starts at table 1, so row 0 of skilltabs stays zero and a lookup in table 0 gives
// 0.0.
constexpr std::array<double, 7> skillcoefs{0.0, 1.02, 1.04, 1.06, 1.08, 1.10, 1.12};
// The second index is the level less maxskillpenalty, so the lowest level sits at 0; every access
// has to apply the same shift.
std::array<std::array<double, maxskill - maxskillpenalty + 1>, maxskilltab + 1> skilltabs{};

constexpr int32_t tech_StimDrugs_id = 5;

// A class number beyond the table reads its last entry, so the index stays in bounds whatever the
// unit holds.
const tdefclass& class_of(const TQVHuman& h) {
    return defhumans.classes[std::clamp<size_t>(h.povolani, 0, maxclasses)];
}
// The active attack 1..3 of the human's class.
const tdefattack& active_attack(const TQVHuman& h) {
    // An attack number of 0 reads attack 1 and anything above 3 reads attack 3.
    return class_of(h).attack[static_cast<size_t>(std::clamp(h.AktivniUtok, 1, 3))];
}

bool is_rampart_kind(int32_t kind) {
    return kind == bud_armoury || kind == bud_barracks || kind == bud_breast || kind == bud_fort;
}

} // namespace

// Each entry is the table's factor to the power of the level, computed as exp(k * ln c). Level 0
// gives 1.0, a level below 0 gives less than 1, and level 5 of table 3 gives 1.06^5, about 1.338.
void init_skilltabs() {
    for (int32_t t = 1; t <= maxskilltab; ++t)
        for (int32_t k = maxskillpenalty; k <= maxskill; ++k)
            skilltabs[static_cast<size_t>(t)][static_cast<size_t>(k - maxskillpenalty)] =
                std::exp(k * std::log(skillcoefs[static_cast<size_t>(t)]));
}

namespace {
// The tables are filled when the module starts, before any unit exists.
[[maybe_unused]] const bool skilltabs_filled = [] {
    init_skilltabs();
    return true;
}();
} // namespace

// Table and level are clamped, not refused, so a level above maxskill simply earns the top entry.
// Callers rely on this when get_human_skill doubles a level.
double skilltab(int32_t t, int32_t k) {
    t = std::clamp(t, 0, maxskilltab);
    k = std::clamp(k, maxskillpenalty, maxskill);
    return skilltabs[static_cast<size_t>(t)][static_cast<size_t>(k - maxskillpenalty)];
}

int32_t unit_upgrade(const TQVUnit& u, int32_t n) {
    return get_upgrade_value(n, u.strana);
}

// Multiplies and rounds to a whole number in the current rounding mode, by default to nearest with
// halves going to the even side: 45 at 1.1236 is 50.56 and gives 51, while 5 at 0.5 is 2.5 and
// gives 2.
int32_t round_by(int32_t x, double entry) {
    const long double r = std::nearbyint(static_cast<long double>(x) * entry);
    // Only a NaN differs from itself. It has to be caught before the cast, which is undefined for
    // NaN and for values outside int32_t; the next two tests saturate those.
    if (!(r == r)) return 0;
    if (r >= static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// Index into the per-mode bonus tables: 1 for multiplayer and skirmish, 0 otherwise.
int32_t stats_mode() {
    return Multiplayer || skirmish ? 1 : 0;
}

int32_t get_human_skill(const TQVHuman& h, int32_t s) {
    if (s < 1 || s > 4) return 0;
    const int32_t level = h.skills[static_cast<size_t>(s)];
    // The skill that matches the human's class counts double: level 3 in skill 2 gives 6 to a
    // human of class type 2 and 3 to one of any other type.
    return static_cast<int32_t>(class_of(h).class_type) == s ? 2 * level : level;
}

int32_t get_basic_human_speed(const TQVHuman& h) {
    return h.attr[attrspeed];
}
int32_t get_human_speed_bonus(const TQVHuman& h) {
    return class_of(h).speed_bonus;
}
int32_t get_human_speed(const TQVHuman& h) {
    // The sum is taken in 64 bits so that it cannot overflow. A penalty cannot stop a human:
    // attribute 2 with bonus -5 gives -3, which becomes 1.
    const int64_t s = static_cast<int64_t>(get_basic_human_speed(h)) + get_human_speed_bonus(h);
    return s <= 0 ? 1 : static_cast<int32_t>(std::min<int64_t>(s, INT32_MAX));
}

int32_t get_basic_human_defend(const TQVHuman& h) {
    // The upgrade raises the strength only for a side other than 0 that has the technology, and
    // only for humans with narod 2.
    if (h.strana != 0 && side_has_tech(h.strana, tech_StimDrugs_id) && h.narod == 2)
        return pct(h.attr[attrstrength], unit_upgrade(h, upgr_StimDrugs));
    return h.attr[attrstrength];
}
// Adds up all skill levels, the class's own one doubled: levels 3, 2, 0 and 1 with class type 1
// give 6 + 2 + 0 + 1 = 9.
int32_t get_human_defend_bonus(const TQVHuman& h) {
    int32_t bonus = 0;
    for (int32_t s = 1; s <= std::clamp(nskills, 0, maxskills); ++s)
        bonus += get_human_skill(h, s);
    return bonus;
}
int32_t get_human_armor_bonus(const TQVHuman& h) {
    return class_of(h).armor_bonus;
}
int32_t get_human_defend_without_armor(const TQVHuman& h) {
    return round_by(get_basic_human_defend(h),
                    skilltab(skilltabhumandefend, std::min(get_human_defend_bonus(h), 50)));
}
// The armour bonus is added after the skill factor, so skills never multiply it.
int32_t get_human_defend(const TQVHuman& h) {
    return static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(get_human_defend_without_armor(h)) + get_human_armor_bonus(h),
        INT32_MIN, INT32_MAX));
}

int32_t get_human_sight(const TQVHuman& h) {
    // A human at 250 health or less who is not stimulated, or one with Slept above 0, gets -1
    // before any bonus is looked at.
    if ((h.health <= 250 && !Unit_is_Stimulated(&h)) || h.Slept > 0) return -1;
    int32_t sight = unit_upgrade(h, upgr_HumanSight) + class_of(h).sight_bonus;
    // This reads the stored typ_utoku, not the class table, so update_human_parameters has to set
    // that field before it asks for the sight.
    if (h.typ_utoku == typutoku_puska || h.typ_utoku == typutoku_puskalaser)
        sight += unit_upgrade(h, upgr_SniperRangeSight);
    else if (h.typ_utoku == typutoku_bazuka)
        sight += unit_upgrade(h, upgr_BazookerRangeSight);
    return sight;
}

int32_t get_basic_human_damage(const TQVHuman& h, int32_t kind) {
    if (kind < 1 || kind > 3) return 0;
    return active_attack(h).damage[static_cast<size_t>(kind)];
}
int32_t get_human_damage(const TQVHuman& h, int32_t kind) {
    return round_by(get_basic_human_damage(h, kind),
                    skilltab(skilltabhumanattack, get_human_skill(h, skillcombat)));
}
// Starts from the same base damage as get_human_damage but scales it by the engineering skill
// instead of combat.
int32_t get_human_dismantle_damage(const TQVHuman& h, int32_t kind) {
    return round_by(get_basic_human_damage(h, kind),
                    skilltab(skilltabhumanattack, get_human_skill(h, skillengineering)));
}

int32_t get_basic_human_efficiency(const TQVHuman& h, int32_t kind) {
    if (kind < 1 || kind > 3) return 0;
    return active_attack(h).efficiency[static_cast<size_t>(kind)];
}
int32_t get_human_efficiency(const TQVHuman& h, int32_t kind) {
    int32_t e = get_basic_human_efficiency(h, kind);
    // The upgrade applies to kinds 2 and 3 for every attack type, and comes before the skill
    // factor, so the skill multiplies the upgraded value.
    if (kind == 2 || kind == 3) e = pct(e, unit_upgrade(h, upgr_HandWeaponStrengthVsArmor));
    return round_by(e, skilltab(skilltabhumanattack, get_human_skill(h, skillcombat)));
}

int32_t get_human_healing_rate(const TQVHuman& h) {
    return round_by(zaklad_leceni,
                    skilltab(skilltabhumanhealing, get_human_skill(h, skillscientistical)));
}
int32_t get_human_repairing_rate(const TQVHuman& h) {
    return round_by(zaklad_opravovani,
                    skilltab(skilltabhumanrepairing, get_human_skill(h, skillmechanical)));
}
int32_t get_human_building_rate(const TQVHuman& h) {
    return round_by(zaklad_staveni,
                    skilltab(skilltabhumanbuilding, get_human_skill(h, skillengineering)));
}
// Shares the base and the table with get_human_building_rate; only the skill differs, mechanical
// here.
int32_t get_human_building_behemoth_rate(const TQVHuman& h) {
    return round_by(zaklad_staveni,
                    skilltab(skilltabhumanbuilding, get_human_skill(h, skillmechanical)));
}
int32_t get_human_research_rate(const TQVHuman& h) {
    return round_by(zaklad_zkoumani,
                    skilltab(skilltabhumanresearch, get_human_skill(h, skillscientistical)));
}
int32_t get_human_construct_rate(const TQVHuman& h) {
    return round_by(zaklad_konstrukce,
                    skilltab(skilltabhumanconstruction, get_human_skill(h, skillmechanical)));
}
// The crane's work depends on its driver: the level comes from driver_skill, not from the vehicle.
int32_t get_crane_building_rate(const TQVVehicle& v) {
    return round_by(zaklad_staveni_jerab, skilltab(skilltabhumanbuilding, driver_skill(v)));
}

// Uses the raw level, without the doubling that get_human_skill gives to the class's own skill,
// and returns the bare factor unrounded.
double get_human_skill_tame(const TQVHuman& h) {
    return skilltab(skilltabhumantame, h.skills[skillscientistical]);
}

void get_mine_damage(const TQVUnit* u, std::array<int32_t, 4>& damage) {
    const TQVHuman* h = as_human(u);
    // When as_human yields no human the factor is 1.0 and the table damage stands. Entry 0 of the
    // result is not written.
    const double a = h ? skilltab(skilltabhumancharge, get_human_skill(*h, skillcombat)) : 1.0;
    for (size_t i = 1; i <= 3; ++i)
        damage[i] = round_by(Mine_Damage[i], a);
}

int32_t get_custom_rate(int32_t base, int32_t table, int32_t level) {
    return round_by(base, skilltab(std::clamp(table, 0, maxskilltab),
                                   std::clamp(level, maxskillpenalty, maxskill)));
}

// Rates a class without needing a unit: the efficiencies of its first attack are summed over the
// three kinds and scaled by the combat level, doubled whatever the class type. Efficiencies 10, 20
// and 30 with combat 3 are 60 scaled at level 6.
int32_t get_h_eff_extra(int32_t cls, int32_t combat) {
    const tdefclass& c = defhumans.classes[static_cast<size_t>(std::clamp(cls, 0, maxclasses))];
    int64_t e = 0;
    for (size_t d = 1; d <= 3; ++d)
        e += c.attack[1].efficiency[d];
    int32_t r = round_by(static_cast<int32_t>(std::clamp<int64_t>(e, INT32_MIN, INT32_MAX)),
                         skilltab(skilltabhumanattack, 2 * combat));
    // Integer halving drops the remainder, so 51 becomes 25.
    if (cls == cl_apeman_kamikaze) r /= 2;
    return r;
}

uint8_t human_attack_type(const TQVHuman& h) {
    return class_of(h).attacks >= 1 ? active_attack(h).anim_type : 0;
}

// Rewrites all derived fields from class, attributes, skills and upgrades, so it can be called
// again after any of these change. The order matters: the attack type comes first because sight
// and damage branch on it, and the crawling penalty follows the sight it reduces. While loading
// nothing is touched.
void update_human_parameters(TQVHuman& h) {
    if (loading) return;
    info_zmeneno_test(&h, true);
    const tdefclass& c = class_of(h);
    h.typ_utoku = human_attack_type(h);
    h.rychlost = get_human_speed(h);
    h.obrana = get_human_defend(h);
    h.dohled = get_human_sight(h);
    h.viditelnost = 0;
    if (h.plizi) {
        h.viditelnost = 255;
        // Crawling costs 2 sight only above 2: 6 becomes 4, 2 stays 2, and the -1 of a human who
        // cannot see is kept.
        if (h.dohled > 2) h.dohled -= 2;
    }
    for (int32_t d = 1; d <= 3; ++d)
        h.utok[static_cast<size_t>(d)] = h.typ_utoku == typutoku_Dismantle
                                             ? get_human_dismantle_damage(h, d)
                                             : get_human_damage(h, d);
    // Applied on top of the skill-scaled damage just stored, for all three kinds; the hand weapon
    // upgrade below touches only kinds 2 and 3.
    if (h.typ_utoku == typutoku_Kamikaze)
        for (size_t d = 1; d <= 3; ++d)
            h.utok[d] = pct(h.utok[d], unit_upgrade(h, upgr_ExplosivesStrength));
    if (h.typ_utoku == typutoku_kulomet || h.typ_utoku == typutoku_pistole)
        for (size_t d = 2; d <= 3; ++d)
            h.utok[d] = pct(h.utok[d], unit_upgrade(h, upgr_HandWeaponStrengthVsArmor));
    // The work rate follows the class type, 2 building, 3 repairing and 4 healing; every other
    // type gets 1.
    switch (static_cast<int32_t>(c.class_type)) {
    case 2:
        h.specrate = get_human_building_rate(h);
        break;
    case 3:
        h.specrate = get_human_repairing_rate(h);
        break;
    case 4:
        h.specrate = get_human_healing_rate(h);
        break;
    default:
        h.specrate = 1;
    }
    if (c.attacks >= 1) {
        const tdefattack& a = active_attack(h);
        // The bonuses add up: the upgrade for the weapon type first, then one for the building the
        // human stands in, picked by stats_mode.
        int32_t maxr = a.maxrange;
        const uint8_t type = a.anim_type;
        if (type == typutoku_puska || type == typutoku_puskalaser)
            maxr += unit_upgrade(h, upgr_SniperRangeSight);
        else if (type == typutoku_bazuka)
            maxr += unit_upgrade(h, upgr_BazookerRangeSight);
        else if (type == typutoku_kulomet || type == typutoku_pistole)
            maxr += unit_upgrade(h, upgr_HandWeaponRangeBonus);
        if (const TQVBuilding* b = as_building(h.jeuvnitr)) {
            const int32_t kind = get_kind(b->druh);
            const size_t m = static_cast<size_t>(stats_mode());
            if (kind == bud_armoury)
                maxr += armoury_range_bonus[m];
            else if (kind == bud_barracks || kind == bud_fort)
                maxr += barracks_range_bonus[m];
            else if (kind == bud_breast)
                maxr += breast_range_bonus[m];
        }
        h.min_dosah_utoku = static_cast<uint8_t>(a.minrange);
        h.max_dosah_utoku = static_cast<uint8_t>(maxr);
        h.typ_utoku = type;
    } else {
        h.min_dosah_utoku = h.max_dosah_utoku = 0;
        h.typ_utoku = 0;
    }
    // This walks all units, so code that refreshes many humans in a row should hold a
    // TJeuvnitrvidetBatch to get a single walk.
    update_jeuvnitrvidet();
    // The vehicles this human drives remotely are recomputed too, after its own fields are final.
    if (h.RemoteCount > 0) UpdateRemoteVehicles(h);
    if (h.povolani == cl_tiger && h.Tamer && UnitStateHooks.recolour) UnitStateHooks.recolour(h);
}

// Switches to attack n and refreshes the unit. A number outside 1..attacks, or the attack already
// active, changes nothing, not even the three firing fields cleared below.
void ChangeActiveAttack(TQVUnit& u, int32_t n) {
    TQVHuman* h = as_human(&u);
    if (!h) AssertionFailure("ChangeActiveAttack", __FILE__, __LINE__);
    if (n <= 0 || n > class_of(*h).attacks || n == h->AktivniUtok) return;
    h->AktivniUtok = n;
    h->nabijeni = 0;
    h->strileni = 0;
    h->faze_strelby = 0;
    const bool on_map = h->jeuvnitr == nullptr;
    // The refresh may change the sight, so a unit standing on the map is taken off with its old
    // values and put back with the new ones. One inside another unit skips both calls.
    if (on_map) remove_unit(h, true);
    update_human_parameters(*h);
    if (on_map) place_unit(h, true);
}

// Unlike ChangeActiveAttack, this leaves the firing fields as they are and does not take the unit
// off the map around the refresh.
void ChangeActiveAttackLite(TQVUnit& u, int32_t n) {
    TQVHuman* h = as_human(&u);
    if (!h) AssertionFailure("ChangeActiveAttackLite", __FILE__, __LINE__);
    if (n <= 0 || n > class_of(*h).attacks || n == h->AktivniUtok) return;
    h->AktivniUtok = n;
    update_human_parameters(*h);
}

namespace {

// Number of live batches, which may nest, and whether an update was asked for while one was open.
int32_t jeuvnitrvidet_batches = 0;
bool jeuvnitrvidet_due = false;

} // namespace

TJeuvnitrvidetBatch::TJeuvnitrvidetBatch() {
    ++jeuvnitrvidet_batches;
}

TJeuvnitrvidetBatch::~TJeuvnitrvidetBatch() {
    // The decrement has to run first, in every case. Only the outermost batch goes on, and only if
    // an update was requested: two nested batches with five requests end in one walk.
    if (--jeuvnitrvidet_batches > 0 || !jeuvnitrvidet_due) return;
    jeuvnitrvidet_due = false;
    update_jeuvnitrvidet();
}

void update_jeuvnitrvidet() {
    if (loading) return;
    if (jeuvnitrvidet_batches > 0) {
        jeuvnitrvidet_due = true;
        return;
    }
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVHuman* h = as_human(jednotky[i]);
        if (!h || !h->placed) continue;
        // Cleared first, so that a human who has left a rampart building loses its mark; a
        // breastwork then gives 1 and the other rampart kinds 2.
        h->jeuvnitrvidet = 0;
        if (const TQVBuilding* b = as_building(h->jeuvnitr)) {
            const int32_t kind = get_kind(b->druh);
            if (is_rampart_kind(kind)) h->jeuvnitrvidet = kind == bud_breast ? 1 : 2;
        }
    }
}

// Recounts the placed vehicles that name this human as remote driver, then refreshes them. The
// result tells whether the human can control vehicles at all, not whether it has any.
bool UpdateRemoteCount(TQVHuman& h) {
    const int32_t old = h.RemoteCount;
    bool result = false;
    if (Unit_can_control_remote_vehicle(&h)) {
        int32_t n = 0;
        for (int32_t i = 1; i <= njednotek; ++i) {
            const TQVVehicle* v = as_vehicle(jednotky[i]);
            if (v && v->placed && v->Remote_driver == &h) ++n;
        }
        h.RemoteCount = static_cast<uint8_t>(std::min(n, 255));
        result = true;
    } else {
        h.RemoteCount = 0;
    }
    // With no vehicles before or now there is nothing to refresh. If control has just been lost,
    // the old count is above 0 and the loop below runs to release them.
    if (h.RemoteCount == 0 && old == 0) return result;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVVehicle* v = as_vehicle(jednotky[i]);
        if (!v || !v->placed || v->Remote_driver != &h) continue;
        remove_unit(v, true);
        // The link is cut before the refresh, so the vehicle's parameters are computed without the
        // driver.
        if (h.RemoteCount == 0) v->Remote_driver = nullptr;
        update_vehicle_parameters(*v);
        place_unit(v, true);
    }
    return result;
}

// Keeps every driver link and the count as they are; it only recomputes the vehicles, each taken
// off the map meanwhile.
void UpdateRemoteVehicles(TQVHuman& h) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVVehicle* v = as_vehicle(jednotky[i]);
        if (!v || !v->placed || v->Remote_driver != &h) continue;
        remove_unit_correctly(v, true);
        update_vehicle_parameters(*v);
        place_unit_correctly(v, true);
    }
}

} // namespace kelm
