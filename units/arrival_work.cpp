// The work a task starts once its unit is there (see arrival_work.h).
#include "units/arrival_work.h"

#include "core/diag/assertion.h"
#include "map/bases.h"
#include "map/cargo.h"
#include "map/creation_checks.h"
#include "map/experience.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "platform/clock.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/arrival_tasks.h"
#include "units/step_preparation.h"
#include "units/unit_sim_calls.h"

#include <algorithm>

namespace kelm {

namespace {

constexpr int32_t kArtefact = 4;
// Script events of the work started here.
constexpr int32_t ev_vehicle_construction_started = 6, ev_human_entered_building = 28,
                  ev_artefact_taken = 42, ev_research_started = 57;
// Hint texts of refusals.
constexpr int32_t hint_computer_limit = 411, hint_computer_limit_last = 412,
                  hint_remote_limit = 413, hint_remote_limit_last = 414, hint_cannot_pay = 455,
                  hint_building_full = 456;

int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
int32_t upgrade_percent(int32_t side, int32_t upgrade) {
    const int32_t v = side_upgrade_percent(side, upgrade);
    return v > 0 ? v : 100;
}
const tdefbuilding* def_of(int32_t druh) {
    const auto t = static_cast<size_t>(druh);
    return t >= 1 && t < defbuildings.buildings.size() ? &defbuildings.buildings[t] : nullptr;
}
bool is_store(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    return b && founds_base(get_kind(b->druh));
}
// A refusal for the local player: the hint on the interface.
void refuse(TQVUnit& u, int32_t text, int32_t ms) {
    sim::hint(u.strana, text, ms);
}
// The portrait flashes for a second when the base cannot pay (a display stamp only).
void flash(TQVUnit& u) {
    u.FlashState[1] = platform::GetTickCount() + 1000;
}

// --- Done at once by a building. ---

bool research(TQVBuilding& b, const tukol& t) {
    if (!is_lab_kind(get_kind(b.druh)) || b.FActivity == act_build) return false;
    const int32_t tech = t.param1;
    if (tech < 1 || tech > maxtechs || b.strana > 9) return false;
    const tdeftech& def = deftechs[static_cast<size_t>(tech)];
    const auto module_kind = [](int32_t druh) { return druh == 0 ? -1 : get_kind(druh); };
    const bool lab_fits =
        def.lab == bud_lbasic || def.lab == module_kind(b.druh1) || def.lab == module_kind(b.druh2);
    const auto researched = [&b](int32_t req) {
        return req == 0 || (req <= maxtechs && techs[static_cast<size_t>(req)][b.strana].res);
    };
    if (!lab_fits || !researched(def.req1) || !researched(def.req2)) return false;
    const int32_t progress = techs[static_cast<size_t>(tech)][b.strana].progress;
    b.novacinnost = true;
    start_activity(&b, act_research, progress > 0 ? progress : 1, doba_vyzkumu(tech));
    b.research = static_cast<uint8_t>(tech);
    resolve_power(b.base);
    sim::event(ev_research_started, {tech, b.cislo});
    return false;
}

// The side's room under its limit of remote (2) or computer (3) controlled vehicles.
bool vehicle_limit_allows_side(TQVUnit& b, int32_t control) {
    if (control != controler_radar && control != controler_computer) return true;
    if (Can_construct_next_vehicle(b.strana, control)) return true;
    const int32_t limit = Get_max_vehicles(b.strana, control);
    const bool remote = control == controler_radar;
    sim::limit_hint(b.strana,
                    limit < 0 ? (remote ? hint_remote_limit_last : hint_computer_limit_last)
                              : (remote ? hint_remote_limit : hint_computer_limit),
                    limit);
    return false;
}

bool construct(TQVBuilding& b, tukol& t) {
    const int32_t kind = get_kind(b.druh);
    const int32_t chassis = t.param1 & 0xFF, engine = (t.param1 >> 8) & 0xFF;
    const int32_t control = t.param2 & 0xFF, weapon = (t.param2 >> 8) & 0xFF;
    const auto part_time = [](const auto& table, int32_t i) {
        return i >= 1 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)].time
                                                               : 0;
    };
    const int32_t weapon_time = weapon_construction_time(weapon, upgrade_percent(b.strana, 24));
    if (chassis == 0) {
        // A weapon change for the vehicle waiting in cilobj.
        if (!odecti_cenu_zbrane(weapon, b.base)) return false;
        start_activity(&b, act_factory_construct, 1,
                       doba_konstrukce(kind, weapon_time, upgrade_percent(b.strana, 8)));
        b.cilcinnosti = t.cilobj;
        b.crchassis = 0;
        b.crweapon = weapon;
        sim::event(ev_vehicle_construction_started, {b.cislo, 0, weapon, 0, 0});
        remove_first_task(&b, true);
        return true;
    }
    if (!vehicle_limit_allows_side(b, control)) return false;
    if (!odecti_cenu_vozidla(chassis, engine, control, b.base, weapon)) {
        // The first refusal of the task tells the player; then the building waits for
        // material and tries again.
        if (b.trvaninapadu == 0) {
            refuse(b, hint_cannot_pay, t.patrol ? 20000 : 10000);
            b.trvaninapadu = 1;
        }
        start_activity(&b, act_wait_for_material, 0, 35);
        return true;
    }
    const int32_t parts =
        clamp32(int64_t{weapon_time} + part_time(defvehicles.chassis, chassis) +
                part_time(defvehicles.engines, engine) + part_time(defvehicles.controls, control));
    const int32_t phases = doba_konstrukce(kind, parts, upgrade_percent(b.strana, 8));
    start_activity(&b, act_factory_construct, 1, phases);
    b.trvaninapadu = 0;
    b.cilcinnosti = nullptr;
    b.crchassis = chassis;
    b.crengine = engine;
    b.crcontrol = control;
    b.crweapon = weapon;
    if (b.strana <= 9) {
        TMikroItem& side = MikroParams[b.strana];
        if (control == controler_radar) ++side.RemoteVehicles;
        if (control == controler_computer) ++side.Computers;
    }
    sim::event(ev_vehicle_construction_started, {b.cislo, chassis, weapon, control, engine});
    remove_first_task(&b, true);
    return true;
}

