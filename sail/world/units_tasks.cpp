// Unit, task and skill built-ins (432..434, 436..438, 443..447, 464..466, 470..472, 483, 487,
// 492, 493, 496, 497, 500, 503..505, 510, 528, 529, 541, 542, 571, 583, 591): single units'
// activity and task lists, skills and experience, properties, carrying capacity, attack
// preferences, teleporting, healing and names.
#include "map/cargo.h"
#include "map/experience.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/stat_preview.h"
#include "map/unit_stats.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>

namespace kelm {

namespace {

// Lets scripts read and change units one by one or in lists: tasks, skills, experience, position,
// health and names. Variants that differ in one flag or value share a helper, such as copy_tasks,
// add_experience or attack_preference. Changes are made on the unit or through the map and task
// functions, except that the invisibility orders go out through msg_wlou and the exclamations go
// to the hooks in SailWorldHooks. An unknown unit number leads to a fallback result or is skipped.
constexpr uint8_t kForceInvisible = 142;
constexpr int32_t kInvisibleActivity = 43;

TQVHuman* human_of(int32_t n) {
    return as_human(unit_by_number(n));
}
// Skills sit in slots 1 to 4 of the arrays; slot 0 is not a skill, so 0 is refused.
bool skill_ok(int32_t s) {
    return s >= 1 && s <= 4;
}

void impl_UnitsLinked(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = human_of(a[0].i);
    set_int(r, h ? h->RemoteCount : 0);
}

// The best (or worst) human of the list in a skill, ties broken by the sum of skills; the
// earlier stays on full equality.
int32_t pick_skill(const tvalue* list, int32_t skill, bool placed_only, bool highest,
                   const char* who) {
    if (!skill_ok(skill)) {
        runtime_error(akt_thread, std::string(who) + ": skill out of range");
        return 0;
    }
    // While chosen is 0 the first eligible human is accepted whatever the level. The minimum
    // search depends on this: with level starting at 0, a human with skill 1 could not get below
    // it.
    int32_t chosen = 0, level = 0, sum = 0;
    for (int32_t n : list_ints(list)) {
        const TQVHuman* h = human_of(n);
        if (!h || (placed_only && !h->placed)) continue;
        const int32_t l = h->skills[static_cast<size_t>(skill)];
        const int32_t s = h->skills[1] + h->skills[2] + h->skills[3] + h->skills[4];
        // Strict comparisons keep the earlier human on a full tie. With skills 5, 1, 1, 1 (sum 8)
        // against 5, 2, 1, 1 (sum 9) the maximum takes the second and the minimum the first.
        const bool better = highest ? (l > level || (l == level && s > sum))
                                    : (l < level || (l == level && s < sum));
        if (chosen == 0 || better) {
            chosen = n;
            level = l;
            sum = s;
        }
    }
    return chosen;
}

void impl_FindMaxSkill(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, pick_skill(a[0].l, a[1].i, true, true, "FindMaxSkill"));
}
// The one variant that also considers humans who are not placed.
void impl_FindMaxSkill2(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, pick_skill(a[0].l, a[1].i, false, true, "FindMaxSkill2"));
}
void impl_FindMinSkill(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, pick_skill(a[0].l, a[1].i, true, false, "FindMinSkill"));
}

void impl_GetUnitActivity(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_int(r, u && u->placed ? u->FActivity : 0);
}

// Each task becomes seven values: the kind letter, cilxs, cilys, the target's number or 0, two
// parameters, and patrol as 0 or 1, as in ['M', 3, 4, 0, 1, 2, 1]. SetTaskList takes the same
// form.
void impl_GetTaskList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVUnit* u = unit_by_number(a[0].i);
    if (!u) return;
    int32_t guard = 0;
    // The counter ends the walk after 100000 tasks even if the chain never reaches null.
    for (const tukol* t = u->ukol.get(); t && guard < 100000; t = t->dalsi.get(), ++guard) {
        tvalue item, kind;
        empty_list(item);
        set_string(kind, std::string(1, static_cast<char>(t->druh)));
        add_item_at_end(item, kind);
        for (int32_t v : {t->cilxs, t->cilys, t->cilobj ? int32_t{t->cilobj->cislo} : 0, t->param1,
                          t->param2, t->patrol ? 1 : 0})
            add_int_at_end(item, v);
        add_item_at_end(r, item);
    }
}

void impl_GetUnitNumber(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y)) return set_int(r, 0);
    const TQVUnit* u = hexes[y][x].jedn;
    set_int(r, u && u->placed ? u->cislo : 0);
}

