// Units made by the editor's unit panel.
#include "editor/unit_placement.h"

#include "editor/canvas.h"
#include "editor/editor_drawing.h"
#include "editor/sources.h"
#include "map/bases.h"
#include "map/creation_checks.h"
#include "map/experience.h"
#include "map/extensions.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_blocks.h"
#include "rules/unit_create.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "sail/runtime/unit_identifiers.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Turns the unit panel's settings into units on the map, and reads existing units back into those
// settings. create_unit_from_panel chooses a creator by page; most creators fill a request, have
// it checked, make the unit and leave the reason for a refusal in errormesg. Editing a unit means
// destroying it and making it again, so its number and settings must be read before the
// destruction. The number travels in the shared create_unit_number, while edited_unit follows the
// unit being worked on. The remaining functions list, remove and renumber the units in jednotky.
TQVUnit* edited_unit = nullptr;
// The number the next human, vehicle or building is requested under. The tool sets 0 for a fresh
// unit and the old number for a unit that is made again.
int32_t create_unit_number = 0;
int32_t flash_hex_x = 0, flash_hex_y = 0, flash_count = 0;

// Each call uses up one count, and the ring appears on odd counts only, which makes it blink: a
// count of 5 draws at 5, 3 and 1 and leaves 4 and 2 blank. The count also runs down while the hex
// is invalid.
void draw_flash_mark(TEdBitmap& view) {
    if (flash_count <= 0) return;
    if (flash_count % 2 == 1 && !invalid_hex(flash_hex_x, flash_hex_y)) {
        int32_t px = 0, py = 0;
        hex_coordinates(flash_hex_x, flash_hex_y, px, py);
        // The view bitmap shows the map reduced by the zoom factor.
        const int32_t z = std::max(zoom, 1);
        canvas_ring(view, (px - mvr.x) / z, (py - mvr.y) / z, 3, 3, canvas_colour(view, 0, 255, 0));
    }
    --flash_count;
}
TUnitPanelProcs unit_panel_procs;