bool upgrade(TQVBuilding& b, const tukol& t) {
    const tdefbuilding* def = def_of(b.druh);
    if (!def || def->upgraded_to <= 0) return false;
    const bool lab = is_lab_kind(get_kind(b.druh));
    const int32_t lab_kind = lab ? t.param1 : 255;
    const int32_t new_kind =
        lab ? (lab_kind == 255 ? def->upgraded_to : lab_kind) : def->upgraded_to;
    const int32_t new_type = try_find_building(new_kind, b.narod);
    tcost none{};
    if (new_type == 0 || !odecti_cenu_budovy(new_type, b.base, none)) {
        refuse(b, hint_cannot_pay, 10000);
        flash(b);
        return false;
    }
    upgrade_building(b, lab_kind);
    const tdefbuilding* now = def_of(b.druh);
    start_activity(&b, act_build, 0, clamp32(int64_t{now ? now->time : 0} * 20));
    b.zavazeni = 4;
    return false;
}

// A breastwork rebuilt into the nation's bunker or turret: its occupants go out first, its
// dismantlement value pays part of the price.
void rebuild(TQVBuilding& b, int32_t new_kind) {
    if (b.nuvnitr > 0) {
        if (TQVUnit* first = b.uvnitr[1])
            sim::add_task_front(*first, ukolvylez, 0, 0, nullptr, first->odhrace);
        return;
    }
    const int32_t new_type = try_find_building(new_kind, b.narod);
    const tdefbuilding* def = def_of(new_type);
    if (!def) return;
    if (new_kind == bud_turret && !vehicle_limit_allows_side(b, controler_computer)) return;
    tmaterial m{};
    GetMaterialFromDismantlement(&b, m, RebuildRatio);
    tcost discount{0, m[1], m[2], m[3]};
    if (!odecti_cenu_budovy(new_type, b.base, discount)) {
        refuse(b, hint_cannot_pay, 3000);
        flash(b);
        return;
    }
    Rebuild_building(b, new_type);
    start_activity(&b, act_build, 1,
                   clamp32(int64_t{def->time} * 20 * 100 / upgrade_percent(b.strana, 6)));
    b.health = 1;
    b.maxhealth = 1;
    b.zavazeni = zavazipevny;
    resolve_power(b.base);
}

