// The unit tick and the weapons pass, the order intake, fuel and the change of class.
#include "units/unit_tick.h"

#include "core/startup/global_init.h"
#include "core/text/text_ids.h"
#include "map/experience.h"
#include "map/face_portrait.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "platform/clock.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/task_fulfilment.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_state.h"
#include "units/work_results.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelm {

namespace {

constexpr int32_t kCreditStep = 20000;

// The passes over the unit table read a few fields of each of thousands of records that lie
// apart in memory. Asking for the records a few units ahead, and for the hex of a unit whose
// record came in meanwhile, lets those reads overlap the work on the unit at hand; a request
// reads nothing the simulation sees.
constexpr int32_t kRecordsAhead = 6, kHexesAhead = 3;
// The light passes do little per unit, so they ask further ahead.
constexpr int32_t kFieldsAhead = 16;

// A human's own fields that the tick reads of most humans (where it is, how long it sleeps, its
// class) share one line; it is found at its distance from the record's start in one human.
uintptr_t human_tick_line() {
    static const TQVHuman probe;
    const uintptr_t at = reinterpret_cast<uintptr_t>(&probe.jeuvnitr) -
                         reinterpret_cast<uintptr_t>(static_cast<const TQVUnit*>(&probe));
    return at / 64 * 64;
}

// A unit's step reads of most units only the base record's first three lines and the line its
// kind's own fields start on; asking for the whole record (eighteen lines of a human) kept the
// reads of the units ahead waiting behind lines few steps read.
void prefetch_record(const TQVUnit* u) {
    static const uintptr_t own = human_tick_line();
    const auto* bytes = reinterpret_cast<const char*>(u);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
    __builtin_prefetch(bytes + own);
}

// The hex of a unit whose record came in meanwhile, and its first task. A unit whose step
// passes its half on this tick leaves its hex for the next one: that takes it off both hexes,
// treads the grass of the next one and puts it back there, reading lines of the map no unit near
// there touched for ticks; they are asked for too.
void prefetch_hex_of(const TQVUnit* u) {
    if (!u) return;
    if (map && !invalid_hex(u->xs, u->ys)) __builtin_prefetch(&hexes[u->ys][u->xs].prek);
    if (const tukol* t = u->ukol.get()) __builtin_prefetch(t);
    if (map && u->nadvou && u->nfazi > 0 && u->faze >= (u->nfazi + 1) / 2) {
        prefetch_placing(*u, u->xs, u->ys, u->smer);
        prefetch_placing(*u, u->dalsix, u->dalsiy, u->dalsismer);
        prefetch_trampling(*u, u->dalsix, u->dalsiy);
        prefetch_sight_walks(u->xs, u->ys);
        prefetch_sight_walks(u->dalsix, u->dalsiy);
    }
}

// The side summary and the weapons pass read a few fields of each unit, which lie on few of its
// record's lines: those lines are asked for a few units ahead (asking for memory reads none).
void prefetch_summary_fields(const TQVUnit* u) {
    if (!u) return;
    static const uintptr_t own = human_tick_line();
    __builtin_prefetch(&u->FTyp);
    __builtin_prefetch(reinterpret_cast<const char*>(u) + own);
}

void prefetch_weapons_fields(const TQVUnit* u) {
    if (!u) return;
    __builtin_prefetch(&u->placed);
    __builtin_prefetch(&u->Sleep);
    __builtin_prefetch(&u->AttackTarget);
}
constexpr int32_t kOilUnit = 3334;

// The side summary every unit contributes to.
void count_into_mikro(TQVUnit* u, bool& hint_tried) {
    TMikroItem& m = MikroParams[u->strana % 10];
    const bool selected_state = u->selected == 1;
    if (TQVHuman* h = as_human(u)) {
        auto special = [](int32_t c) { return c == 5 || c == 8 || c == 9; };
        if (special(h->povolani)) ++m.SpecProfessions;
        if (h->FActivity == act_change_class && special(h->cimbude)) ++m.SpecProfessions;
        m.Nations[h->narod % 4] = true;
        if (selected_state && !h->jeuvnitr) (h->freemode ? m.SelectedFree : m.SelectedHold) = true;
    } else if (TQVVehicle* v = as_vehicle(u)) {
        if (v->controler == 2) ++m.RemoteVehicles;
        if (v->controler == 3) ++m.Computers;
        if (selected_state) (v->freemode ? m.SelectedFree : m.SelectedHold) = true;
    } else if (TQVBuilding* b = as_building(u)) {
        const int32_t kind = get_kind(b->druh);
        if (sim::ready(*b)) {
            if (kind >= 6 && kind <= 8)
                for (int32_t ext : {get_kind(b->druh1), get_kind(b->druh2)}) {
                    if (ext == 11) m.SibLab = true;
                    if (ext == 12) m.CompLab = true;
                    if (ext == 13) m.BioLab = true;
                    if (ext == 15) m.OptoLab = true;
                }
            if (kind == 2 || kind == 3) {
                m.Factory = true;
                if ((b->FActivity == act_factory_construct || b->FActivity == act_factory_inside) &&
                    b->faze != b->nfazi) {
                    if (b->crcontrol == 2) ++m.RemoteVehicles;
                    if (b->crcontrol == 3) ++m.Computers;
                }
            }
        }
        if (kind == 33) ++m.Computers;
        if (!hint_tried && b->strana == ktery_hrac && (kind == 32 || kind == 33) && b->zbran == 0 &&
            b->FActivity != act_build && b->FActivity != act_suspend) {
            hint_tried = true;
            if (UnitSimHooks.Common_Hint) UnitSimHooks.Common_Hint(15);
        }
    }
    if (UnitSimHooks.Unit_is_DoubleLaser && UnitSimHooks.Unit_is_DoubleLaser(*u)) {
        if (m.DoubleLasersCount < MaxDoubleLasers) m.DoubleLasers[++m.DoubleLasersCount] = u;
        GlobalParams.DoubleLaserExist = true;
    }
}

bool local_crate_effect_by_tech(int32_t tech, bool TMikroItem::*lab) {
    const int32_t side = ktery_hrac;
    if (side < 0 || side > 9) return false;
    return techs[tech][side].res && MikroParams[side].*lab;
}

// Crates whose materialisation tick lies ahead within the prediction time appear on the map at
// that tick. A crate that has appeared forgets its tick, so taking it off later never makes it
// appear again.
void materialise_crates() {
    bool& effect = MikroParams[ktery_hrac % 10].CrateEffect;
    for (tjednabedna* c = seznam_beden; c;) {
        tjednabedna* next = c->next;
        TQVUnit* crate = c->obj;
        const int32_t when = crate ? crate->stav2 : -1;
        if (crate && when >= 0 && when >= tick && when <= tick + Prediction_Duration) {
            if (tick + Materialization_Delay >= when) {
                if (local_crate_effect_by_tech(7, &TMikroItem::OptoLab))
                    effect = true;
                else
                    effect = crate->kdokolikvidi[side_fog[ktery_hrac % 10] % 10] != 0 ||
                             druh_fogu != 0 || ktery_hrac == 9;
                bool destroyed = false;
                if (!crate->placed && !Place_crate(crate, Materialization_Dispersal)) {
                    sim::destroy(*crate);
                    destroyed = true;
                }
                if (!destroyed && crate->placed) {
                    if (UnitSimHooks.slapni_na_travu) UnitSimHooks.slapni_na_travu(*crate);
                    if (tick + Materialization_Delay == when && UnitSimHooks.vybuch_materializace)
                        UnitSimHooks.vybuch_materializace(*crate, effect);
                }
            }
            if (local_crate_effect_by_tech(9, &TMikroItem::CompLab)) {
                effect = true;
                if (tick + Prediction_Duration == when + 5 && UnitSoundHooks.Zapni_spec_zvuk)
                    UnitSoundHooks.Zapni_spec_zvuk(TSpecSound::ss_Prediction);
            }
        }
        c = next;
    }
    for (tjednabedna* c = seznam_beden; c; c = c->next) {
        TQVUnit* crate = c->obj;
        if (!crate || crate->stav2 != tick) continue;
        if (effect && UnitSimHooks.crate_discovered) UnitSimHooks.crate_discovered(*crate);
        if (crate->placed) crate->stav2 = -1;
    }
}

void materialise_humans() {
    for (int32_t i = 1; i <= njednotek; ++i) {
        prefetch_unit_line(i + kUnitLinesAhead);
        TQVUnit* u = jednotky[i];
        if (!as_human(u) || u->placed) continue;
        const int32_t when = u->stav2;
        if (when < tick || when > tick + Prediction_Duration) continue;
        if (when == tick) {
            if (Place_crate(u, Materialization_Dispersal)) {
                if (UnitSimHooks.slapni_na_travu) UnitSimHooks.slapni_na_travu(*u);
                SetSortNumber(*u);
                // Materialised once: a later removal from the map must not bring it back.
                u->stav2 = -1;
            }
        }
        if (local_crate_effect_by_tech(9, &TMikroItem::CompLab))
            MikroParams[ktery_hrac % 10].CrateEffect = true;
        // The effect comes ahead of the human, on the hex it is to appear on.
        if (when == tick + Materialization_Delay && UnitSimHooks.vybuch_materializace)
            UnitSimHooks.vybuch_materializace(*u, true);
    }
}

bool vehicle_inside(const TQVHuman* h) {
    return as_vehicle(h->jeuvnitr) != nullptr;
}

void idle_time(TQVUnit* u) {
    const bool busy = u->ukol && u->ukol->druh != ukolcekejvbudove;
    bool reset = busy;
    const TQVHuman* h = as_human(u);
    if (!reset && h && u->IdleTime > 10) {
        if (vehicle_inside(h) || h->RemoteCount > 0) reset = true;
        if (const TQVBuilding* b = as_building(h->jeuvnitr)) {
            const int32_t k = get_kind(b->druh);
            if (k == 4 || k == 5 || k == 31 || k == 32) reset = true;
        }
    }
    if (const TQVBuilding* b = as_building(u); !reset && b && u->IdleTime > 10) {
        const int32_t k = get_kind(b->druh);
        if (k != 2 && k != 3 && k != 6 && k != 7 && k != 8) reset = true;
    }
    if (reset) {
        u->IdleTime = 0;
        return;
    }
    ++u->IdleTime;
    if (!h || u->IdleTime < MaxUnitIdleTime) return;
    const bool forced = int64_t{u->IdleTime} == int64_t{MaxUnitIdleTime} + 100LL * u->cislo;
    sim::exclamation(at_others, *u, ex_idle, 0, forced);
    if (forced && UnitSimHooks.DialogLog) {
        std::u16string text = UnitSimHooks.LangGetString ? UnitSimHooks.LangGetString(380) : u"";
        const std::string& name = h->jmeno;
        text += u": ";
        text.append(name.begin(), name.end());
        UnitSimHooks.DialogLog(*u, text, lt_Idle, dialog_log::la_SelectUnit);
    }
}

void oil_from_cargo(TQVUnit* u) {
    TQVVehicle* v = as_vehicle(u);
    if (!v) return;
    if (v->motor != 1 || !IsWeaponCargo(v->zbran)) return;
    if (v->fuel * 5 >= v->maxfuel || v->Kolik_ceho_veze[2] <= 0) return;
    v->out_of_fuel = false;
    v->fuel += kOilUnit;
    --v->Kolik_ceho_veze[0];
    --v->Kolik_ceho_veze[2];
    sim::update_parameters(*v);
}

void smoke_of_damage(TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    if (!v || v->typ_vozidla == typvozidla_zvire) return;
    if (!UnitSimHooks.smoke) return;
    const int32_t q = u->maxhealth / (u->health + 1);
    int32_t kind = -1;
    if (q < 2)
        kind = 0;
    else if (q == 2)
        kind = 4;
    else if (q == 3)
        kind = 2;
    else if (q == 4)
        kind = 1;
    UnitSimHooks.smoke(*u, kind);
}

void remote_control(TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    if (!v || v->controler != 2) return;
    if (Remote_wehicle_can_be_active(u) || u->FActivity != act_none) {
        if (u->stav3 != -1) {
            remove_unit_correctly(u, false);
            sim::update_parameters(*u);
            place_unit_correctly(u, false);
            u->stav3 = -1;
            // Its mark of lost power goes.
            view_blackouts();
        }
        return;
    }
    if (u->stav3 == -1) {
        remove_unit_correctly(u, false);
        place_unit_correctly(u, false);
        u->stav3 = 1;
    }
    ++u->stav3;
    if (u->stav3 > 140 && !(u->ukol && is_task_no_active(u->ukol->druh))) destroy_unit_tasks(u);
}

void choose_new_activity(TQVUnit* u) {
    if (u->FActivity != act_none) return;
    if (sim::ready_plus(*u)) {
        pln_ukol(u);
        return;
    }
    if (u->ukol && is_task_no_active(u->ukol->druh)) {
        pln_ukol(u);
        return;
    }
    if (const TQVHuman* h = as_human(u); h && u->ukol && vehicle_inside(h)) {
        TQVUnit* vehicle = h->jeuvnitr;
        if (vehicle->ukol)
            destroy_unit_tasks(u);
        else if (UnitSimHooks.Prenes_ukoly)
            UnitSimHooks.Prenes_ukoly(*u, *vehicle);
    }
}

void copy_hex_to_crew(TQVUnit* u) {
    TQVVehicle* v = as_vehicle(u);
    if (!v) return;
    if ((v->controler == 1 || v->controler == 4) && v->driver) {
        v->driver->xs = v->xs;
        v->driver->ys = v->ys;
    }
    for (int32_t i = 1; i <= v->nuvnitr && i <= maxuvnitr; ++i)
        if (v->uvnitr[i]) {
            v->uvnitr[i]->xs = v->xs;
            v->uvnitr[i]->ys = v->ys;
        }
}

void end_unit_tick(TQVUnit* u) {
    NoDestroyUnit = 0;
    if (WillBeDestroyed != 0 && WillBeDestroyed == u->cislo) {
        WillBeDestroyed = 0;
        sim::destroy(*u);
    }
    WillBeDestroyed = 0;
}

void weapons_pass() {
    for (int32_t i = 1; i <= njednotek; ++i) {
        if (i + kFieldsAhead <= njednotek) prefetch_weapons_fields(jednotky[i + kFieldsAhead]);
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->Sleep) continue;
        if (u->AttackTarget && !u->AttackTarget->placed) u->AttackTarget = nullptr;
        if (UnitSimHooks.weapons_pass)
            UnitSimHooks.weapons_pass(*u, stop_action);
        else if (u->AttackTarget) // a store only where it changes: the line stays clean
            u->AttackTarget = nullptr;
        if (u != jednotky[i]) continue; // the weapons destroyed it
        if (TQVVehicle* v = as_vehicle(u); v && !stop_action) zpracuj_fuel(*v);
    }
}

} // namespace