namespace {

template <typename F> void call_if_set(const F& f, auto&&... args) {
    if (f) f(args...);
}

// The check's refusal stays in errormesg for the error bar.
void refused() {
    if (errormesg.empty()) errormesg = "Cannot create here!";
}

// The common fields of humans, vehicles and buildings; the identifier is used up.
void fill_common(tunitcreate& u, TUnitPanelSettings& s) {
    u.ncislo = int16_t(std::clamp(create_unit_number, 0, maxjednotky));
    u.nplaced = true;
    u.x = s.x;
    u.y = s.y;
    u.nident = s.ident.substr(0, max_ident_length);
    if (!u.nident.empty()) destroy_unit_identifiers();
    // Cleared even if the unit is refused later, so an identifier is handed out once. When six
    // buildings are made in a row, only the first request carries it.
    s.ident.clear();
    u.sm = uint8_t(s.random_direction ? rand_edit(6) : std::clamp(s.direction, 0, 5));
    u.side = s.side;
    u.nnat = uint8_t(std::clamp(s.nation, 0, 3));
    u.nhp = s.hitpoints;
}

bool create_human_from(TUnitPanelSettings& s) {
    thumancreate r;
    fill_common(r.unitcr, s);
    r.herec = s.speaker.empty() ? 0 : s.speaker[0];
    r.njmeno = s.name.substr(0, max_human_name_length);
    r.npov = uint8_t(std::clamp(s.class_number, 0, 255));
    // The panel counts the sexes from 0 and the unit from 1; unit_to_settings() turns 2 back into
    // index 1.
    r.npoh = uint8_t(std::clamp(s.sex_index, 0, 1) + 1);
    r.nimp = uint8_t(std::clamp(s.importance, 0, 255));
    r.nagres = s.nation == 0 ? s.aggressiveness : 0;
    r.nrandomseed = 0;
    if (s.gallery_face) {
        r.ntypxichtu = 1;
        r.ngalery = s.gallery;
        r.ncxichtu = s.face_number;
    }
    // Attributes count from 1, with strength at 1 and speed at 2, so slot 0 is only a filler. The
    // skills below are shifted by one in the same way.
    r.nattr = {0, s.strength, s.speed};
    // Gains are entered in interface units and scaled to the game's units only when experience is
    // set; otherwise they pass unchanged.
    const int32_t f = s.set_experience ? experience_unit() : 1;
    for (size_t k = 0; k < 4; ++k) {
        r.nbsk[k + 1] = s.base_skills[k];
        // Multiplied in 64 bits and then clamped, so a large gain stops at the 32-bit limit and
        // does not wrap round.
        r.nzad[k + 1] =
            int32_t(std::clamp<int64_t>(int64_t{s.skill_gains[k]} * f, INT32_MIN, INT32_MAX));
    }
    r.setexp = s.set_experience;
    r.nlastmission = mission_number;
    r.nplizi = false;
    // The comma operator runs refused() for its message and then returns false; the other creators
    // use the same form.
    if (!can_create_human(r)) return refused(), false;
    TQVHuman* h = create_human(r, false);
    if (!h) return refused(), false;
    // Only a human standing on the map itself is handed to slapni_na_travu. One created inside a
    // vehicle has that vehicle's parameters updated, before the human's own.
    if (!h->jeuvnitr)
        slapni_na_travu(*h, h->xs, h->ys, h->smer);
    else if (TQVVehicle* v = as_vehicle(h->jeuvnitr))
        update_vehicle_parameters(*v);
    update_human_parameters(*h);
    // A voice from the panel applies only without a gallery face.
    if (!s.gallery_face) h->Voice = uint8_t(std::clamp(s.voice, 0, 255));
    return true;
}

bool create_vehicle_from(TUnitPanelSettings& s) {
    tvehiclecreate r;
    fill_common(r.unitcr, s);
    r.chas = s.chassis;
    r.con = s.control;
    r.eng = s.engine;
    r.nfuel = s.fuel;
    r.weap = s.weapon;
    r.nbuderidic = nullptr;
    if (!can_create_vehicle(r)) return refused(), false;
    TQVVehicle* v = create_vehicle(r);
    if (!v) return refused(), false;
    // As with the other units, the parameters can only be worked out once the unit exists, since
    // the request holds just the parts and the fuel.
    update_vehicle_parameters(*v);
    slapni_na_travu(*v, v->xs, v->ys, v->smer);
    return true;
}

// Puts a building that was just created back to phase 1 of its construction, with health 1 of 1.
// It runs after the parameter update, so these health values replace what that update set.
void start_under_construction(TQVBuilding& b, const tdefbuilding& def) {
    b.zednik = nullptr;
    b.changed = true;
    b.SetActivity(act_building_change);
    b.cinparam = 0;
    b.novacinnost = true;
    b.zavazeni = 4;
    // Fixed at this moment from the side's upgrade value: a build time of 70 at value 100 gives
    // 1400 phases.
    b.nfazi = build_stage_phases(def.time, get_upgrade_value(6, b.strana));
    b.faze = 1;
    b.health = 1;
    b.maxhealth = 1;
    hitpointy_zmeneny = true;
}

bool create_one_building(TUnitPanelSettings& s) {
    tbuildingcreate r;
    fill_common(r.unitcr, s);
    r.ntyp = s.building_type;
    r.nlevel = uint8_t(std::clamp(s.level, 0, 20));
    r.ntyp1 = uint8_t(std::clamp(s.lab1, 0, 255));
    r.ntyp2 = uint8_t(std::clamp(s.lab2, 0, 255));
    r.nzednik = nullptr;
    r.nbase = -1;
    const tdefbuilding* def = building_def(r.ntyp);
    if (!def) {
        // Set before refused(), which fills in its general text only when errormesg is empty.
        errormesg = "Building definition error: druh=" + std::to_string(r.ntyp);
        return refused(), false;
    }
    if (def->kind == 29 || def->kind == 30) {
        // A mine stands on its deposit: one is made under it when the hex has none.
        if (!invalid_hex(s.x, s.y) && hexes[s.y][s.x].spec == 0)
            create_source(s.x, s.y, def->kind == 29 ? spec_oil : spec_kelmium);
        // Both lab fields are overridden for mines, whatever the panel holds.
        r.ntyp1 = r.ntyp2 = 255;
    }
    int32_t code = 0;
    if (!can_create_building(r, false, code, false)) return refused(), false;
    TQVBuilding* b = create_building(r);
    if (!b) return refused(), false;
    if ((def->kind == 32 || def->kind == 33) && s.building_weapon > 0 &&
        s.building_weapon <= maxweapons) {
        // The building is taken off the map while its weapon changes and is placed again once its
        // parameters match the new weapon. Other buildings need only the parameter update.
        remove_unit(b, false);
        b->zbran = uint8_t(s.building_weapon);
        call_if_set(UnitPictureHooks.priprav_obrazky_zbrane, s.building_weapon);
        call_if_set(UnitPictureHooks.priprav_paletu_pro_zbran_budovy, *b);
        update_building_parameters(*b);
        place_unit(b, false);
    } else {
        update_building_parameters(*b);
    }
    if (s.build_stage) start_under_construction(*b, *def);
    slapni_na_travu(*b, b->xs, b->ys, b->smer);
    reset_LOS();
    if ((def->kind == 0 || def->kind == 1 || def->kind == 35)) {
        // The base is known only after creation. The panel's amounts are added to what the pool
        // already holds, in 64 bits, and saturate_amount brings the sum back into range.
        if (tpool* pool = pool_of_base(b->base)) {
            pool->mats[1] = saturate_amount(int64_t{pool->mats[1]} + s.cans);
            pool->mats[2] = saturate_amount(int64_t{pool->mats[2]} + s.oil);
            pool->mats[3] = saturate_amount(int64_t{pool->mats[3]} + s.kelmium);
        }
    }
    // Run last, when the new building stands on the map with its final parameters and construction
    // state.
    update_extensions(0);
    resolve_power(0);
    return true;
}

bool create_sources_from(TUnitPanelSettings& s) {
    if (s.source != TSourceChoice::crates) {
        const std::string refusal =
            create_source(s.x, s.y, s.source == TSourceChoice::oil ? spec_oil : spec_kelmium);
        // Assigned on success as well, where the empty text wipes an earlier message.
        errormesg = refusal;
        return refusal.empty();
    }
    tcratecreate r;
    // Crates do not use create_unit_number; their request always carries -1.
    r.unitcr.ncislo = -1;
    r.unitcr.nplaced = true;
    r.unitcr.x = s.x;
    r.unitcr.y = s.y;
    r.unitcr.sm = uint8_t(s.random_direction ? rand_edit(6) : std::clamp(s.direction, 0, 5));
    r.nkolik = s.amount;
    r.nmater = s.materialize;
    // Pages 0 to 3 become crate types 1 to 4; unit_to_settings() subtracts the 1 again.
    r.nCrateType = uint8_t(std::clamp(s.crate_page, 0, 3) + 1);
    r.nPrediction = false;
    if (!can_create_crates(r)) return refused(), false;
    if (!create_crates(r)) return refused(), false;
    return true;
}

} // namespace

