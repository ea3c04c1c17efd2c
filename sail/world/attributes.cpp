// Unit attribute built-ins (231..243, 245..271, 274, 336, 572): the script reads and changes
// single units' attributes. Items of a unit list that name no unit, or a unit of the wrong kind,
// are skipped unless the result says otherwise; nothing here writes a message.
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/experience.h"
#include "map/extensions.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "units/unit_tick.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// Event number sent by impl_SetLives when a dying vehicle is brought back.
constexpr int32_t kUnitGoesFromRed = 59;

// The result can be null, since scripts may pass numbers of units that don't exist; callers test
// it before use.
TQVUnit* unit_of(int32_t n) {
    return unit_by_number(n);
}

// Skill numbers start at 1 and are used directly as indexes into skills and bskills, so this check
// has to come before any access.
bool skill_ok(int32_t s) {
    return s >= 1 && s <= 4;
}
// The same guard for attr, which has two usable numbers, 1 and 2.
bool attr_ok(int32_t a) {
    return a >= 1 && a <= 2;
}

// The value is stored as given, with no check against the map. The getter answers -1 for a missing
// unit, so a stored -1 can't be told apart from that.
void impl_SetRememberedX(tvalue& r, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_of(a[0].i);
    if (u) u->remx = a[1].i;
    set_int(r, u ? 1 : 0);
}
void impl_SetRememberedY(tvalue& r, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_of(a[0].i);
    if (u) u->remy = a[1].i;
    set_int(r, u ? 1 : 0);
}
void impl_SetDir(tvalue& r, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_of(a[0].i);
    // Only a unit that is off the map can be turned this way; a placed one is refused with 0.
    if (!u || u->placed) return set_int(r, 0);
    // ((d + 60) mod 6) for the small directions scripts write, kept 0..5 for any number.
    const int32_t d = static_cast<int32_t>((int64_t{a[1].i} + 60) % 6);
    // The remainder keeps the sign of the dividend, so a negative one is moved up by 6. For
    // example, 7 gives 67 % 6 = 1, -1 gives 59 % 6 = 5, and -61 gives -1, which becomes 5.
    u->smer = static_cast<uint8_t>(d < 0 ? d + 6 : d);
    set_int(r, 1);
}
// The value is cut to 0..1000 and then to each unit's own maxhealth. A value of 0 only writes the
// health; nothing here removes the unit. No result is set.
void impl_SetLives(tvalue&, tmythread&, TSailArg* a) {
    const int32_t value = std::clamp(a[1].i, 0, 1000);
    for (int32_t n : list_ints(a[0].l)) {
        TQVUnit* u = unit_of(n);
        if (!u) continue;
        u->health = std::min<int32_t>(value, u->maxhealth);
        // A building's DismantleLife follows the new value too, so that it doesn't keep a figure
        // from before the change.
        if (TQVBuilding* b = as_building(u))
            b->DismantleLife = std::min<int32_t>(value, b->maxhealth);
        TQVVehicle* v = as_vehicle(u);
        // A vehicle with umira above 0 recovers only when its health ends above 250; exactly 250
        // leaves it as it was. The check uses the capped health: 600 given to a vehicle with a
        // maxhealth of 240 stores 240 and changes nothing more.
        if (v && v->umira > 0 && v->health > 250) {
            // The vehicle is taken off the map before umira changes and put back after its
            // parameters are recomputed, so that it is placed in its new state. Its old tasks are
            // dropped before the script hears of it.
            remove_unit(v, true);
            v->umira = 0;
            update_unit_parameters(*v);
            place_unit(v, true);
            destroy_unit_tasks(v);
            SAIL_event1(kUnitGoesFromRed, v->cislo);
        }
    }
}
void impl_SetSide(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t side = a[1].i;
    if (side < 0 || side > 9) return set_int(r, 0);
    // In multiplayer the change goes out as a message instead of being applied here, so a result
    // of 1 means the side number was valid, not that the units have already changed.
    if (Multiplayer)
        msg_setside(a[0].l, side);
    else
        DoSetSide(list_ints(a[0].l), side);
    set_int(r, 1);
}
void impl_SetSideBase(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t base = a[0].i, side = a[1].i;
    if (side < 0 || side > 9) return set_int(r, 0);
    // From here on the result stays 1, even when the base doesn't exist; only a side outside 0..9
    // gives 0.
    set_int(r, 1);
    if (base < 1 || base > nbases || !bases[static_cast<size_t>(base)]) return;
    jednotky_zmeneny = true;
    tbase& b = *bases[static_cast<size_t>(base)];
    b.side = static_cast<uint8_t>(side);
    // The pool carries its own copy of the side, which has to agree with the base.
    if (b.pool) b.pool->side = static_cast<uint8_t>(side);
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* bu = as_building(jednotky[i]);
        // Only placed buildings of this base change side; people, vehicles and unplaced buildings
        // keep theirs.
        if (!bu || !bu->placed || bu->base != base) continue;
        // Removal runs while the building still has its old side, and placing runs after the side,
        // parameters and colour have changed. Setting strana before the removal would make it work
        // with the wrong side.
        remove_unit_correctly(bu, true);
        bu->strana = static_cast<uint8_t>(side);
        update_unit_parameters(*bu);
        if (OrderHooks.prebarvi_jednotku) OrderHooks.prebarvi_jednotku(*bu);
        place_unit_correctly(bu, true);
    }
    // These run once, after the loop, so that they see all buildings of the base with the new side
    // instead of a half-changed base.
    zarad_volne_budovy();
    update_extensions(0);
    resolve_power(0);
}
void impl_SetSkill(tvalue&, tmythread&, TSailArg* a) {
    if (!skill_ok(a[1].i)) return;
    for (int32_t n : list_ints(a[0].l))
        if (TQVHuman* h = as_human(unit_of(n))) {
            // The limit here is that of a byte, not the 0..10 that impl_GiveSkillBonus keeps.
            h->skills[static_cast<size_t>(a[1].i)] =
                static_cast<uint8_t>(std::clamp(a[2].i, 0, 255));
            // Runs after the new skill is stored, and the parameters are recomputed last so that
            // they take in both changes.
            random_experience(*h, a[1].i);
            update_human_parameters(*h);
        }
}
void impl_GiveSkillBonus(tvalue&, tmythread&, TSailArg* a) {
    if (!skill_ok(a[1].i)) return;
    const size_t s = static_cast<size_t>(a[1].i);
    for (int32_t n : list_ints(a[0].l))
        if (TQVHuman* h = as_human(unit_of(n))) {
            // The bonus may be negative, and the sum is held to 0..10: 9 with a bonus of 3 gives
            // 10, 2 with -5 gives 0. A skill that impl_SetSkill put above 10 falls to 10 here even
            // with a bonus of 0.
            h->skills[s] =
                static_cast<uint8_t>(std::clamp<int64_t>(int64_t{h->skills[s]} + a[2].i, 0, 10));
            // bskills gets the same bonus but is limited on its own, so the two can move by
            // different amounts: with a bonus of 3, a skill of 9 rises by 1 and a bskill of 5 by
            // 3.
            h->bskills[s] =
                static_cast<uint8_t>(std::clamp<int64_t>(int64_t{h->bskills[s]} + a[2].i, 0, 10));
            update_human_parameters(*h);
            // Only the active unit needs the flag; a change to another human leaves it alone.
            if (ActiveUnit == h) info_zmeneno = true;
        }
}
void impl_SetAttr(tvalue&, tmythread&, TSailArg* a) {
    if (!attr_ok(a[1].i)) return;
    for (int32_t n : list_ints(a[0].l))
        if (TQVHuman* h = as_human(unit_of(n))) {
            h->attr[static_cast<size_t>(a[1].i)] = static_cast<int16_t>(a[2].i);
            update_human_parameters(*h);
        }
}
void impl_SetFuel(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t percent = std::clamp(a[1].i, 0, 100);
    // Becomes 1 as soon as one vehicle is set, unlike impl_SetBLevel and impl_SetMark, where one
    // unsuitable item turns the result to 0.
    int32_t set = 0;
    for (int32_t n : list_ints(a[0].l)) {
        TQVVehicle* v = as_vehicle(unit_of(n));
        if (!v || (v->motor != 1 && v->motor != 2)) continue;
        // Rounded to a whole unit of fuel, so a small share of a small tank can become 0: 1
        // percent of 40 is 0.4. The flag below is taken from the rounded amount and is then set
        // although the percentage was not 0.
        v->fuel = static_cast<int32_t>(std::nearbyint(double(percent) * v->maxfuel / 100.0));
        v->out_of_fuel = v->fuel == 0;
        update_vehicle_parameters(*v);
        set = 1;
    }
    set_int(r, set);
}
void impl_SetBLevel(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t level = std::clamp(a[1].i, 0, 10);
    // An item that is no building turns the result to 0, but the rest of the list is still
    // processed. An empty list gives 1.
    int32_t result = 1;
    for (int32_t n : list_ints(a[0].l)) {
        TQVBuilding* b = as_building(unit_of(n));
        if (!b) {
            result = 0;
            continue;
        }
        b->level = static_cast<uint8_t>(level);
        update_building_parameters(*b);
    }
    set_int(r, result);
}
void impl_SetMark(tvalue& r, tmythread&, TSailArg* a) {
    int32_t result = 1;
    for (int32_t n : list_ints(a[0].l)) {
        TQVUnit* u = unit_of(n);
        if (!u) {
            result = 0;
            continue;
        }
        // Cut to the range of the signed byte that holds the mark, so 300 is stored as 127 instead
        // of wrapping round.
        u->ma_vlajecku = static_cast<int8_t>(std::clamp(a[1].i, -128, 127));
    }
    set_int(r, result);
}
void impl_TeleportExit(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, 0);
    TQVBuilding* t = as_building(unit_of(a[0].i));
    if (!t || !Unit_is_Teleport(t) || invalid_hex(a[1].i, a[2].i)) return;
    // An x of 0 stands for no exit. The number 10 has to be the same here and in Create_spec
    // below, since the one removes what the other made.
    if (t->TeleportExit.x != 0) Destroy_source(t->TeleportExit.x, t->TeleportExit.y, 10);
    if (Create_spec(a[1].i, a[2].i, 10, t->strana)) {
        // The position is recorded only once the new exit exists, and only then does the result
        // become 1.
        t->TeleportExit.x = a[1].i;
        t->TeleportExit.y = a[2].i;
        set_int(r, 1);
    }
}
void impl_SetLastMission(tvalue&, tmythread&, TSailArg* a) {
    for (int32_t n : list_ints(a[0].l))
        if (TQVHuman* h = as_human(unit_of(n)))
            h->last_mission = static_cast<uint8_t>(std::clamp(a[1].i, 0, 255));
}
void impl_GiveMissionExperience(tvalue&, tmythread&, TSailArg* a) {
    for (int32_t n : list_ints(a[0].l))
        if (TQVHuman* h = as_human(unit_of(n))) skip_mission(*h, a[1].i);
}
void impl_SetClass(tvalue& r, tmythread&, TSailArg* a) {
    // A class number outside 1..99 refuses the whole call; after this check, items that are not
    // human only turn the result to 0 while the others are still changed.
    if (a[1].i < 1 || a[1].i > 99) return set_int(r, 0);
    int32_t result = 1;
    for (int32_t n : list_ints(a[0].l)) {
        TQVHuman* h = as_human(unit_of(n));
        if (!h) {
            result = 0;
            continue;
        }
        rekvalifikuj(*h, a[1].i);
    }
    set_int(r, result);
}
// Sends an order instead of changing the player here, so 1 means the order was handed over.
// Outside multiplayer, or when ktery_hrac is already 9, nothing is sent and the result is 0.
void impl_SetPlayerSpectator(tvalue& r, tmythread&, TSailArg*) {
    if (!Multiplayer || ktery_hrac == 9) return set_int(r, 0);
    // Keeps the index into Players within 0..11 whatever PlayersMyPos holds.
    const int32_t pos = std::clamp(MultiDef.PlayersMyPos, 0, 11);
    std::string m = t2s(tick) + "&E" + w2s(MultiDef.Players[static_cast<size_t>(pos)].PLID);
    if (m.size() > kMaxOrderLength) m.resize(kMaxOrderLength);
    msg_add(m, false);
    set_int(r, 1);
}