void zpracuj_nove_prikazy() {
    std::string message;
    if (Multiplayer) {
        if (!UnitSimHooks.MultiGetMsg) return;
        while (UnitSimHooks.MultiGetMsg(message))
            if (!message.empty() && UnitSimHooks.zpracuj_novy_prikaz)
                UnitSimHooks.zpracuj_novy_prikaz(message);
        return;
    }
    if (!UnitSimHooks.msg_get) return;
    while (UnitSimHooks.msg_get(message))
        if (UnitSimHooks.zpracuj_novy_prikaz) UnitSimHooks.zpracuj_novy_prikaz(message);
}

void settle_new_activities() {
    for (int32_t n = 1; n <= njednotek; ++n) {
        prefetch_unit_line(n + kUnitLinesAhead);
        TQVUnit* u = jednotky[static_cast<size_t>(n)];
        if (!u || !u->placed || !u->novacinnost) continue;
        if (TQVHuman* h = as_human(u)) {
            if (h->jeuvnitr) {
                h->xs = h->jeuvnitr->xs;
                h->ys = h->jeuvnitr->ys;
            }
        } else if (TQVVehicle* v = as_vehicle(u)) {
            if (v->driver) {
                v->driver->xs = v->xs;
                v->driver->ys = v->ys;
            }
        } else {
            continue;
        }
        u->novacinnost = false;
        u->draw_newcin_seen = false;
        u->old_c = static_cast<uint8_t>(u->FActivity);
    }
}