// Types count from 1, so 0 gives null. The size is tested as well because the loaded list may be
// shorter than nbuildings.
const tdefbuilding* building_def(int32_t type) {
    if (type < 1 || type > nbuildings || type >= int32_t(defbuildings.buildings.size()))
        return nullptr;
    return &defbuildings.buildings[size_t(type)];
}

int32_t panel_unit_kind(TUnitPage page) {
    switch (page) {
    case TUnitPage::human:
        return 1;
    case TUnitPage::vehicle:
        return 2;
    case TUnitPage::building:
        return 3;
    case TUnitPage::sources:
        return 4;
    }
    return 255;
}

// Gives an experience that experience_level() turns back into the same level. For base 3 and 2
// levels the step runs from 3000 to 7000; nine tenths of it is 3600, so the result lies between
// 3000 and 6599.
int32_t level_experience(int32_t base, int32_t levels) {
    const int32_t g = std::max(levels, 0);
    // A total of 10 or more gets the bare threshold of the levels still free: base 3 has 7 left,
    // which gives 55000. The clamp covers a base outside 0 to 10.
    if (base + g > 9) return bas_explimits[size_t(std::clamp(10 - base, 0, 10))];
    // The upper clamp matters for a negative base, where a large gain can pass the test above; `at
    // + 1` then still ends at the table's last entry, 10.
    const size_t at = size_t(std::clamp(g, 0, 9));
    // The nearest integer, halves to even (the default rounding of the floating point unit).
    const auto r = int32_t(std::nearbyint(0.9 * (bas_explimits[at + 1] - bas_explimits[at])));
    return bas_explimits[at] + rand_create(r);
}

// Counts thresholds reached and stops when base and gain make 10. Base 3 with 7000 gives 3, with
// 6999 still 2; base 9 with 240000 gives 1, and base 10 always 0. Negative experience gives 0.
int32_t experience_level(int32_t base, int32_t experience) {
    int32_t i = 0;
    while (base + i < 10 && i < 10 && experience >= bas_explimits[size_t(i) + 1])
        ++i;
    return i;
}