// The receiver is the first argument and the source the second. A source without tasks returns
// false before Copy_tasks is called, so even the replacing variant then leaves the receiver's own
// tasks alone.
void copy_tasks(tvalue& r, TSailArg* a, bool replace) {
    TQVUnit* to = unit_by_number(a[0].i);
    TQVUnit* from = unit_by_number(a[1].i);
    if (!to || !from || !from->ukol) return set_bool(r, false);
    Copy_tasks(from, to, replace);
    set_bool(r, true);
}
void impl_CopyTasks(tvalue& r, tmythread&, TSailArg* a) {
    copy_tasks(r, a, true);
}
void impl_AddCopyTasks(tvalue& r, tmythread&, TSailArg* a) {
    copy_tasks(r, a, false);
}

void impl_SetTaskList(tvalue& r, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_by_number(a[0].i);
    if (!u) return set_bool(r, false);
    // Old tasks go first so that the new ones are not destroyed with them; if add_tasks then
    // returns false, the old list is already gone.
    destroy_unit_tasks(u);
    set_bool(r, add_tasks(a[0].i, a[1].l));
}
void impl_AddTaskList(tvalue& r, tmythread&, TSailArg* a) {
    if (!unit_by_number(a[0].i)) return set_bool(r, false);
    set_bool(r, add_tasks(a[0].i, a[1].l));
}
// An unknown number makes the result false but does not stop the loop; the other units still lose
// their tasks. An empty list gives true.
void impl_RemoveTasks(tvalue& r, tmythread&, TSailArg* a) {
    bool all = true;
    for (int32_t n : list_ints(a[0].l)) {
        if (TQVUnit* u = unit_by_number(n))
            destroy_unit_tasks(u);
        else
            all = false;
    }
    set_bool(r, all);
}

void impl_SetNoActivity(tvalue& r, tmythread&, TSailArg* a) {
    TQVBuilding* b = as_building(unit_by_number(a[0].i));
    if (!b || !b->placed) return set_bool(r, false);
    b->FActivity = 0;
    b->novacinnost = true;
    b->faze = 1;
    b->nfazi = 2;
    // Comes after the activity reset, so that power is resolved with the building already
    // inactive; a base of 0 or less is skipped.
    if (b->base > 0) resolve_power(b->base);
    set_bool(r, true);
}

// Here the source comes first, the reverse of CopyTasks. The parameters are updated last, once the
// new skills are in place.
void impl_CopySkills(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* from = human_of(a[0].i);
    TQVHuman* to = human_of(a[1].i);
    if (!from || !to) return set_bool(r, false);
    to->skills = from->skills;
    to->bskills = from->bskills;
    to->experiences = from->experiences;
    update_human_parameters(*to);
    set_bool(r, true);
}

// A skill outside 1 to 4 just gives false, without the runtime error that pick_skill raises.
void add_experience(tvalue& r, TSailArg* a, bool ignore_limits) {
    TQVHuman* h = human_of(a[0].i);
    if (!h || !skill_ok(a[1].i)) return set_bool(r, false);
    give_custom_experience(h, a[1].i, a[2].i, ignore_limits);
    set_bool(r, true);
}
void impl_AddExperience(tvalue& r, tmythread&, TSailArg* a) {
    add_experience(r, a, false);
}
void impl_AddExperience_NoLimit(tvalue& r, tmythread&, TSailArg* a) {
    add_experience(r, a, true);
}
void impl_SetPerfectExperience(tvalue& r, tmythread&, TSailArg* a) {
    TQVHuman* h = human_of(a[0].i);
    if (!h) return set_bool(r, false);
    perfect_experiences(*h);
    set_bool(r, true);
}

// The list has seven items in this fixed order even for a missing unit, so a script can index it
// without testing its length.
void figures_list(tvalue& r, const TUnitFigures& f) {
    empty_list(r);
    for (int32_t v : {f.speed, f.defend, f.sight, f.range, f.eff1, f.eff2, f.eff3})
        add_int_at_end(r, v);
}
void impl_GetProperties(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    figures_list(r, u ? get_unit_parameters(u) : TUnitFigures{});
}
void impl_ImagineProperties(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    const int32_t cls = a[2].i;
    // Checked before the cast to uint8_t, which would turn 256 into class 0.
    if (cls < 0 || cls > 255) {
        runtime_error(akt_thread, "ImagineProperties: class out of range");
        return figures_list(r, {});
    }
    figures_list(r, imagine(u, human_of(a[1].i), static_cast<uint8_t>(cls)));
}

// The result is the room left: a human has 10 places, so one carrying 7 can take 3 more, and a
// vehicle has 100. Whatever is not a human is read as a vehicle, so unit_can_carry must accept
// only those two kinds.
void impl_CanCarryHowMuch(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    if (!u || !unit_can_carry(u)) return set_int(r, 0);
    if (const TQVHuman* h = as_human(u)) return set_int(r, 10 - h->koliknese);
    set_int(r, 100 - as_vehicle(u)->Kolik_ceho_veze[0]);
}