// --- Arrived. ---

constexpr int32_t hint_near_depot = 458, hint_no_base = 459, hint_no_base_extension = 470,
                  hint_behemoth_place = 442, hint_cannot_place = 443;
constexpr int32_t ev_building_founded = 39;

// The builder's level for the new building: half a person's engineering skill; for a vehicle
// half the side's upgrade 27 under computer control, else its driver's or remote controller's
// engineering skill.
int32_t builder_level(const TQVUnit& u) {
    if (const TQVHuman* h = as_human(&u)) return h->skills[2] / 2;
    const TQVVehicle* v = as_vehicle(&u);
    if (!v) return 0;
    if (v->controler == controler_computer) return upgrade_percent(v->strana, 27) / 2;
    const TQVHuman* d = as_human(v->driver);
    if (!d) d = v->Remote_driver;
    return d ? d->skills[2] : 0;
}

// The builder founds the building of the task on its hex: the base pays its price less the
// material lying there (and a builder's load), and the builder goes on helping to build it.
bool found_building(TQVUnit& u, tukol& t) {
    const int32_t type = t.param1;
    const tdefbuilding* def = def_of(type);
    if (!def) {
        remove_first_task(&u, false);
        return true;
    }
    const int32_t kind = def->kind;
    TQVHuman* h = as_human(&u);
    tbuildingcreate r;
    r.unitcr.x = t.cilxs;
    r.unitcr.y = t.cilys;
    r.unitcr.sm = static_cast<uint8_t>(t.param2 % 6);
    r.unitcr.side = u.strana;
    r.unitcr.nnat = u.narod;
    r.unitcr.nhp = 1;
    r.unitcr.nplaced = true;
    r.ntyp = type;
    r.nbase = -1;
    r.nlevel = static_cast<uint8_t>(std::clamp(builder_level(u), 0, 10));
    if (h) {
        r.nzednik = h;
        if (h->cislo_stavby > 0 && !unit_by_number(h->cislo_stavby))
            r.unitcr.ncislo = static_cast<int16_t>(h->cislo_stavby);
    }
    if (def->nation != u.narod) {
        start_activity(&u, act_wait_for_construction, 0, 20);
        u.cinparam = 0;
        return true;
    }
    if (!invalid_hex(r.unitcr.x, r.unitcr.y)) {
        TQVUnit* there = hexes[r.unitcr.y][r.unitcr.x].jedn;
        if (as_building(there) && there->strana == u.strana) {
            t.druh = ukolpomstav;
            t.cilobj = there;
            return true;
        }
    }
    const auto refuse_and_drop = [&u](int32_t text, int32_t ms) {
        refuse(u, text, ms);
        remove_first_task(&u, false);
        return true;
    };
    int32_t base = 0;
    if (founds_base(kind)) {
        if (depot_dist(u.strana, r.unitcr.x, r.unitcr.y) < max_distance)
            return refuse_and_drop(hint_near_depot, 3000);
    } else {
        base = get_base_bc(type, r.unitcr.sm, u.strana, r.unitcr.y, r.unitcr.x);
        if (base == 0)
            return refuse_and_drop(def->pristavek ? hint_no_base_extension : hint_no_base, 3000);
    }
    // The material lying on the place, and a builder's load, pay part of the price.
    const std::array<int32_t, 5> lying = GetMaterialFromBuildingCreate(r);
    tcost discount{0, lying[1], lying[2], lying[3]};
    if (h && h->conese >= 1 && h->conese <= 3)
        discount[static_cast<size_t>(h->conese)] += h->koliknese;
    const tcost full_discount = discount;
    if (!founds_base(kind) && !Test_odecteni_ceny_budovy(type, base, discount, false)) {
        flash(u);
        return refuse_and_drop(hint_cannot_pay, 2500);
    }
    if ((kind == bud_turret || kind == bud_behemoth) &&
        !vehicle_limit_allows_side(u, controler_computer)) {
        remove_first_task(&u, false);
        return true;
    }
    int32_t error_code = 0;
    if (!can_create_building(r, false, error_code, false)) {
        if (r.LzeUhnout && u.trvaninapadu < 35) {
            Vyklidit_Prostor_Pro_Budovu(&u, r);
            ++u.trvaninapadu;
            start_activity(&u, act_wait, 0, 10);
            return true;
        }
        u.trvaninapadu = 0;
        const int32_t text = error_code > 0         ? error_code
                             : kind == bud_behemoth ? hint_behemoth_place
                                                    : hint_cannot_place;
        return refuse_and_drop(text, 3000);
    }
    tcost paid = full_discount;
    if (!founds_base(kind)) odecti_cenu_budovy(type, base, paid);
    remove_unit_correctly(&u, false);
    TQVBuilding* b = create_building(r);
    place_unit_correctly(&u, false);
    if (!b) {
        remove_first_task(&u, false);
        return true;
    }
    if (UnitSimHooks.slapni_na_travu) UnitSimHooks.slapni_na_travu(*b);
    if (founds_base(kind) && b->base >= 1) {
        tmaterial m{0, full_discount[1], full_discount[2], full_discount[3], 0};
        AddMaterialToBase(b->base, m);
    }
    // A load the discount did not use up is lost in the building.
    if (h && h->conese >= 1 && h->conese <= 3 && paid[static_cast<size_t>(h->conese)] > 0) {
        h->conese = 0;
        h->koliknese = 0;
    }
    start_activity(b, act_build, 1,
                   clamp32(int64_t{def->time} * 20 * 100 / upgrade_percent(u.strana, 6)));
    b->health = 1;
    b->maxhealth = 1;
    b->zavazeni = zavazipevny;
    b->zednik = nullptr;
    b->cinparam = 0;
    u.trvaninapadu = 0;
    t.druh = ukolpomstav;
    t.cilobj = b;
    resolve_power(b->base);
    sim::event(ev_building_founded, {b->cislo, u.cislo});
    return true;
}