// Creation multiplies by this factor and unit_to_settings() divides by it, so both must run in the
// same mode for a gain to survive the round trip.
int32_t experience_unit() {
    return exp_mode() ? expmultiplier_multi : expmultiplier_single;
}

int32_t build_stage_phases(int32_t build_time, int32_t upgrade_value) {
    // A rules file without the build-speed upgrade would divide by zero: it counts as 100 %.
    const int64_t v = upgrade_value > 0 ? upgrade_value : 100;
    // Computed in 64 bits and rounded down: time 7 at value 3 gives 14000 / 3 = 4666, and time 1
    // at value 2001 gives 0 phases.
    return int32_t(std::clamp<int64_t>(int64_t{build_time} * 20 * 100 / v, INT32_MIN, INT32_MAX));
}

bool create_unit_from_panel(TUnitPanelSettings& s) {
    switch (s.page) {
    case TUnitPage::human:
        return create_human_from(s);
    case TUnitPage::vehicle:
        return create_vehicle_from(s);
    case TUnitPage::building:
        if (s.all_directions) {
            const int32_t direction = s.direction;
            const bool random = s.random_direction;
            // Must be off during the loop, because the function calls itself for each building and
            // would otherwise start the six directions again without end. The random direction
            // would override the one set here.
            s.all_directions = false;
            s.random_direction = false;
            bool any = false;
            for (int32_t d = 0; d <= 5; ++d) {
                s.direction = d;
                // A number left from an edited unit would otherwise be requested for all six
                // buildings.
                create_unit_number = 0;
                // The call stands first so that it runs every time; with `any` in front, the first
                // success would skip the remaining buildings.
                any = create_unit_from_panel(s) || any;
                s.x += s.step;
            }
            s.direction = direction;
            s.random_direction = random;
            // Undoes the six steps: from x 10 with step 4 the buildings go to 10, 14 and on to 30,
            // x ends at 34 and returns to 10.
            s.x -= 6 * s.step;
            s.all_directions = true;
            return any;
        }
        return create_one_building(s);
    case TUnitPage::sources:
        return create_sources_from(s);
    }
    return false;
}

void forget_destroyed_unit(TQVUnit& unit) {
    if (edited_unit == &unit) edited_unit = nullptr;
}

// Both pointers are dropped before the unit is destroyed, since afterwards they would point at
// freed memory. Null is accepted.
void destroy_editor_unit(TQVUnit* unit) {
    if (!unit) return;
    if (ActiveUnit == unit) ActiveUnit = nullptr;
    if (edited_unit == unit) edited_unit = nullptr;
    destroy_unit(unit, false);
}

// Shift with the right button turns the unit on the hex. With the left button, Alt deletes the
// unit or, if there is none, the source; Shift creates at the hex; no key loads the unit into the
// panel. Alt wins when both keys are held.
void create_tool_at_hex(int32_t x, int32_t y, TToolKeys keys, TToolButton button,
                        TUnitPanelSettings& s, const std::function<void()>& load) {
    if (invalid_hex(x, y)) return;
    TQVUnit* unit = hexes[y][x].jedn;
    if (button == TToolButton::right && keys.shift && unit) {
        // The unit turns by one step: made again from its own settings under its number.
        edited_unit = unit;
        create_unit_number = unit->cislo;
        // The settings are the only copy of the unit once it is destroyed, so they are filled
        // first. What they do not hold is not carried over.
        unit_to_settings(*unit, s);
        if (load) load();
        s.direction = s.direction == 5 ? 0 : s.direction + 1;
        s.random_direction = false;
        destroy_editor_unit(unit);
        create_unit_from_panel(s);
        // The new unit is a different object, so it is looked up by its number; the pointer to the
        // old one must not be used again.
        edited_unit = create_unit_number > 0 ? unit_by_number(create_unit_number) : nullptr;
        if (load) load();
        call_if_set(unit_panel_procs.refresh_unit_list);
        return;
    }
    if (button != TToolButton::left) return;
    if (keys.alt) {
        if (unit) {
            destroy_editor_unit(unit);
            call_if_set(unit_panel_procs.repaint);
        } else if (hexes[y][x].spec > 0) {
            delete_source(x, y, hexes[y][x].spec);
        }
    } else if (keys.shift) {
        s.x = x;
        s.y = y;
        create_unit_number = 0;
        create_unit_from_panel(s);
    } else if (unit) {
        edited_unit = unit;
        unit_to_settings(*unit, s);
        if (load) load();
    }
    call_if_set(unit_panel_procs.refresh_unit_list);
}