// The value is stored on the target unit, in the slot of the side it applies to: 0 for priority,
// -1 for normal, -2 for do not attack. The side is an array index, hence the limit to 0..9.
void attack_preference(tvalue& r, TSailArg* a, int16_t value) {
    const int32_t side = a[0].i;
    TQVUnit* u = unit_by_number(a[1].i);
    if (side < 0 || side > 9 || !u) return set_int(r, 0);
    u->Nevhodnost_cile[static_cast<size_t>(side)] = value;
    set_int(r, 1);
}
void impl_PriorityAttack(tvalue& r, tmythread&, TSailArg* a) {
    attack_preference(r, a, 0);
}
void impl_DoNotAttack(tvalue& r, tmythread&, TSailArg* a) {
    attack_preference(r, a, -2);
}
void impl_NormalAttack(tvalue& r, tmythread&, TSailArg* a) {
    attack_preference(r, a, -1);
}

void impl_TeleportUnit(tvalue& r, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, false);
    if (!u || invalid_hex(a[1].i, a[2].i)) return;
    const TQVHuman* h = as_human(u);
    if (!as_vehicle(u) && !(h && !h->jeuvnitr)) return;
    if (!Teleport_unit(u, a[1].i, a[2].i, a[3].i)) return;
    // The sound follows a successful move only, and needs both the script's fifth argument and a
    // hook.
    if (a[4].b && UnitSoundHooks.Zapni_jednotce_spec_zvuk)
        UnitSoundHooks.Zapni_jednotce_spec_zvuk(*u, TUnitSpecZvuk::Teleportation);
    set_bool(r, true);
}

// Differs from AddComForceInvisible only in SAILcomqueue. The flag is shared state, so it is
// switched just for the call and then put back; otherwise later orders would inherit it.
void impl_ComForceInvisible(tvalue&, tmythread&, TSailArg* a) {
    const bool queue = SAILcomqueue;
    SAILcomqueue = false;
    msg_wlou(a[0].l, kForceInvisible, "");
    SAILcomqueue = queue;
}
void impl_AddComForceInvisible(tvalue&, tmythread&, TSailArg* a) {
    const bool queue = SAILcomqueue;
    SAILcomqueue = true;
    msg_wlou(a[0].l, kForceInvisible, "");
    SAILcomqueue = queue;
}

// Names are cut to 20 characters. A unit that is not a building makes the result false, while an
// unknown number is skipped without affecting it, unlike in RemoveTasks.
void impl_SetBName(tvalue& r, tmythread&, TSailArg* a) {
    bool all = true;
    const std::string name = a[1].s.substr(0, 20);
    for (int32_t n : list_ints(a[0].l)) {
        TQVUnit* u = unit_by_number(n);
        if (!u) continue;
        if (TQVBuilding* b = as_building(u))
            b->bname = name;
        else
            all = false;
    }
    set_bool(r, all);
}

void impl_SideShoot(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = a[0].i > 0 ? unit_by_number(a[0].i) : nullptr;
    set_int(r, u ? u->strana_postrelila : -1);
}
void impl_UnitShoot(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = a[0].i > 0 ? unit_by_number(a[0].i) : nullptr;
    set_int(r, u ? u->kdo_postrelil : -1);
}
// Sets cislicko and leaves cislo alone. The cast keeps 16 bits, so 40000 is stored as -25536.
void impl_SetUnitDisplayNumber(tvalue&, tmythread&, TSailArg* a) {
    if (TQVUnit* u = unit_by_number(a[0].i)) u->cislicko = static_cast<int16_t>(a[1].i);
}

// A unit counted by the near and area built-ins: placed and not a human inside something.
bool standing(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return u && u->placed && !(h && h->jeuvnitr);
}

// The centre need not be placed and is left out of the result. A unit at exactly the given
// distance counts.
void impl_GetUnitsNearUnit(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVUnit* c = unit_by_number(a[1].i);
    if (!c) return;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || u == c || !standing(u) || !filter_match(*u, a[0].l)) continue;
        if (vzdalenost(u->xs, u->ys, c->xs, c->ys) <= a[2].i) add_int_at_end(r, i);
    }
}

void impl_IsInvisible(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && u->FActivity == kInvisibleActivity);
}
void impl_UnitInBattle(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && u->FBattleMarked > 0);
}

// The sum is made in 64 bits and clamped, so 2147483600 + 100 stops at 2147483647 instead of
// overflowing. Negative points lower the health.
void heal(TQVUnit* u, int32_t points) {
    u->health = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{u->health} + points, INT32_MIN, INT32_MAX));
}