void zpracuj_cinnosti() {
    if (kreditu_k_dispozici > kCreditStep) kreditu_k_dispozici = kCreditStep;
    kreditu_k_dispozici += kCreditStep;
    if (tick % 350 == 0 && UnitSimHooks.LogDebriefing) UnitSimHooks.LogDebriefing();

    MikroParams.fill(TMikroItem{});
    GlobalParams.DoubleLaserExist = false;
    bool hint_tried = false;
    for (int32_t i = 1; i <= njednotek; ++i) {
        if (i + kFieldsAhead <= njednotek) prefetch_summary_fields(jednotky[i + kFieldsAhead]);
        if (TQVUnit* u = jednotky[i]; u && u->placed) count_into_mikro(u, hint_tried);
    }

    materialise_crates();
    materialise_humans();
    if (UnitSimHooks.kelmite_explosion_in_flight && UnitSimHooks.kelmite_explosion_in_flight())
        MikroParams[ktery_hrac % 10].KelmiteExplosionEffect = true;

    if (!ActiveUnit && SelectedUnit && UnitSimHooks.unit_can_be_active &&
        UnitSimHooks.unit_can_be_active(*SelectedUnit))
        ActiveUnit = SelectedUnit;

    if (!stop_action && njednotek > 0) {
        new_first_unit = 0;
        const int32_t n = njednotek;
        // The pass starts at first_unit and wraps past the table's end; the slots are counted on
        // rather than divided out for each unit. A slot ahead lies less than n past the one at
        // hand, so one wrap brings it back into 1..n.
        const auto ahead_of = [n](int32_t slot, int32_t k) {
            return slot + k > n ? slot + k - n : slot + k;
        };
        int32_t slot = ((first_unit - 1) % n + n) % n + 1;
        for (int32_t i = 1; i <= n; ++i, slot = slot == n ? 1 : slot + 1) {
            if (i + kRecordsAhead <= n)
                if (const TQVUnit* ahead = jednotky[ahead_of(slot, kRecordsAhead)])
                    prefetch_record(ahead);
            if (i + kHexesAhead <= n) prefetch_hex_of(jednotky[ahead_of(slot, kHexesAhead)]);
            if (TQVUnit* u = jednotky[slot]; u && u->placed) zpracuj_cinnost_jednotky(u);
        }
        if (new_first_unit > 0) first_unit = new_first_unit;
    }

    if (ActiveUnit && ActiveUnit->health <= 250 && !sim::stimulated(*ActiveUnit) &&
        ActiveUnit->FActivity != act_build && UnitSimHooks.find_and_set_active_unit)
        UnitSimHooks.find_and_set_active_unit();

    weapons_pass();
}

