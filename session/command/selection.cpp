// Selecting units, the active unit and the selection refresh; see selection.h.
#include "session/command/selection.h"

#include "map/view_rect.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "session/command/build_orders.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/game_clock.h"
#include "session/multi_def.h"

#include <algorithm>
#include <bitset>

namespace kelm {

// Keeps track of which units are selected and which one is active, and passes selection on between
// a unit and what holds it or sits in it. Clicks, scripts and group selection change unit flags
// through SetSelected, which keeps the shared count and SelectedUnit in step. Update_selection
// then spreads the state to vehicles, drivers, buildings and occupants. do_select_command comes
// last: it compares the flags with the snapshot of the previous refresh to decide on sounds and
// icon updates, then refreshes the interface lists. The active unit is chosen from the selected
// ones, so callers set the flags before choosing it.
uint8_t ShiftState = 0;
bool K_SHIFT = false, K_ALT = false, K_CTRL = false;
int32_t SelectedCount = 0;
bool MouseInInterface = false;
TQVUnit* LastFaceMouseOver = nullptr;

namespace {

// The unit's selection remark (the exclamation kind and code of the sound layer).
constexpr int32_t at_SelectUnit = 0, ex_none = 0;

// Snapshot of the flags at the last refresh, indexed by unit number. Numbers start at 1, hence the
// extra bit.
std::bitset<maxjednotky + 1> was_selected;
// The active unit at the last refresh, held as a number so that no pointer can outlive its unit; 0
// means none.
int32_t was_active = 0;

// An unset hook is skipped, so call sites need no test of their own.
template <class F> void call(const F& hook, auto&&... args) {
    if (hook) hook(args...);
}

// A building's kind from its definition; -1 for anything else.
int32_t building_kind(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    if (!b) return -1;
    const auto& types = defbuildings.buildings;
    // A type index beyond the definition table also gives -1 instead of reading past its end.
    return b->druh < types.size() ? types[b->druh].kind : -1;
}

bool is_extension(const TQVBuilding* b) {
    const auto& types = defbuildings.buildings;
    return b && b->druh < types.size() && types[b->druh].pristavek;
}

// A human inside a vehicle or building.
TQVUnit* container_of(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->jeuvnitr : nullptr;
}

// Does nothing when either side is null, so empty occupant slots, drivers and builders can be
// passed straight in.
void set_state(TQVUnit* u, const TQVUnit* from) {
    if (u && from) SetSelected(u, from->selected);
}

void remark(TQVUnit* u, int32_t exclamation) {
    if (ProcessExclamationHook) ProcessExclamationHook(at_SelectUnit, u, exclamation);
}

} // namespace

// Setting the state a unit already has returns early, which keeps the count from moving twice.
// SelectedUnit is set only when the selection grows from empty to one; a second unit, or any
// deselection, clears it. So with A and B selected, dropping B leaves SelectedUnit null although A
// is still selected.
void SetSelected(TQVUnit* unit, uint8_t state) {
    if (!unit || unit->selected == state) return;
    unit->selected = state;
    if (state > 0) {
        SelectedUnit = SelectedCount == 0 ? unit : nullptr;
        ++SelectedCount;
    } else {
        SelectedUnit = nullptr;
        --SelectedCount;
        if (TQVBuilding* b = as_building(unit)) call(UnitSoundHooks.vypni_praci_budove, *b);
        if (unit->SelectedCount == 1) unit->SelectedCount = 0;
    }
    if (SELECTMSG) gen_msg_selection_report(*unit, state > 0);
}

// Works unit by unit first, so that deselected buildings get their sound hook, and only then
// forces the pointers and the count to empty. The closing refresh also clears the snapshot, so a
// unit selected again straight afterwards counts as newly selected and newly active.
void deselect_all() {
    reset_state_zobr();
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u || !(u->placed || u->DeadUnit)) continue;
        SetSelected(u, 0);
        u->activatetime = 0;
    }
    ActiveUnit = nullptr;
    SelectedUnit = nullptr;
    SelectedCount = 0;
    for (tnumberedgroup& g : numberedgroup)
        g.isselected = false;
    do_select_command();
}

// Recounts from the unit table instead of using the running counter: only placed units whose state
// is exactly 1 are counted.
int32_t count_selected() {
    int32_t n = 0;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (const TQVUnit* u = jednotky[i]; u && u->placed && u->selected == 1) ++n;
    return n;
}