// --- Near the target. ---

// Takes from a crate next to the unit: 10 (one ten of the content) for a person, as much as the
// cargo holds for a vehicle, the whole content of an artefact.
bool take_from_crate(TQVUnit& u, tukol& t) {
    TQVUnit* crate = Je_vedle_bedna(&u, t.param1);
    if (!crate) return false;
    const bool artefact = crate->CrateType == kArtefact;
    const int32_t offer = artefact ? clamp32(int64_t{crate->stav1} * 10) : 10;
    if (!Unit_can_carry_next(&u, offer) || (artefact && !Unit_can_carry_artefact(&u))) return false;
    TQVHuman* h = as_human(&u);
    TQVVehicle* v = as_vehicle(&u);
    if (h) {
        h->conese = crate->CrateType;
        h->koliknese = offer;
        crate->stav1 = artefact ? 0 : crate->stav1 - 1;
    } else if (v) {
        const int32_t amount = std::min(getVehicleMaxCargo(*v), offer);
        v->Kolik_ceho_veze[std::min<size_t>(crate->CrateType, 4)] += amount;
        if (UnitSimHooks.Update_cargo) UnitSimHooks.Update_cargo(*v);
        crate->stav1 -= amount / 10;
    } else {
        return false;
    }
    if (artefact) sim::event(ev_artefact_taken, {u.cislo, offer / 10});
    if (crate->dluh == 0) {
        if (h) give_collecting_experience(h, 1000);
        if (v) give_collecting_experience_truck(v, 1000);
    } else if (crate->dluh > 0) {
        --crate->dluh;
    }
    if (crate->FActivity == u.cislo) crate->FActivity = 0;
    start_activity(&u, act_wait, 0, 10);
    info_zmeneno = true;
    const bool gone = crate->stav1 <= 0;
    if (gone) sim::destroy(*crate);
    const bool full = !Unit_can_carry_next(&u, 10);
    if (!u.odhrace || ((t.druh == ukolvezmi || t.druh == ukolvezmineco) && (gone || full)))
        remove_first_task(&u, false);
    return true;
}