void zpracuj_cinnost_jednotky(TQVUnit* u) {
    NoDestroyUnit = u->cislo;
    WillBeDestroyed = 0;

    if (u->selected != 0 && u->strana != ktery_hrac && ktery_hrac >= 1 && ktery_hrac <= 8 &&
        druh_fogu == 0 && u->kdokolikvidi[static_cast<size_t>(side_fog[ktery_hrac] % 10)] == 0) {
        u->selected = 0;
        selekce_zmeneny = true;
    }
    if (u->selected == 1 && !ActiveUnit && !SelectedUnit && UnitSimHooks.unit_can_be_active &&
        UnitSimHooks.unit_can_be_active(*u) && sim::ready(*u))
        ActiveUnit = u;
    if (TQVHuman* h = as_human(u)) {
        if (h->Slept >= 1 && h->Slept <= 2147483646) --h->Slept;
    }
    if (u->Flash != 0 &&
        static_cast<int32_t>(platform::GetTickCount() - static_cast<uint32_t>(u->Flash)) > 2000)
        u->Flash = 0;
    u->Sleep =
        UnitSimHooks.Unit_can_process_tick ? !UnitSimHooks.Unit_can_process_tick(*u, true) : false;
    if (u->Sleep) {
        NoDestroyUnit = 0;
        return;
    }
    u->DoTick();
    idle_time(u);
    oil_from_cargo(u);
    if (as_human(u) && u->CrateDX == 127 && u->health > 0) --u->health;

    const int32_t old_x = u->xs, old_y = u->ys, old_smer = u->smer;
    if (TQVVehicle* v = as_vehicle(u)) {
        if (v->typ_pohybu == pohyb_vznasedlo && v->stav2 != 0 && v->FActivity == act_none &&
            !sim::ready(*v)) {
            v->SetActivity(act_fly_down);
            v->faze = 0;
            v->nfazi = 20;
        }
    }
    TQVVehicle* const behemoth = Unit_is_Behemoth(u) ? as_vehicle(u) : nullptr;
    if (!HoldFreeMode[u->strana % 10] && !u->freemode && u->odhrace && !as_building(u) &&
        !behemoth && !(u->ukol && u->ukol->druh == ukolhlidat)) {
        u->freemode = true;
        if (sim::ready(*u)) u->zavazeni = zavazivolny;
        if (u->selected) ikony_zmeneny = true;
    }
    if (u->kdo_postrelil != 0 &&
        (!unit_by_number(u->kdo_postrelil) || tick - u->kdy_postrelil > 350))
        u->kdo_postrelil = 0;
    smoke_of_damage(u);
    if (u->narod == nat_nature && UnitSimHooks.animal_reaction) UnitSimHooks.animal_reaction(*u);

    if (u->FActivity > 0 && u->faze == u->nfazi) dokonci_cinnost(u);
    remote_control(u);
    choose_new_activity(u);
    if (TActivityStep step = krok_cinnosti(u); step == TActivityStep::EndsUnitTick) {
        if (u == unit_by_number(NoDestroyUnit)) end_unit_tick(u);
        NoDestroyUnit = 0;
        return;
    }
    if (!is_step_activity(u->FActivity) && u->stav2 > 0) ++u->stav2;
    copy_hex_to_crew(u);
    const bool moved = u->xs != old_x || u->ys != old_y;
    if (moved || u->smer != old_smer) {
        if (moved && UnitSimHooks.Unit_is_DoubleLaser && UnitSimHooks.Unit_is_DoubleLaser(*u) &&
            UnitSimHooks.Process_DoubleLaser)
            UnitSimHooks.Process_DoubleLaser(*u);
        if (moved && UnitSimHooks.unit_is_time_lapser && UnitSimHooks.unit_is_time_lapser(*u) &&
            UnitSimHooks.Process_TimeLapser)
            UnitSimHooks.Process_TimeLapser(*u);
        if (behemoth) UpdateBehemothComponents(*behemoth);
    }
    end_unit_tick(u);
}