bool IsDifferentSideSelected(int32_t side) {
    for (int32_t i = 1; i <= njednotek; ++i)
        if (const TQVUnit* u = jednotky[i]; u && u->placed && u->selected == 1 && u->strana != side)
            return true;
    return false;
}

bool IsMultipleSideSelected() {
    // -1 marks that no selected unit has been met yet. Sides 2, 2, 3 return true at the third
    // unit; an empty selection returns false.
    int32_t first = -1;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->selected != 1) continue;
        if (first < 0)
            first = u->strana;
        else if (u->strana != first)
            return true;
    }
    return false;
}

// Ranks candidates for the active unit: vehicles outside the kNoFight list get 10000, humans their
// own value, listed vehicles -2, and buildings and null -10. An apeman whose value is 0 drops to
// -1, below other humans with 0 but still above a listed vehicle.
int32_t GetImportance(const TQVUnit* unit) {
    if (!unit) return -10;
    if (const TQVHuman* h = as_human(unit)) {
        if (h->dulezitost == 0 && get_class_type(*h) == clt_apeman) return -1;
        return h->dulezitost;
    }
    if (const TQVVehicle* v = as_vehicle(unit)) {
        static constexpr int32_t kNoFight[] = {1, 11, 12, 13, 15, 30, 32, 49, 51, 52, 55};
        const int32_t w = getBaseWeapon(v->zbran);
        return std::find(std::begin(kNoFight), std::end(kNoFight), w) != std::end(kNoFight) ? -2
                                                                                            : 10000;
    }
    return -10;
}

void find_and_set_active_unit() {
    ActiveUnit = nullptr;
    TQVUnit* best = nullptr;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->selected != 1 || !unit_can_be_active(u) || !unit_ready(u))
            continue;
        if (!best) {
            best = u;
            continue;
        }
        // With A at importance 10000 and time 5, and a later B at -2 and time 9, B wins on time.
        // On equal importance and equal time the earlier table entry stays.
        const int32_t bi = GetImportance(best), ui = GetImportance(u);
        // A later candidate that is not more important still wins when it was active later.
        if (!unit_ready(best) || ui > bi || u->activatetime > best->activatetime) best = u;
    }
    ActiveUnit = best;
    // Stamping the winner makes it the most recently active, which favours it the next time a
    // choice is made.
    if (best) best->activatetime = tick;
}

// Does not select the unit itself; callers set its flag first. Null, or a unit that cannot be
// active, falls back to a choice among the selected units.
void set_active_unit(TQVUnit* unit) {
    if (unit && unit_can_be_active(unit)) {
        ActiveUnit = unit;
        unit->activatetime = tick;
    } else {
        find_and_set_active_unit();
    }
}

void Update_extensions_selection(TQVBuilding* building) {
    if (!building) return;
    if (is_extension(building)) {
        // In an extension, slot 1 of exts refers to the main building. The main building takes the
        // extension's state while its other extensions are deselected, so one extension at most is
        // shown selected with it.
        if (TQVBuilding* main = building->exts[1]) {
            SetSelected(main, building->selected);
            for (int32_t i = 1; i <= maxext; ++i)
                if (TQVBuilding* e = main->exts[size_t(i)]; e && e != building) SetSelected(e, 0);
        }
    } else if (building_kind(building) == 3) {
        // A main building of kind 3 hands its own state to every extension it has.
        for (int32_t i = 1; i <= maxext; ++i)
            if (TQVBuilding* e = building->exts[size_t(i)]) SetSelected(e, building->selected);
    }
}