void impl_RegenerateArea(tvalue&, tmythread&, TSailArg* a) {
    for (const auto& [x, y] : area_walk(a[1].i)) {
        TQVUnit* u = hexes[y][x].jedn;
        // Several hexes may point to one unit. Comparing with xs and ys heals it at its own hex
        // instead of once per hex, so a unit whose own hex lies outside the area is left out.
        if (u && u->xs == x && u->ys == y && filter_match(*u, a[2].l)) heal(u, a[0].i);
    }
}
void impl_RegenerateUnits(tvalue&, tmythread&, TSailArg* a) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (u && u->placed && filter_match(*u, a[1].l)) heal(u, a[0].i);
    }
}

// Voices 101 and 201 raise the commander flag. Without a human or a hook nothing happens.
void impl_ForceExclamation(tvalue&, tmythread&, TSailArg* a) {
    TQVHuman* h = human_of(a[0].i);
    if (h && SailWorldHooks.exclamation)
        SailWorldHooks.exclamation(*h, a[1].i, h->Voice == 101 || h->Voice == 201);
}
void set_disabled(bool disabled) {
    if (SailWorldHooks.set_exclamations_disabled)
        SailWorldHooks.set_exclamations_disabled(disabled);
}
void set_in_video(bool in_video) {
    if (SailWorldHooks.set_exclamations_in_video)
        SailWorldHooks.set_exclamations_in_video(in_video);
}
// The two hooks have opposite senses: this one is told disabled, so enabling passes false, while
// the video one is told enabled, so enabling passes true.
void impl_EnableExclamations(tvalue&, tmythread&, TSailArg*) {
    set_disabled(false);
}
void impl_DisableExclamations(tvalue&, tmythread&, TSailArg*) {
    set_disabled(true);
}
void impl_EnableVideoExclamations(tvalue&, tmythread&, TSailArg*) {
    set_in_video(true);
}
void impl_DisableVideoExclamations(tvalue&, tmythread&, TSailArg*) {
    set_in_video(false);
}

} // namespace

// The numbers do not follow the order of the functions: FindMinSkill is 443 although its siblings
// are 433 and 434.
void register_unit_task_sail_functions() {
    register_sail_fce(432, impl_UnitsLinked);
    register_sail_fce(433, impl_FindMaxSkill);
    register_sail_fce(434, impl_FindMaxSkill2);
    register_sail_fce(443, impl_FindMinSkill);
    register_sail_fce(436, impl_GetUnitActivity);
    register_sail_fce(437, impl_GetTaskList);
    register_sail_fce(438, impl_GetUnitNumber);
    register_sail_fce(444, impl_CopyTasks);
    register_sail_fce(445, impl_AddCopyTasks);
    register_sail_fce(446, impl_SetTaskList);
    register_sail_fce(447, impl_AddTaskList);
    register_sail_fce(493, impl_RemoveTasks);
    register_sail_fce(487, impl_SetNoActivity);
    register_sail_fce(510, impl_CopySkills);
    register_sail_fce(492, impl_AddExperience);
    register_sail_fce(591, impl_AddExperience_NoLimit);
    register_sail_fce(542, impl_SetPerfectExperience);
    register_sail_fce(464, impl_GetProperties);
    register_sail_fce(465, impl_ImagineProperties);
    register_sail_fce(466, impl_CanCarryHowMuch);
    register_sail_fce(470, impl_PriorityAttack);
    register_sail_fce(471, impl_DoNotAttack);
    register_sail_fce(472, impl_NormalAttack);
    register_sail_fce(483, impl_TeleportUnit);
    register_sail_fce(496, impl_ComForceInvisible);
    register_sail_fce(497, impl_AddComForceInvisible);
    register_sail_fce(500, impl_SetBName);
    register_sail_fce(503, impl_SideShoot);
    register_sail_fce(504, impl_UnitShoot);
    register_sail_fce(505, impl_SetUnitDisplayNumber);
    register_sail_fce(541, impl_GetUnitsNearUnit);
    register_sail_fce(571, impl_IsInvisible);
    register_sail_fce(583, impl_UnitInBattle);
    register_sail_fce(528, impl_RegenerateArea);
    register_sail_fce(529, impl_RegenerateUnits);
    register_sail_fce(582, impl_ForceExclamation);
    register_sail_fce(473, impl_EnableExclamations);
    register_sail_fce(474, impl_DisableExclamations);
    register_sail_fce(498, impl_EnableVideoExclamations);
    register_sail_fce(499, impl_DisableVideoExclamations);
}

} // namespace kelm