void zpracuj_fuel(TQVVehicle& v) {
    const int32_t a = v.FActivity;
    const bool moving = (a >= 1 && a <= 8) || a == act_change_tracks || a == act_fly_up;
    if (moving && v.maxfuel > 0) {
        if (v.fuel > 0) {
            const int32_t upgrade = v.motor == 2 ? 2 : 3;
            const int32_t use = UnitSimHooks.get_upgrade_value
                                    ? UnitSimHooks.get_upgrade_value(v.strana, upgrade)
                                    : 0;
            v.fuel = std::max(0, v.fuel - use);
            if (v.fuel == 0) {
                if (!v.out_of_fuel && v.strana == ktery_hrac) {
                    sim::hint(v.strana, 388, 30000);
                    if (UnitSimHooks.Common_Hint) UnitSimHooks.Common_Hint(10);
                }
                v.out_of_fuel = true;
                sim::update_parameters(v);
            }
        }
        if (v.motor == 1 && v.out_of_fuel && v.driver) {
            if (get_class_type(*v.driver) == clt_mechanic)
                sim::add_task_front(*v.driver, ukoltlac, v.xs, v.ys, &v, false);
            sim::add_task_front(*v.driver, ukolvystup, 0, 0, nullptr, false);
        }
        if (v.out_of_fuel)
            sim::exclamation(at_others, v, ex_out_of_fuel, 0, true);
        else if (v.fuel * 4 < v.maxfuel && v.motor != 2)
            sim::exclamation(at_others, v, ex_fuel_low_warning, 0, false);
        if (v.fuel <= 0 && v.out_of_fuel) {
            // Without a driver, the one pushing it tells.
            TQVUnit* teller = v.driver;
            if (!teller && UnitSimHooks.vozidlo_tlaceno) teller = UnitSimHooks.vozidlo_tlaceno(v);
            if (teller) sim::exclamation(at_others, *teller, ex_out_of_fuel, 0, false);
        }
    }
    if (v.motor == 2 && (tick + v.cislo) % 4 == 0 && v.fuel < v.maxfuel) {
        const double gain = std::nearbyint(solarrechargepercent * 10.0);
        v.fuel = std::min(v.maxfuel, v.fuel + static_cast<int32_t>(gain) + solarrechargeamount);
        if (v.out_of_fuel && v.fuel > 1000) {
            v.out_of_fuel = false;
            sim::update_parameters(v);
        }
    }
}