// Brings a unit and its surroundings into agreement. UpdateInside pushes a building's state down
// to its occupants and builder; without it, the building only takes its state from them. Shift
// stops a container from passing its state to the unit inside, and leaves buildings as they are.
void Update_selection(TQVUnit* unit, bool UpdateInside, bool Shift) {
    if (!unit) return;
    if (TQVUnit* c = container_of(unit)) {
        // A vehicle follows its occupant both ways, so deselecting the driver deselects the
        // vehicle. A building only follows when the occupant is selected, since others inside may
        // still hold it selected.
        if (unit->selected || c->FTyp == jednvozidlo)
            set_state(c, unit);
        else if (c->selected && !Shift)
            set_state(unit, c);
        return;
    }
    if (TQVVehicle* v = as_vehicle(unit)) {
        // Only selection is passed to the driver here; a deselected vehicle leaves the driver's
        // flag alone.
        if (v->selected) set_state(v->driver, v);
        return;
    }
    TQVBuilding* b = as_building(unit);
    if (!b || Shift) return;
    TQVBuilding* holder = b;
    // The occupants of an extension are looked up in its main building.
    if (is_extension(b) && b->exts[1]) holder = b->exts[1];
    if (UpdateInside) {
        for (int32_t i = 1; i <= holder->nuvnitr && i <= maxuvnitr; ++i)
            set_state(holder->uvnitr[size_t(i)], b);
        set_state(b->zednik, b);
    }
    // Any selected builder, or selected occupant of the building's own side, keeps the building
    // selected. With none, it is deselected only if some other unit is active: an empty building
    // that is itself active stays selected.
    bool any = b->zednik && b->zednik->selected;
    for (int32_t i = 1; i <= holder->nuvnitr && i <= maxuvnitr; ++i)
        if (const TQVUnit* o = holder->uvnitr[size_t(i)];
            o && o->selected && o->strana == b->strana)
            any = true;
    if (any)
        SetSelected(b, 1);
    else if (ActiveUnit && ActiveUnit != b)
        SetSelected(b, 0);
    Update_extensions_selection(b);
}

void select_units_from_script(const std::vector<int32_t>& units, bool select) {
    for (int32_t un : units) {
        TQVUnit* u = unit_by_number(un);
        if (!u) continue;
        SetSelected(u, select ? 1 : 0);
        if (!select && ActiveUnit == u) ActiveUnit = nullptr;
    }
    // The active unit is chosen once, after the whole list, so the order of the numbers does not
    // matter. Numbers without a unit are skipped.
    find_and_set_active_unit();
}

// Also clears the container, driver, occupants and builder directly, because a flag left set on
// one of them would select the others again at the next Update_selection.
void Deselect_unit(TQVUnit* unit) {
    if (!unit) return;
    SetSelected(unit, 0);
    if (TQVHuman* h = as_human(unit)) SetSelected(h->jeuvnitr, 0);
    if (TQVVehicle* v = as_vehicle(unit)) SetSelected(v->driver, 0);
    if (TQVBuilding* b = as_building(unit)) {
        for (int32_t i = 1; i <= b->nuvnitr && i <= maxuvnitr; ++i)
            SetSelected(b->uvnitr[size_t(i)], 0);
        SetSelected(b->zednik, 0);
    }
    if (!ActiveUnit || ActiveUnit->selected != 1) find_and_set_active_unit();
}

void SelectUnit(TQVUnit* unit, uint8_t shift, bool FromInterface) {
    if (!unit) return;
    const bool Shift = shift & sh_Shift, Ctrl = shift & sh_Ctrl;
    // A dead unit is selected on its own and is not made active.
    if (unit->DeadUnit) {
        deselect_all();
        SetSelected(unit, 1);
        return;
    }
    // Shift extends a selection only within the player's own side; anything foreign, clicked or
    // already selected, empties it first.
    if (Shift) {
        if (IsDifferentSideSelected(ktery_hrac) || unit->strana != ktery_hrac ||
            IsMultipleSideSelected())
            deselect_all();
    } else if (IsMultipleSideSelected()) {
        deselect_all();
    }
    if ((ActiveUnit && ActiveUnit->strana != unit->strana) ||
        (SelectedUnit && SelectedUnit->strana != unit->strana))
        deselect_all();
    // The deselections above may have cleared ActiveUnit, in which case a double click goes on as
    // a single one. A click from the interface gathers matching units over the entire map, a click
    // on the map only those in view.
    if ((shift & sh_Double) && ActiveUnit) {
        if (!Shift) deselect_all();
        select_all_units_of_the_same_type(unit, FromInterface, Shift);
        return;
    }
    const bool can_be_active = unit_can_be_active(unit);
    const int32_t kind = building_kind(unit);
    if (Shift && !can_be_active) return;
    // Ctrl moves the active role among units already selected, so it ignores an unselected one.
    if (Ctrl && unit->selected != 1) return;
    if (Shift && unit->FTyp == jednbudova && kind != 31 && kind != 32 && kind != 33) return;
    if (!Shift && !Ctrl) {
        deselect_all();
    } else if (ActiveUnit && ActiveUnit->FTyp == jednbudova && unit->FTyp == jednclovek &&
               container_of(unit) != ActiveUnit) {
        deselect_all();
    }
    if (can_be_active) {
        if (Shift) {
            // Toggles: state 0 becomes 1, while 1 or anything higher becomes 0. The active unit is
            // replaced only if it is no longer selected, so adding a unit does not take the role
            // from it.
            SetSelected(unit, uint8_t(1 - std::min<uint8_t>(unit->selected, 1)));
            if (!ActiveUnit || ActiveUnit->selected != 1) find_and_set_active_unit();
        } else {
            SetSelected(unit, 1);
            set_active_unit(unit);
        }
    } else if (!Shift && !Ctrl) {
        if (Unit_is_tiger(unit))
            call(UnitSoundHooks.Zapni_jednotce_spec_zvuk, *unit, TUnitSpecZvuk::TigerSelect);
        else if (Unit_is_Vakomys(unit))
            call(UnitSoundHooks.Zapni_jednotce_spec_zvuk, *unit, TUnitSpecZvuk::VakomysSelect);
        SetSelected(unit, 1);
    }
    if (unit_is_friend2(unit) && unit->strana == ktery_hrac) {
        Update_selection(unit, true, Shift);
        // Spreading the state may have deselected the active unit, for example a vehicle whose
        // driver was just toggled off, so it is checked again.
        if (!ActiveUnit || ActiveUnit->selected != 1) find_and_set_active_unit();
    }
    do_select_command();
}