// Writes only the fields that fit the unit's kind; the rest keep what the panel held before, such
// as a vehicle's parts when a human is read.
void unit_to_settings(const TQVUnit& unit, TUnitPanelSettings& s) {
    s.nation = unit.narod;
    s.x = unit.xs;
    s.y = unit.ys;
    s.direction = unit.smer;
    // Health is given in thousandths of the maximum: 150 of 200 becomes 750. The clamp below keeps
    // a nearly dead unit at 1, as 1 of 5000 would round down to 0.
    s.hitpoints =
        unit.maxhealth > 0 ? int32_t(int64_t{unit.health} * 1000 / unit.maxhealth) : unit.health;
    s.hitpoints = std::clamp(s.hitpoints, 1, 1000);
    s.ident = unit.ident;
    s.random_direction = false;
    s.side = unit.strana;
    if (const TQVHuman* h = as_human(&unit)) {
        s.page = TUnitPage::human;
        s.class_number = h->povolani;
        s.name = h->jmeno;
        s.sex_index = h->pohlavi == 2 ? 1 : 0;
        s.speaker = h->Herec ? std::string(1, h->Herec) : std::string("A");
        s.gallery_face = h->typxichtu == 1;
        if (s.gallery_face) {
            s.gallery = h->galery;
            s.face_number = h->cxichtu;
        }
        s.voice = h->Voice;
        s.strength = h->attr[1];
        s.speed = h->attr[2];
        s.set_experience = true;
        const int32_t f = experience_unit();
        for (size_t k = 0; k < 4; ++k) {
            s.base_skills[k] = h->bskills[k + 1];
            // Integer division drops what is left below one interface unit, so a unit made again
            // from these settings may have slightly less experience.
            s.skill_gains[k] = h->experiences[k + 1] / f;
        }
        s.importance = h->dulezitost;
        if (s.nation == 0) s.aggressiveness = h->agresivita;
    } else if (const TQVVehicle* v = as_vehicle(&unit)) {
        s.page = TUnitPage::vehicle;
        s.chassis = v->podvozek;
        s.weapon = v->zbran;
        // The maximum is divided by 100 first, and the test keeps that divisor from being 0. Fuel
        // 450 of 1000 gives 450 / 10 = 45.
        s.fuel = v->maxfuel < 100 ? 0 : v->fuel / (v->maxfuel / 100);
        // A control or engine outside the panel's range leaves the previous choice standing.
        if (v->controler >= 1 && v->controler <= ncontrols) s.control = v->controler;
        if (v->motor >= 1 && v->motor <= nengines) s.engine = v->motor;
    } else if (const TQVBuilding* b = as_building(&unit)) {
        s.page = TUnitPage::building;
        s.building_type = b->druh;
        s.level = b->level;
        const tdefbuilding* def = building_def(b->druh);
        const int32_t kind = def ? def->kind : -1;
        if (kind >= 6 && kind <= 8) {
            s.lab1 = b->druh1;
            s.lab2 = b->druh2;
        }
        s.cans = s.oil = s.kelmium = 0;
        if (kind == 0 || kind == 1 || kind == 35) {
            if (const tpool* pool = pool_of_base(b->base)) {
                // This is the whole store of the base, not a share belonging to this building.
                s.cans = pool->mats[1];
                s.oil = pool->mats[2];
                s.kelmium = pool->mats[3];
            }
        }
        if (kind == 32 || kind == 33) s.building_weapon = b->zbran;
    } else if (unit.FTyp == jednbedny) {
        s.page = TUnitPage::sources;
        s.source = TSourceChoice::crates;
        s.crate_page = std::clamp(int32_t(unit.CrateType) - 1, 0, 3);
        s.amount = std::clamp(unit.stav1, 1, 6);
    }
}

// The old unit goes first, so its number and hex are free for the new one. Afterwards edited_unit
// is null and create_unit_number is 0, whether or not the creation succeeded.
bool replace_edited_unit(TUnitPanelSettings& s) {
    if (!edited_unit) return false;
    create_unit_number = edited_unit->cislo;
    destroy_editor_unit(edited_unit);
    const bool made = create_unit_from_panel(s);
    create_unit_number = 0;
    return made;
}