void rekvalifikuj(TQVHuman& h, int32_t povolani) {
    // The interface images shown for the unit are of its old class.
    if (DestroyFaceList_hook) DestroyFaceList_hook(h.cislo);
    h.conese = 0;
    h.povolani = static_cast<uint8_t>(povolani);
    h.AktivniUtok = 1;
    h.nabijeni = 0;
    h.strileni = 0;
    h.faze_strelby = 0;
    // The new class's sprite sets may not have been loaded for this mission yet.
    if (UnitPictureHooks.priprav_obrazky_cloveka) UnitPictureHooks.priprav_obrazky_cloveka(h);
    if (UnitPictureHooks.priprav_paletu_pro_cloveka) UnitPictureHooks.priprav_paletu_pro_cloveka(h);
    {
        // The portrait's new clothes are drawn from the clothing stream as it stands, which goes
        // on afterwards as if none had been drawn: a game with portraits and one without keep the
        // same streams.
        const int32_t clothes = randomseed(TRandStream::xichty_saty);
        change_human_face(h);
        randomseed(TRandStream::xichty_saty) = clothes;
    }
    // What a building consumes or gives can depend on the classes of those inside.
    if (const TQVBuilding* b = as_building(h.jeuvnitr); b && b->base != 0) resolve_power(b->base);
    jednotky_zmeneny = true;
    info_zmeneno = true;
    ikony_zmeneny = true;
    if (h.placed && !h.jeuvnitr) {
        remove_unit_correctly(&h, false);
        sim::update_parameters(h);
        place_unit_correctly(&h, false);
    } else if (h.jeuvnitr && h.jeuvnitr->placed) {
        TQVUnit* c = h.jeuvnitr;
        remove_unit_extra_correctly(c, false);
        sim::update_parameters(*c);
        place_unit_extra_correctly(c, false);
    }
}