bool carry(TQVUnit& u, tukol& t) {
    if (unit_can_carry(&u) && take_from_crate(u, t)) return true;
    if ((t.druh == ukolvezmi || t.druh == ukolvezmineco) && !Je_vedle_bedna(&u, t.param1)) {
        t.patrol = false;
        remove_first_task(&u, false);
        return true;
    }
    TQVBuilding* b = as_building(t.cilobj);
    if (!b || !je_ve_vchodu(&u, b)) return false;
    if (b->FActivity == act_build) {
        t.druh = ukolpomstav;
        return true;
    }
    if (b->health <= 250) {
        t.druh = ukoloprstav;
        return true;
    }
    if (b->strana == u.strana && is_store(b) && b->base >= 1) {
        // A carrier serving a transport building goes back to it for the next load.
        TQVUnit* serves = u.transport;
        if (as_human(&u))
            odevzdej_bednicku(&u, b);
        else if (TQVVehicle* v = as_vehicle(&u))
            Vyloz_nakladak(v, b);
        start_activity(&u, act_wait, 0, 20);
        remove_first_task(&u, false);
        if (as_building(serves) && serves != b)
            sim::add_task_front(u, ukoltransport, serves->xs, serves->ys, serves, u.odhrace);
        return true;
    }
    return false;
}

// Loads material of the kind from the base: as much as the carrier has room for, never more than
// the base holds above MatDiff, and only when that is above 9.
bool load_from_base(TQVUnit& u, int32_t base, int32_t material) {
    const int32_t available =
        UnitSimHooks.base_material ? UnitSimHooks.base_material(base, material) - MatDiff : 0;
    if (available <= 9) return false;
    TQVHuman* h = as_human(&u);
    TQVVehicle* v = as_vehicle(&u);
    int32_t amount = 0;
    if (h) {
        if (h->conese != 0 && h->conese != material) return false;
        amount = std::min(10 - h->koliknese, available);
        if (amount <= 0) return false;
        h->conese = material;
        h->koliknese += amount;
    } else if (v) {
        amount = std::min(getVehicleMaxCargo(*v) - v->Kolik_ceho_veze[0], available);
        if (amount <= 0) return false;
        v->Kolik_ceho_veze[static_cast<size_t>(material)] += amount;
        if (UnitSimHooks.Update_cargo) UnitSimHooks.Update_cargo(*v);
    }
    if (UnitSimHooks.add_material_to_base)
        UnitSimHooks.add_material_to_base(base, material, -amount);
    return true;
}

bool carries(const TQVUnit& u, int32_t material) {
    if (const TQVHuman* h = as_human(&u))
        return h->koliknese > 0 && (material == mat_multi || h->conese == material);
    if (const TQVVehicle* v = as_vehicle(&u)) {
        if (material == mat_multi) return v->Kolik_ceho_veze[0] > 0;
        return material >= 1 && material <= 4 &&
               v->Kolik_ceho_veze[static_cast<size_t>(material)] > 0;
    }
    return false;
}

// A carrier at the entrance of a building that sends material: it unloads what it carries, loads
// the building's material and takes it to the building's target.
bool transport(TQVUnit& u, tukol& t) {
    if (!as_human(&u) && !as_vehicle(&u))
        AssertionFailure("Transport fatal error.", __FILE__, __LINE__);
    TQVBuilding* b = as_building(t.cilobj);
    if (!b || !je_ve_vchodu(&u, b)) return false;
    if (b->base < 1 || !unit_can_carry(&u)) {
        remove_first_task(&u, false);
        return true;
    }
    if (TQVHuman* h = as_human(&u); h && h->koliknese > 0 && h->conese != kArtefact)
        odevzdej_bednicku(h, b);
    else if (TQVVehicle* v = as_vehicle(&u); v && v->Kolik_ceho_veze[0] > 0)
        Vyloz_nakladak(v, b);
    const int32_t material = t.param1 != 0 ? t.param1 : b->transport_mat;
    if (material == mat_multi) {
        for (int32_t m = 1; m <= 3; ++m)
            load_from_base(u, b->base, m);
    } else if (material >= 1 && material <= 3) {
        load_from_base(u, b->base, material);
    }
    const bool loaded = carries(u, mat_multi);
    if (loaded) u.transport = b;
    remove_first_task(&u, false);
    TQVUnit* target = b->transport;
    if (loaded && !u.ukol && target && carries(u, b->transport_mat))
        sim::add_task_front(u, ukolvyloz, target->xs, target->ys, target, u.odhrace);
    return true;
}