// Getters.
void impl_GetType(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_int(r, u ? u->FTyp : 0);
}
void impl_GetNation(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_int(r, u ? u->narod : 0);
}
void impl_GetIdent(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_string(r, u ? u->ident : std::string());
}
// Shared by impl_GetX and impl_GetY. A human inside another unit reports that unit's position, but
// it is the human's own placed flag that decides between a position and -1.
void position(tvalue& r, int32_t n, bool x) {
    const TQVUnit* u = unit_of(n);
    if (!u || !u->placed) return set_int(r, -1);
    const TQVHuman* h = as_human(u);
    const TQVUnit* at = h && h->jeuvnitr ? h->jeuvnitr : u;
    set_int(r, x ? at->xs : at->ys);
}
void impl_GetX(tvalue& r, tmythread&, TSailArg* a) {
    position(r, a[0].i, true);
}
void impl_GetY(tvalue& r, tmythread&, TSailArg* a) {
    position(r, a[0].i, false);
}
void impl_GetRememberedX(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_int(r, u ? u->remx : -1);
}
void impl_GetRememberedY(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_int(r, u ? u->remy : -1);
}
// Answers -1 for a missing unit because 0 is a real direction; impl_GetSide does the same because
// 0 is a valid side.
void impl_GetDir(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_int(r, u ? u->smer : -1);
}
void impl_GetSide(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_of(a[0].i);
    set_int(r, u ? u->strana : -1);
}
void impl_GetLives(tvalue& r, tmythread&, TSailArg* a) {
    const std::vector<int32_t> list = list_ints(a[0].l);
    if (list.empty()) return set_int(r, 0);
    int64_t sum = 0;
    for (int32_t n : list)
        if (const TQVUnit* u = unit_of(n)) sum += u->health;
    // Divides by the length of the list, so missing units count as 0 health: 600, 300 and one
    // unknown number give 900 / 3 = 300. human_average below counts only the humans it finds.
    set_int(r, static_cast<int32_t>(sum / static_cast<int64_t>(list.size())));
}
void impl_GetClass(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(unit_of(a[0].i));
    set_int(r, h ? h->povolani : 0);
}
void impl_GetSex(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(unit_of(a[0].i));
    set_int(r, h ? h->pohlavi : 0);
}
// Averages one value over the humans in the list and skips all other items. The division drops the
// fraction, so 4 and 5 give 4; with no human in the list the result is 0 and no division takes
// place.
template <typename Value> void human_average(tvalue& r, const tvalue* list, Value value) {
    int64_t sum = 0, count = 0;
    for (int32_t n : list_ints(list))
        if (const TQVHuman* h = as_human(unit_of(n))) {
            sum += value(*h);
            ++count;
        }
    set_int(r, count ? static_cast<int32_t>(sum / count) : 0);
}
void impl_GetSkill(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t s = a[1].i;
    // Has to come before the lambda runs, since that indexes skills without a check of its own.
    if (!skill_ok(s)) return set_int(r, 0);
    human_average(r, a[0].l, [s](const TQVHuman& h) { return h.skills[static_cast<size_t>(s)]; });
}
void impl_GetAttr(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t s = a[1].i;
    if (!attr_ok(s)) return set_int(r, 0);
    human_average(r, a[0].l, [s](const TQVHuman& h) { return h.attr[static_cast<size_t>(s)]; });
}
void impl_GetFuel(tvalue& r, tmythread&, TSailArg* a) {
    int64_t sum = 0, count = 0;
    for (int32_t n : list_ints(a[0].l)) {
        const TQVVehicle* v = as_vehicle(unit_of(n));
        // A tank of size 0 holds no percentage: such a vehicle does not count.
        if (!v || (v->motor != 1 && v->motor != 2) || v->maxfuel <= 0) continue;
        // Each vehicle is turned into a percentage first, so a small tank weighs as much as a
        // large one: 50 of 100 and 300 of 300 give (50 + 100) / 2 = 75. Fractions are dropped, so
        // a value from impl_SetFuel may read back lower: 50 percent of 25 is stored as 12 and read
        // as 48.
        sum += int64_t{v->fuel} * 100 / v->maxfuel;
        ++count;
    }
    set_int(r, count ? static_cast<int32_t>(sum / count) : 0);
}
void impl_GetEngine(tvalue& r, tmythread&, TSailArg* a) {
    const TQVVehicle* v = as_vehicle(unit_of(a[0].i));
    set_int(r, v ? v->motor : 0);
}
void impl_GetControl(tvalue& r, tmythread&, TSailArg* a) {
    const TQVVehicle* v = as_vehicle(unit_of(a[0].i));
    set_int(r, v ? v->controler : 0);
}
void impl_GetWeapon(tvalue& r, tmythread&, TSailArg* a) {
    const TQVVehicle* v = as_vehicle(unit_of(a[0].i));
    set_int(r, v ? v->zbran : 0);
}
void impl_GetChassis(tvalue& r, tmythread&, TSailArg* a) {
    const TQVVehicle* v = as_vehicle(unit_of(a[0].i));
    set_int(r, v ? v->podvozek : 0);
}
void impl_GetBType(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = as_building(unit_of(a[0].i));
    set_int(r, b ? get_kind(b->druh) : -1);
}
void impl_GetBLevel(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = as_building(unit_of(a[0].i));
    // A level of 0 is valid, so a missing building is reported as -1.
    set_int(r, b ? b->level : -1);
}
void impl_GetLabKind(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = as_building(unit_of(a[0].i));
    // A missing building gets kind 0, which the range test below rejects, so b is not null where
    // druh1 and druh2 are read.
    const int32_t kind = b ? get_kind(b->druh) : 0;
    if (kind < 6 || kind > 8) return set_int(r, 0);
    if (a[1].i == 1) set_int(r, get_kind(b->druh1));
    if (a[1].i == 2) set_int(r, get_kind(b->druh2));
}
void impl_GetBWeapon(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = as_building(unit_of(a[0].i));
    set_int(r, b ? b->zbran : 0);
}
void impl_GetExtPositions(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVBuilding* b = as_building(unit_of(a[0].i));
    if (!b || get_kind(b->druh) != 3) return;
    for (int32_t j = 1; j <= 5; ++j) {
        // Fresh copies on each pass, because get_ext_pos puts the position it finds into x and y;
        // carrying them over would start the next search from the wrong place.
        int32_t x = b->xs, y = b->ys, dir = b->smer;
        get_ext_pos(x, y, dir, j);
        tvalue item;
        empty_list(item);
        add_int_at_end(item, x);
        add_int_at_end(item, y);
        add_item_at_end(r, item);
    }
}
void impl_GetMark(tvalue& r, tmythread&, TSailArg* a) {
    if (const TQVUnit* u = unit_of(a[0].i)) set_int(r, u->ma_vlajecku);
}
void impl_GetBase(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = as_building(unit_of(a[0].i));
    // 0 means no base, which fits impl_SetSideBase, where base numbers start at 1. An unplaced
    // building also gives 0, whatever its base field holds.
    set_int(r, b && b->placed ? b->base : 0);
}

} // namespace