// A number without a unit gives two columns, an existing unit nine.
std::vector<std::string> unit_list_row(int32_t n) {
    const TQVUnit* u = unit_by_number(n);
    if (!u) return {std::to_string(n), "-"};
    std::string kind = "unknown", detail;
    auto rules_name = [](const std::string& label) {
        std::string text;
        get_string(label, text);
        return text;
    };
    if (const TQVHuman* h = as_human(u)) {
        kind = "human";
        if (h->povolani >= 1 && h->povolani <= maxclasses)
            detail = rules_name(defhumans.classes[h->povolani].name);
        detail += h->pohlavi == 1 ? " M" : h->pohlavi == 2 ? " F" : " ";
    } else if (const TQVVehicle* v = as_vehicle(u)) {
        kind = "vehicle";
        auto part = [&](const std::string& name) {
            if (!detail.empty()) detail += ", ";
            detail += rules_name(name);
        };
        // Each part number is tested against its table's last slot before it is used as an index;
        // one beyond it passes an empty label.
        part(v->podvozek <= maxchassis ? defvehicles.chassis[v->podvozek].name : "");
        part(v->controler <= maxcontrols ? defvehicles.controls[v->controler].name : "");
        part(v->motor <= maxengineslots ? defvehicles.engines[v->motor].name : "");
        part(v->zbran <= maxweapons ? defvehicles.weapons[v->zbran].name : "");
    } else if (const TQVBuilding* b = as_building(u)) {
        kind = "building";
        if (const tdefbuilding* def = building_def(b->druh)) detail = rules_name(def->NAME);
    }
    static const char* const nations[] = {"Ape", "American", "Arabian", "Russian"};
    return {std::to_string(n),
            u->placed ? "OK" : "hdn",
            std::to_string(u->xs),
            std::to_string(u->ys),
            kind,
            detail,
            u->ident,
            "",
            u->narod <= 3 ? nations[u->narod] : "unknown"};
}

std::vector<std::vector<std::string>> unit_list_rows() {
    std::vector<std::vector<std::string>> rows;
    // With no units the list shows a single row of nine dashes.
    if (njednotek <= 0) {
        rows.push_back(std::vector<std::string>(9, "-"));
        return rows;
    }
    rows.reserve(size_t(njednotek));
    for (int32_t n = 1; n <= njednotek; ++n)
        rows.push_back(unit_list_row(n));
    return rows;
}

void remove_selected_units(const TRemoveFilter& filter) {
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u) continue;
        // Index 0 accepts every side, so side 0 is chosen by index 1. The type index has no such
        // shift and is compared with FTyp directly.
        const bool side = filter.side_index == 0 || filter.side_index == u->strana + 1;
        // Nations above 3 pass whatever the filter says; the test also keeps the index inside the
        // filter's four entries.
        const bool nation = u->narod > 3 || filter.nations[u->narod];
        const bool type = filter.type_index == 0 || filter.type_index == u->FTyp;
        if (side && nation && type) destroy_editor_unit(u);
    }
    for (int32_t i = 1; i <= nspecs;) {
        const tspec& spec = specs[size_t(i)];
        if ((filter.oil && spec.typ == spec_oil) || (filter.kelmium && spec.typ == spec_kelmium))
            delete_source(spec.hx, spec.hy, i); // the list closes up: the same place again
        else
            ++i;
    }
}

void remove_all_units() {
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]) destroy_editor_unit(u);
    ActiveUnit = nullptr;
}

// Closes the gaps in the numbering while keeping the order: units 1, 3 and 4 become 1, 2 and 3. A
// unit only moves down into a slot that was empty or has just been vacated, so none is
// overwritten.
void zap_units() {
    int32_t count = 0;
    const int32_t old_count = njednotek;
    for (int32_t n = 1; n <= old_count; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u) continue;
        ++count;
        if (count == n) continue;
        // The unit's own number and its slot must change together, as lookups by number rely on
        // both agreeing; the hook then reports the old and new numbers.
        u->cislo = int16_t(count);
        jednotky[count] = u;
        jednotky[n] = nullptr;
        call_if_set(unit_panel_procs.move_face, n, count);
    }
    for (int32_t n = count + 1; n <= old_count; ++n)
        jednotky[n] = nullptr;
    njednotek = count;
}

} // namespace kelm