constexpr int32_t hint_no_teleport_place = 445, hint_no_teleport_exit = 449;
constexpr int32_t ev_teleported = 15;

// A human at a teleport's entrance, or a vehicle two hexes in front of it, goes to its exit; the
// teleport then recharges.
bool teleport(TQVUnit& u, tukol& t) {
    TQVBuilding* tp = as_building(t.cilobj);
    if (!tp || get_kind(tp->druh) != bud_teleport || tp->FActivity == act_teleport_recharge ||
        tp->health <= 250) {
        remove_first_task(&u, false);
        return true;
    }
    const int32_t d = tp->smer % 6;
    const bool there = as_human(&u)
                           ? je_ve_vchodu(&u, tp)
                           : as_vehicle(&u) && u.xs == tp->xs + 2 * dxh[static_cast<size_t>(d)] &&
                                 u.ys == tp->ys + 2 * dyh[static_cast<size_t>(d)];
    if (!there) return false;
    const tpoint exit = tp->TeleportExit;
    if (exit.x == 0 && exit.y == 0) {
        refuse(u, hint_no_teleport_exit, 3000);
        remove_first_task(&u, false);
        return true;
    }
    if (!UnitSimHooks.Teleport_unit || !UnitSimHooks.Teleport_unit(u, exit.x, exit.y, 5)) {
        refuse(u, hint_no_teleport_place, 3000);
        remove_first_task(&u, false);
        return true;
    }
    // A vehicle this human pushed follows through the teleport of its own accord, once the
    // teleport has had its time.
    if (TQVVehicle* pushed = as_vehicle(u.cilcinnosti);
        pushed && as_human(&u) && u.FActivity == act_push_vehicle) {
        sim::add_task_front(*pushed, ukolTeleport, tp->xs, tp->ys, tp, pushed->odhrace);
        start_activity(pushed, act_wait, 1, TeleportDelay);
    }
    u.SetActivity(act_teleport_unit);
    if (UnitSoundHooks.Zapni_jednotce_spec_zvuk)
        UnitSoundHooks.Zapni_jednotce_spec_zvuk(u, TUnitSpecZvuk::Teleportation);
    // The requests it made to units in its way at the old place, and the one it served there,
    // are over.
    zrus_podane_i_plnene_zadosti(&u);
    start_activity(tp, act_teleport_recharge, 0,
                   clamp32(int64_t{side_upgrade_percent(tp->strana, 41)} * 35 + u.nfazi));
    sim::event(ev_teleported, {tp->cislo, u.cislo});
    remove_first_task(&u, false);
    return true;
}