// Ties each handler to the number scripts call it by. The handlers are local to this file, so one
// left out here can't be reached, and the numbers must stay as existing scripts use them.
void register_attribute_sail_functions() {
    register_sail_fce(231, impl_SetRememberedX);
    register_sail_fce(232, impl_SetRememberedY);
    register_sail_fce(233, impl_SetDir);
    register_sail_fce(234, impl_SetLives);
    register_sail_fce(235, impl_SetSide);
    register_sail_fce(236, impl_SetSideBase);
    register_sail_fce(237, impl_SetSkill);
    register_sail_fce(238, impl_GiveSkillBonus);
    register_sail_fce(239, impl_SetAttr);
    register_sail_fce(240, impl_SetFuel);
    register_sail_fce(241, impl_SetBLevel);
    register_sail_fce(242, impl_SetMark);
    register_sail_fce(243, impl_TeleportExit);
    register_sail_fce(245, impl_SetLastMission);
    register_sail_fce(246, impl_GiveMissionExperience);
    register_sail_fce(336, impl_SetClass);
    register_sail_fce(572, impl_SetPlayerSpectator);
    register_sail_fce(247, impl_GetType);
    register_sail_fce(248, impl_GetNation);
    register_sail_fce(249, impl_GetIdent);
    register_sail_fce(250, impl_GetX);
    register_sail_fce(251, impl_GetY);
    register_sail_fce(252, impl_GetRememberedX);
    register_sail_fce(253, impl_GetRememberedY);
    register_sail_fce(254, impl_GetDir);
    register_sail_fce(255, impl_GetSide);
    register_sail_fce(256, impl_GetLives);
    register_sail_fce(257, impl_GetClass);
    register_sail_fce(258, impl_GetSex);
    register_sail_fce(259, impl_GetSkill);
    register_sail_fce(260, impl_GetAttr);
    register_sail_fce(261, impl_GetFuel);
    register_sail_fce(262, impl_GetEngine);
    register_sail_fce(263, impl_GetControl);
    register_sail_fce(264, impl_GetWeapon);
    register_sail_fce(265, impl_GetChassis);
    register_sail_fce(266, impl_GetBType);
    register_sail_fce(267, impl_GetBLevel);
    register_sail_fce(268, impl_GetLabKind);
    register_sail_fce(269, impl_GetBWeapon);
    register_sail_fce(270, impl_GetExtPositions);
    register_sail_fce(271, impl_GetMark);
    register_sail_fce(274, impl_GetBase);
}

} // namespace kelm