// a is the clicked unit and b the candidate; only b has to be ready. Buildings match only within
// kinds 31, 32 and 33, so a building of another kind does not even match itself.
bool select_all_units_of_the_same_type_types_match(const TQVUnit* a, const TQVUnit* b) {
    if (!a || !b || a->FTyp != b->FTyp) return false;
    if (const TQVHuman* ha = as_human(a)) return ha->povolani == as_human(b)->povolani;
    if (a->FTyp == jednbudova) {
        const int32_t k = building_kind(a);
        return (k == 31 || k == 32 || k == 33) && building_kind(b) == k;
    }
    const TQVVehicle* va = as_vehicle(a);
    const TQVVehicle* vb = as_vehicle(b);
    if (!va || !vb || !unit_ready(vb)) return false;
    const int32_t wa = getBaseWeapon(va->zbran), wb = getBaseWeapon(vb->zbran);
    if (wb == 8 || wb == 48) return false;
    auto in = [](int32_t w, std::initializer_list<int32_t> set) {
        return std::find(set.begin(), set.end(), w) != set.end();
    };
    static constexpr std::initializer_list<int32_t> kGroups[] = {
        {3, 5, 6, 9, 23, 27, 44, 46}, {2, 4, 24, 25, 26, 42, 43}, {7, 28, 45, 47}};
    // The first group holding a's weapon decides: 5 matches 44, but not 24. A single-entry group
    // such as {10} matches only itself.
    for (const auto& g : kGroups)
        if (in(wa, g)) return in(wb, g);
    if (IsWeaponCargo(wa)) return IsWeaponCargo(wb);
    static constexpr std::initializer_list<int32_t> kPairs[] = {{11, 30}, {13, 52}, {10},
                                                                {49},     {14, 53}, {29}};
    for (const auto& g : kPairs)
        if (in(wa, g)) return in(wb, g);
    if (wa == 8 || wa == 48) return false;
    // Weapons outside the groups match when both vehicles have an attack range or both have none.
    return (va->max_dosah_utoku > 0) == (vb->max_dosah_utoku > 0);
}

void select_all_units_of_the_same_type(TQVUnit* unit, bool EntireMap, bool Shift) {
    if (!unit || unit->strana != ktery_hrac) return;
    if (SelectedUnit && SelectedUnit->strana != ktery_hrac) return;
    const bool saved = DisableExclamations;
    // Exclamations are muted while flags change in bulk, and the old setting is restored before
    // the refresh below.
    DisableExclamations = true;
    const bool is_building = unit->FTyp == jednbudova;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->strana != ktery_hrac || !unit_can_be_active(u) ||
            !select_all_units_of_the_same_type_types_match(unit, u))
            continue;
        bool take = EntireMap;
        // Units inside a container are taken only for the entire map. The view test excludes its
        // edges: with mvr.x 100 and mvr.dx 800, a draw_x of 100 or 900 is out.
        if (!take && !container_of(u))
            take = u->draw_x > mvr.x && u->draw_x < mvr.x + mvr.dx && u->draw_y > mvr.y &&
                   u->draw_y < mvr.y + mvr.dy;
        if (!take) continue;
        SetSelected(u, 1);
        Update_selection(u, is_building, false);
    }
    // The clicked unit is selected explicitly because it may not have matched its own type. With
    // Shift the current active unit is kept.
    if (!Shift) {
        SetSelected(unit, 1);
        if (unit_can_be_active(unit)) set_active_unit(unit);
    }
    DisableExclamations = saved;
    do_select_command();
}