// A human at a building's entrance goes in (or starts to capture an enemy's building).
bool enter(TQVHuman& h, tukol& t) {
    TQVBuilding* b = as_building(t.cilobj);
    if (!b || !je_ve_vchodu(&h, b)) return false;
    const tdefbuilding* def = def_of(b->druh);
    const int32_t kind = get_kind(b->druh);
    if (b->strana == h.strana || kind == bud_eon) {
        if (h.conese >= 1 && h.conese < kArtefact && h.koliknese > 0 && is_store(b))
            odevzdej_bednicku(&h, b);
        const int32_t room = def ? std::min<int32_t>(def->humans, maxuvnitr) : 0;
        if (b->nuvnitr >= room) {
            refuse(h, hint_building_full, 2000);
        } else if (b->health > 249 && b->FActivity != act_build) {
            if (h.conese == kArtefact) UnloadCargo(&h);
            if (kind == bud_eon) {
                // The eon takes the human off the map while it works on it.
                remove_first_task(&h, false);
                start_activity(&h, act_eon, 1, 50);
                h.cilcinnosti = b;
                if (UnitSoundHooks.Zapni_jednotce_spec_zvuk)
                    UnitSoundHooks.Zapni_jednotce_spec_zvuk(h, TUnitSpecZvuk::EonWork);
                if (rozhledni_se_hook) rozhledni_se_hook(h, false);
                h.placed = false;
                h.selected = 0;
                selekce_zmeneny = true;
                return true;
            }
            // Off the map and out of sight: inside, the building sees for its occupants.
            if (rozhledni_se_hook) rozhledni_se_hook(h, false);
            remove_first_task(&h, false);
            // The way ends at the door: a move left of it would start a step from inside and
            // write the occupant onto the map beside the building.
            h.plan = 0;
            remove_unit(b, true);
            h.xs = b->xs;
            h.ys = b->ys;
            h.jeuvnitr = b;
            b->uvnitr[++b->nuvnitr] = &h;
            if (b->odhrace) {
                h.domovx = -1;
                h.domovy = b->cislo;
            }
            reassign_tasks(&h, b, set_no_reassign_tasks());
            h.smer = static_cast<uint8_t>((b->smer + 3) % 6);
            h.SetActivity(act_none);
            sim::update_parameters(h);
            sim::update_parameters(*b);
            place_unit(b, true);
            // A double laser manned anew may link with its neighbours.
            if (UnitSimHooks.Unit_is_DoubleLaser && UnitSimHooks.Unit_is_DoubleLaser(*b) &&
                UnitSimHooks.Process_DoubleLaser)
                UnitSimHooks.Process_DoubleLaser(*b);
            selekce_zmeneny = true;
            sim::event(ev_human_entered_building, {b->cislo, h.cislo});
            return true;
        }
    } else if (b->nuvnitr == 0 && !b->zednik && (b->base == 0 || is_store(b)) &&
               get_class(h) == cl_engineer) {
        zacni_obsazovat(&h, b);
    }
    if (h.FActivity != act_capture) remove_first_task(&h, false);
    return true;
}

// Helping to build, repairing, healing and hacking start next to their target; a target that no
// longer needs the work drops the task.
bool start_near_work(TQVUnit& u, tukol& t) {
    TQVUnit* target = t.cilobj;
    if (!target || !je_vedle(&u, target)) return false;
    switch (t.druh) {
    case ukolpomstav:
        if (target->FActivity == act_build && unit_can_help_build(&u, target))
            zacni_pomahat_stavet(&u, target);
        else
            remove_first_task(&u, false);
        return true;
    case ukoloprstav:
        if (unit_can_repair_building(&u, target) && target->health < target->maxhealth)
            zacni_opravovat_stavbu(&u, target);
        else
            remove_first_task(&u, false);
        return true;
    case ukolrepair:
        if (unit_can_repair(&u) && as_vehicle(target) && target->health < 1000)
            zacni_opravovat(&u, target);
        else
            remove_first_task(&u, false);
        return true;
    case ukolheal:
        if (unit_can_heal(&u) && as_human(target) && target->health > 0 && target->health < 1000)
            zacni_lecit(&u, target);
        else
            remove_first_task(&u, false);
        return true;
    case ukolHack:
        // The hacker turns to the vehicle and starts working on it, its effort from nothing.
        if (as_vehicle(target) && unitCanBeHackedBy(target, &u)) {
            u.smer = urci_smer(u.xs, u.ys, target->xs, target->ys) % 6;
            u.cilcinnosti = target;
            u.zavazeni = zavazipevny;
            u.trvaninapadu = 0;
            start_activity(&u, act_hack, 0, 10);
        } else {
            remove_first_task(&u, false);
        }
        return true;
    default:
        return false;
    }
}

bool kneels_still(const TQVVehicle& v) {
    return v.FActivity == act_animate && v.typanim == anim_mastodont_kneeling;
}

void let_crew_out(TQVVehicle& v) {
    if (UnitSimHooks.Vystup_z_vozidla) UnitSimHooks.Vystup_z_vozidla(v);
}