void CheckActiveUnit(TQVUnit* unit) {
    if (!ActiveUnit || !unit) return;
    const bool can = UnitSimHooks.unit_can_be_active && UnitSimHooks.unit_can_be_active(*unit);
    if (!can) {
        ActiveUnit = nullptr;
        if (UnitSimHooks.find_and_set_active_unit) UnitSimHooks.find_and_set_active_unit();
    }
}

void announce_crate(TQVUnit& crate) {
    if (TQVHuman* witness = Get_nearest_human_in_sight(crate.xs, crate.ys, ktery_hrac))
        if (ProcessExclamationHook) ProcessExclamationHook(at_discovery, witness, ex_crate);
    if (FogHooks.dialog_log)
        FogHooks.dialog_log(TID_info_crates_found, dialog_log::lt_Discovery,
                            dialog_log::la_CenterOnPlace, crate.xs, crate.ys);
    // The material detection shows a crate the local side does not see as a remembered one.
    const int32_t group = side_fog[ktery_hrac % 10] % 10;
    if (local_crate_effect_by_tech(7, &TMikroItem::OptoLab) && druh_fogu == 0 &&
        crate.kdokolikvidi[static_cast<size_t>(group)] == 0)
        fogobj_zviditelni_bednu_do_fogu(crate);
}

} // namespace kelm