void do_select_command() {
    // Settles the active unit's container or building before the comparison, so changes made here
    // are noticed in the same pass.
    Update_selection(ActiveUnit, false, false);
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        const bool now = u->selected != 0;
        if (now == was_selected[size_t(i)]) continue;
        // The random draw is the last condition, so the stream advances only for a newly selected
        // human that can be controlled.
        if (now && unit_can_be_controled(u) && u->FTyp == jednclovek && rand_hlasky(100) < 7)
            remark(u, ex_none);
        was_selected[size_t(i)] = now;
        ikony_zmeneny = true;
    }
    const int32_t active = ActiveUnit ? ActiveUnit->cislo : 0;
    // The sound starts only when the active number changes; a refresh with the same unit active
    // does not repeat it.
    if (active != was_active) {
        was_active = active;
        if (TQVVehicle* v = as_vehicle(ActiveUnit)) {
            call(UnitSoundHooks.Zvuk_selekce_vozidla, *v);
        } else if (TQVBuilding* b = as_building(ActiveUnit)) {
            call(UnitSoundHooks.zapni_praci_budove, *b);
        } else if (TQVHuman* h = as_human(ActiveUnit)) {
            if (get_class_type(*h) != clt_tiger && rand_hlasky(100) < 80) remark(h, ex_none);
        }
    }
    if (was_active != 0) {
        TQVUnit* old = unit_by_number(was_active);
        if (old && old != ActiveUnit) {
            if (TQVBuilding* b = as_building(old)) call(UnitSoundHooks.vypni_praci_budove, *b);
            if (TQVVehicle* v = as_vehicle(old))
                call(UnitSoundHooks.Vypni_zvuk_selekce_vozidla, *v);
            was_active = 0;
        }
    }
    selekce_zmeneny = true;
    // For a unit inside something the lists are those of its container, and for an extension those
    // of its main building.
    TQVUnit* lists = ActiveUnit;
    if (TQVUnit* c = container_of(ActiveUnit))
        lists = c;
    else if (TQVBuilding* b = as_building(ActiveUnit); b && is_extension(b) && b->exts[1])
        lists = b->exts[1];
    call(SelectionHooks.obnov_seznamy, lists);
}

// Must run while the unit is still valid, since it reads its fields. The flag is cleared directly,
// without the sound and report of SetSelected, and before a new active unit is sought, so the
// dying unit cannot be picked again.
void unit_will_be_destroyed(TQVUnit& unit) {
    // The shown part lists and the placement's builder must not outlive their unit.
    if (&unit == Seznamf) Seznamf = nullptr;
    if (&unit == pzednik) pzednik = nullptr;
    if (&unit != ActiveUnit && &unit != SelectedUnit && unit.selected == 0) return;
    if (&unit == SelectedUnit) SelectedUnit = nullptr;
    if (unit.selected) {
        unit.selected = 0;
        --SelectedCount;
    }
    // Without this, a later unit given the same number would not count as newly selected.
    if (unit.cislo > 0 && unit.cislo <= maxjednotky) was_selected[size_t(unit.cislo)] = false;
    if (&unit == ActiveUnit) {
        ActiveUnit = nullptr;
        if (was_active == unit.cislo) was_active = 0;
        find_and_set_active_unit();
    }
}

// Resets only the shared state; the flags stored in the units are not touched, and no refresh or
// sound follows.
void reset_selection() {
    Seznamf = nullptr;
    was_selected.reset();
    was_active = 0;
    ActiveUnit = nullptr;
    SelectedUnit = nullptr;
    SelectedCount = 0;
    ShiftState = 0;
    K_SHIFT = K_ALT = K_CTRL = false;
    SelBufActIndex = SelBufTopIndex = 0;
    LastSelectGroupNumber = -1;
    LastSelectGroupTime = 0;
    MouseInInterface = false;
    LastFaceMouseOver = nullptr;
    akt_formation.clear();
    reset_numbgr();
}

} // namespace kelm