// Getting out of a vehicle: a vehicle that may be left lets its crew out, a mastodont kneeling
// down for it first (its kneeling then lets the rider off); a human has its vehicle emptied the
// same way, unless the vehicle has work of its own that the human, awake and fit, drives on
// with. True while the task waits for a mastodont to kneel.
bool get_out(TQVUnit& unit) {
    TQVVehicle* v = as_vehicle(&unit);
    TQVHuman* h = as_human(&unit);
    if (h) v = as_vehicle(h->jeuvnitr);
    if (!v || !unit_can_be_leaved(v)) return false;
    if (Unit_is_mastodont(v) && !kneels_still(*v) && sim::ready(unit)) {
        Mastodont_go_down(*v);
        return true;
    }
    const bool drives_on = h && v->ukol && h->Slept < 1 && (h->health > 249 || sim::stimulated(*h));
    if (!drives_on) let_crew_out(*v);
    if (unit.ukol && unit.ukol->druh == ukolvystup) remove_first_task(&unit, false);
    return true;
}

} // namespace

int32_t doba_konstrukce(int32_t building_kind, int32_t parts_time, int32_t upgrade8) {
    int32_t factor = 0;
    if (building_kind == bud_workshop)
        factor = 30;
    else if (building_kind == bud_factory)
        factor = 20;
    else
        AssertionFailure("Unknown doba_konstrukce", __FILE__, __LINE__);
    const int64_t phases = int64_t{parts_time} * factor * 100 / std::max(1, upgrade8) + 1;
    return clamp32(phases);
}

int32_t weapon_construction_time(int32_t weapon, int32_t upgrade24) {
    if (weapon < 1 || weapon > maxweapons) return 0;
    const int32_t time = defvehicles.weapons[static_cast<size_t>(weapon)].time;
    return weapon == 8 || weapon == 48 ? clamp32(int64_t{time} * upgrade24 / 100) : time;
}

int32_t doba_vyzkumu(int32_t tech) {
    if (tech < 1 || tech > maxtechs) return 0;
    return deftechs[static_cast<size_t>(tech)].time * 50;
}

bool factory_can_pay(TQVBuilding& factory, int32_t chassis, int32_t engine, int32_t control,
                     int32_t weapon) {
    return test_odecti_cenu_vozidla(chassis, engine, control, factory.base, weapon);
}

bool work_task_at_once(TQVUnit& unit, tukol& task) {
    if (task.druh == ukolvystup) return get_out(unit);
    TQVBuilding* b = as_building(&unit);
    if (!b) return false;
    switch (task.druh) {
    case ukolzkoumej:
        return research(*b, task);
    case ukolkonstruuj: {
        const int32_t kind = get_kind(b->druh);
        if (kind != bud_workshop && kind != bud_factory) return false;
        return construct(*b, task);
    }
    case ukolupgrade:
        return upgrade(*b, task);
    case ukolRebuildToBunker:
    case ukolRebuildToTurret:
        rebuild(*b, task.druh == ukolRebuildToBunker ? bud_bunker : bud_turret);
        return false;
    default:
        return false;
    }
}

bool work_task_arrived(TQVUnit& unit, tukol& task) {
    if (task.druh != ukolstav && task.druh != ukolBuildBehemoth)
        return arrival_task_work(unit, task);
    return found_building(unit, task);
}

bool work_task_near(TQVUnit& unit, tukol& task) {
    switch (task.druh) {
    case ukolvlez:
        if (TQVHuman* h = as_human(&unit)) return enter(*h, task);
        return false;
    case ukolvezmi:
    case ukolvezmineco:
    case ukolvyloznekam:
    case ukolsbirej:
    case ukolvyloz:
        return carry(unit, task);
    case ukoltransport:
        return transport(unit, task);
    case ukolTeleport:
        return teleport(unit, task);
    case ukolpomstav:
    case ukoloprstav:
    case ukolrepair:
    case ukolheal:
    case ukolHack:
        return start_near_work(unit, task);
    default:
        return false;
    }
}

} // namespace kelm
