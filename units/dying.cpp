// Charges, dying and corpses.
#include "units/dying.h"

#include "map/bases.h"
#include "map/cargo.h"
#include "map/creation_hooks.h"
#include "map/extensions.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_actions.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "platform/clock.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/firing.h"
#include "units/unit_sim_calls.h"
#include "units/wounds.h"

namespace kelm {

// Runs once per tick over the units, the corpses and the laid charges, and moves each one a step
// closer to its end. For units the shared state is umira: 0 is fit, a positive value counts the
// ticks spent down, and -1 marks the unit dead. A health of 250 or less is what normally brings a
// unit down; a sleeping human goes down as well. Going down drops the unit's tasks and most tasks
// aimed at it, and a timed loss then eats the remaining health unless stop_action holds it. The
// unit pass only marks the dead through umira, while the corpse and charge passes remove their own
// entries.
bool hromadna_vrazda = false;

namespace {

constexpr int32_t tech_tau_field = 30, tech_limited_teleport = 37;
constexpr int32_t upgrade_tau_field = 36, upgrade_limited_teleport = 40;
constexpr int32_t TID_info_base_damaged = 387;

// Sides outside 1 to 9 are turned away before the table is indexed, so a neutral or unset side
// simply counts as not having the tech.
bool researched(int32_t tech, int32_t side) {
    if (side < 1 || side > 9) return false;
    return techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res;
}

// Builds a set holding a single kind, the form in which reassign_tasks takes its exceptions.
ttaskkinds keep_only(ttaskkind kind) {
    ttaskkinds k;
    k.set(static_cast<uint8_t>(kind));
    return k;
}

void flash_from_now(TQVUnit& u) {
    const uint32_t now = platform::GetTickCount();
    u.Flash = static_cast<int32_t>(now);
    u.FlashState[1] = now;
}

// Does nothing unless u is the active unit. The hook runs while ActiveUnit still points at u; the
// pointer is cleared only afterwards, and only on request.
void cursor_down(const TQVUnit& u, bool forget_active) {
    if (ActiveUnit != &u) return;
    if (CombatHooks.cursor_unit_down) CombatHooks.cursor_unit_down(forget_active);
    if (forget_active) ActiveUnit = nullptr;
}

// The other units' tasks on u dropped, except those of one kind.
void drop_tasks_on(TQVUnit& u, ttaskkind except) {
    reassign_tasks(&u, nullptr, keep_only(except));
}

// Number of ticks between two losses of health. The attribute is raised to at least 1, so the
// result is at least 2 and can serve as a divisor: an attribute of 5 gives a loss every 10 ticks.
int32_t stamina_k(const TQVHuman& h) {
    return 2 * std::max<int32_t>(h.attr[1], 1);
}

// Whether a lying human of the Tau-field nations skips its loss this time (n counts the k-th
// ticks).
bool tau_spares(const TQVHuman& h, int32_t n) {
    if (!((h.narod == 0 || h.narod == 3) && researched(tech_tau_field, h.strana))) return false;
    const int32_t u = side_upgrade_percent(h.strana, upgrade_tau_field);
    if (u <= 0) return false;
    // Only every m-th due loss is really taken. With u at 25, m is 4: n of 4, 8 and 12 cost
    // health, the steps between are spared. A u above 100 gives m of 0, which the next line
    // catches before the modulo, and the loss is taken.
    const int32_t m = 100 / u;
    return m != 0 && n % m != 0;
}

// Every take-off and put-back here carries the unit's sight with it, so the hexes' viewer counts
// stay balanced when the parameters (and with them the sight range) change in between.
void get_up(TQVHuman& h, bool free_tasks, bool event) {
    remove_unit(&h, true);
    h.umira = 0;
    h.novacinnost = true;
    h.faze = 1;
    h.SetActivity(act_none);
    sim::update_parameters(h);
    place_unit(&h, true);
    // A human that wakes because its health is back starts without tasks; one raised by
    // stimulation keeps the tasks it has.
    if (free_tasks) destroy_unit_tasks(&h);
    if (event) sim::event(SE_UnitGoesFromRed, {h.cislo});
}

bool is_container_dying(const TQVUnit* c) {
    return c && c->umira != 0;
}

void human_dying(TQVHuman& h) {
    // The debug damage stops at 250 health, so it brings units down but leaves the actual dying to
    // the normal countdown.
    if (hromadna_vrazda && h.health > 250) ubliz(h, rand_cinnosti(10), 0, false);
    // Slow natural healing, one point every 20 ticks, and only between 501 and 999. A human at 500
    // or below gets nothing from it.
    if (h.health > 500 && h.health < 1000 && tick % 20 == 0) ++h.health;
    // Down, but with enough health to stand: it was asleep or has been healed. It stays down for
    // as long as Slept is above 0, then gets up, loses its old tasks and reports the change.
    if (h.umira > 0 && h.health > 250) {
        ++h.umira;
        if (h.Slept > 0) return;
        get_up(h, true, true);
        return;
    }
    if (h.umira > 0) {
        ++h.umira;
        // A helpless human holds up the vehicle it sits in, so the vehicle's tasks and requests
        // are cleared on each tick this lasts. A vehicle that is itself dying or dead is left
        // alone, since its own pass gives it the order to leave.
        if (TQVVehicle* v = as_vehicle(h.jeuvnitr); v && !is_container_dying(v)) {
            destroy_unit_tasks(v);
            reassign_tasks(v, nullptr, ttaskkinds{});
            zrus_podane_i_plnene_zadosti(v);
        }
        if (!stop_action) {
            const int32_t k = stamina_k(h);
            // The ticks spent down are the clock here. With an attribute of 5 a human falling at
            // 250 health loses 2 at umira 10, 20 and so on; 124 losses leave 2, and the 125th
            // step, at umira 1250, ends it.
            if (h.umira % k == 0) {
                if (h.health <= 2) {
                    h.health = 0;
                    // Someone struck straight to 0 still lies there for a while: with k of 2 the
                    // steps up to umira 36 leave it down and the one at 38 marks it dead.
                    if (h.umira > 36) h.umira = -1;
                } else if (!tau_spares(h, h.umira / k)) {
                    h.health -= 2;
                }
            }
        }
        // The health test comes after the loss above, so a human whose health has just run out is
        // not raised again by stimulation.
        if (h.health > 0 && sim::stimulated(h)) get_up(h, false, h.umira > 0);
        return;
    }
    // The fall waits until the current activity has ended, so a human in the middle of a step or
    // an action goes down later than its health alone would say.
    if (h.FActivity != act_none || !(h.health <= 250 || h.Slept > 0)) return;
    const bool stimulated = sim::stimulated(h);
    if (h.jeuvnitr) {
        if (stimulated) return;
        // Inside a vehicle or building nobody lies down: umira stays 0 and the human is told to
        // get out, with the task kind that fits its container. The fall follows once it is
        // outside.
        sim::replace_tasks(h, h.jeuvnitr->FTyp == jednvozidlo ? ukolvystup : ukolvylez, 0, 0,
                           nullptr, false);
        // When the container has no health left the occupant is set to 1, which keeps it alive for
        // the way out.
        if (h.jeuvnitr->health == 0) h.health = 1;
        return;
    }
    if (!stimulated) {
        // Sleep and heavy wounds share the whole fall below; only the reported event tells them
        // apart.
        sim::event(h.health <= 250 ? SE_UnitGoesToRed : SE_UnitGoesToSleep, {h.cislo});
        if (h.povolani == cl_baggie && CombatHooks.special_sound)
            CombatHooks.special_sound(h, TCombatSound::VakomysDeath);
        h.umira = 1;
        destroy_unit_tasks(&h);
        // Healing tasks on the fallen human survive, so a unit already on its way to heal it
        // carries on.
        drop_tasks_on(h, ukolheal);
        zrus_podane_i_plnene_zadosti(&h);
        UnloadCargo(&h);
        zvol_smer_padu(h);
        cursor_down(h, true);
        // This class fires at its own hex as it goes down, after its tasks and cargo have been
        // dealt with.
        if (h.povolani == cl_apeman_kamikaze) vystreli(h, nullptr, h.xs, h.ys, true, 0);
        return;
    }
    if (!stop_action) {
        // A stimulated human stays on its feet but pays the same rate of loss. Since umira stays
        // 0, the global tick is the clock, and humans with equal k lose health on the same ticks.
        // Health stops at 0 here without marking death.
        const int32_t k = stamina_k(h);
        if (tick % k == 0 && !tau_spares(h, tick / k)) h.health = std::max(0, h.health - 2);
    }
}

void leave_vehicle_task(TQVVehicle& v) {
    sim::replace_tasks(v, ukolvystup, 0, 0, nullptr, false);
}

// Throws a vehicle that has just gone down towards the nearest depot, warehouse or fort of its own
// side. It needs the tech, nation 3 and some health left; the two large vehicle classes are
// excluded.
void limited_teleport(TQVVehicle& v) {
    if (v.strana < 1 || !researched(tech_limited_teleport, v.strana) || v.narod != 3 ||
        Unit_is_mastodont(&v) || Unit_is_Behemoth(&v) || v.health <= 0)
        return;
    TQVUnit* depot = nullptr;
    int32_t best = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        const TQVBuilding* b = as_building(u);
        if (!b || !b->placed || b->strana != v.strana) continue;
        const int32_t kind = get_kind(b->druh);
        if (kind != bud_depot && kind != bud_warehouse && kind != bud_fort) continue;
        const int32_t d = vzdalenost_jednotek(v, *u);
        // The strict comparison keeps the first building found when two are equally near.
        if (!depot || d < best) {
            depot = u;
            best = d;
        }
    }
    const int32_t t = side_upgrade_percent(v.strana, upgrade_limited_teleport);
    // No jump when home is closer than half the shift: with t of 10 a depot 4 away leaves the
    // vehicle where it is, one 5 away triggers the shift.
    if (!depot || t / 2 > best) return;
    if (CombatHooks.ShiftUnit)
        CombatHooks.ShiftUnit(v, urci_smer(v.xs, v.ys, depot->xs, depot->ys), t);
    sim::event(SE_SpontaneousTeleported, {v.cislo});
    if (CombatHooks.special_sound) CombatHooks.special_sound(v, TCombatSound::LimTeleportation);
}

void vehicle_dying(TQVVehicle& v) {
    if (hromadna_vrazda && v.health > 250) ubliz(v, rand_cinnosti(5), 0, false);
    // A dead vehicle goes on counting below -1, so the value tells how many ticks ago it died.
    if (v.umira < 0) {
        --v.umira;
        return;
    }
    if (v.umira > 0 && v.health <= 250) {
        ++v.umira;
        if (!stop_action && v.health > 0) {
            const int32_t defend =
                v.podvozek <= maxchassis ? defvehicles.chassis[v.podvozek].defend : 0;
            // Better defended chassis burn longer: a defend of 10 costs 3 health every 6 ticks, a
            // defend of 0 costs 3 on each tick. The added 1 keeps the divisor above 0, and the
            // last 3 points go to exactly 0 for the test below.
            if (v.umira % (defend / 2 + 1) == 0) v.health = v.health <= 3 ? 0 : v.health - 3;
        }
        if (v.health == 0) v.umira = -1;
        // Given again on each burning tick, also on the one that marks the vehicle dead, so the
        // order to leave cannot get lost behind another task.
        if (unit_can_be_leaved(&v)) leave_vehicle_task(v);
        return;
    }
    if (v.health > 250 || v.FActivity != act_none) return;
    if (v.umira != 0) return;
    v.umira = 1;
    sim::event(SE_UnitGoesToRed, {v.cislo});
    destroy_unit_tasks(&v);
    // Hacking tasks against the wreck are the one kind that other units keep.
    drop_tasks_on(v, ukolHack);
    zrus_podane_i_plnene_zadosti(&v);
    remove_unit(&v, true);
    sim::update_parameters(v);
    place_unit(&v, true);
    if (CreationHooks.Unlink_DoubleLaser) CreationHooks.Unlink_DoubleLaser(v);
    if (CreationHooks.Unplace_TimeLapser) CreationHooks.Unplace_TimeLapser(v);
    if (unit_can_be_leaved(&v))
        leave_vehicle_task(v);
    else if (Unit_is_mastodont(&v))
        upadni_s_mastodontem(v);
    limited_teleport(v);
    // Unlike a fallen human, a burning vehicle remains the active unit.
    cursor_down(v, false);
}

// Brings the things that depend on a building's state up to date. It runs once on recovery, but on
// each tick while the building is down, so whatever is added here must bear being repeated. Base 0
// means no base and has no power to resolve.
void building_effects(TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    if (kind == bud_workshop || kind == bud_factory || (kind >= bud_etrack && kind <= bud_elaser))
        update_extensions(b.strana);
    if (b.base != 0) resolve_power(b.base);
    if (b.selected != 0 && CombatHooks.aktualizuj_zvuk_budovy)
        CombatHooks.aktualizuj_zvuk_budovy(b);
}

void refresh_on_map(TQVBuilding& b) {
    remove_unit(&b, true);
    update_building_parameters(b);
    place_unit(&b, true);
}

void building_dying(TQVBuilding& b) {
    if (hromadna_vrazda && b.health > 250) ubliz(b, rand_cinnosti(10), 0, false);
    // Damage may have pushed health below 0, and the death test at the end compares with exactly
    // 0.
    if (b.health < 0) b.health = 0;
    const int32_t kind = get_kind(b.druh);
    // Occupants are sent out of a building that is badly damaged or being built. This stands
    // before the early return for dead buildings, so it goes on for as long as the dead building
    // is still in the table.
    if (b.nuvnitr > 0 && (b.health <= 250 || b.FActivity == act_build)) {
        for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i) {
            TQVUnit* o = b.uvnitr[static_cast<size_t>(i)];
            if (!o) continue;
            // An occupant without a task leaves by itself, so the exit is not to be taken for an
            // order of the player.
            if (!o->ukol) o->odhrace = false;
            if (!o->ukol || o->ukol->druh != ukolvylez)
                sim::add_task_front(*o, ukolvylez, 0, 0, nullptr, false);
            // The explosion hurts those still inside but leaves each of them at least 1 health.
            if (b.health <= 0) o->health = std::max(o->health - zraneni_ve_vybuchujici_budove, 1);
        }
    }
    if (b.umira < 0) {
        --b.umira;
        return;
    }
    // A building rising from nothing passes through low health without being damaged, so it must
    // not go red. An upgrade of an older building gets no such exception, nor does a construction
    // whose health has reached 0.
    const bool new_construction = b.FActivity == act_build && b.health > 0 &&
                                  b.druh < defbuildings.buildings.size() &&
                                  defbuildings.buildings[b.druh].upgraded_from == -1;
    if (b.health <= 250 && !new_construction && b.Dismantlement == 0) {
        if (b.umira == 0) {
            b.umira = 1;
            if (kind == bud_turret || b.nuvnitr > 0) refresh_on_map(b);
            sim::event(SE_UnitGoesToRed, {b.cislo});
            drop_tasks_on(b, ukolDismantle);
            if (kind == bud_depot || kind == bud_warehouse || kind == bud_fort) {
                unlink_base(b.base);
                if (b.strana == ktery_hrac) {
                    if (DisplayTextHooks.AddHint && UnitSimHooks.LangGetString)
                        DisplayTextHooks.AddHint(UnitSimHooks.LangGetString(TID_info_base_damaged),
                                                 30000, 2, b.xs, b.ys);
                    flash_from_now(b);
                }
            }
        }
        if (b.FActivity != act_suspend) {
            if (b.FActivity == act_none) {
                b.faze = 1;
                b.nfazi = 2;
            }
            // The interrupted activity is kept for the recovery. The test for act_suspend above
            // makes this happen once; a second pass would overwrite it with act_suspend itself.
            b.suspend = static_cast<uint8_t>(b.FActivity);
            b.SetActivity(act_suspend);
        }
        building_effects(b);
    } else if (b.umira > 0) {
        // The way back to normal. It is also taken when a red building starts to be dismantled,
        // not only when its health rises above 250.
        b.umira = 0;
        if (kind == bud_turret) refresh_on_map(b);
        sim::event(SE_UnitGoesFromRed, {b.cislo});
        if (b.FActivity == act_suspend) {
            b.SetActivity(b.suspend);
            if (b.nfazi == 0) b.nfazi = 1;
        }
        building_effects(b);
        // With one base per side there is no other base for a building to prefer.
        if ((kind == bud_depot || kind == bud_warehouse || kind == bud_fort) && sepbases &&
            CombatHooks.zarad_agresivne_budovy)
            CombatHooks.zarad_agresivne_budovy(b.base);
    }
    if (b.umira > 0) {
        // Runs in the same tick as the fall, so a building hit straight to 0 goes from 0 through 1
        // and 2 to -1 within one call. Otherwise an obrana of 8 costs 4 health every 5 ticks.
        ++b.umira;
        if (!stop_action && b.health > 0 && b.umira % (b.obrana / 2 + 1) == 0)
            b.health = std::max(0, b.health - 4);
        if (b.health == 0) b.umira = -1;
    }
}

} // namespace

void zpracuj_umirani() {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        // A crate in the table keeps its amount in stav1: it neither counts down nor dies.
        if (!u || !u->placed || u->FTyp == jednbedny) continue;
        if (u->stav1 > 0) --u->stav1;
        if (TQVBuilding* b = as_building(u))
            building_dying(*b);
        else if (TQVHuman* h = as_human(u))
            human_dying(*h);
        else if (TQVVehicle* v = as_vehicle(u))
            vehicle_dying(*v);
    }
}

// At most one corpse is removed per call. Returning at once avoids reading the next link of a list
// that the removal has just changed; the corpses behind it age again from the next tick.
void zpracuj_mrtvoly() {
    for (tmrtvoly* c = seznam_mrtvol; c; c = c->next) {
        if (!c->meat) continue;
        if (++c->meat->stari >= kCorpseLifetime) {
            destroy_coldmeat(c->meat);
            return;
        }
    }
}

void zpracuj_miny() {
    if (stop_action) return;
    int32_t j = 1;
    // The charges stand at the front of the table with a typ of 0 or below, so the first positive
    // entry ends the pass.
    while (j <= nspecs && specs[static_cast<size_t>(j)].typ <= 0) {
        tspec& s = specs[static_cast<size_t>(j)];
        const uint8_t state = static_cast<uint8_t>(s.typ);
        if (state == 155) {
            ++j;
        } else if (state >= 156) {
            // The signed byte is read as unsigned and counts up to its wrap. A state of 155 waits
            // unchanged; 250 becomes 251 and so on through 255 to 0 after six ticks, and the
            // charge explodes on the seventh.
            s.typ = static_cast<int8_t>(static_cast<uint8_t>(state + 1));
            ++j;
        } else if (state == 0) {
            int32_t nx = 0, ny = 0;
            hex_to_node_with_dir(s.hx, s.hy, 6, nx, ny);
            if (CombatHooks.vyrvi_travu_kolem_nodu) CombatHooks.vyrvi_travu_kolem_nodu(nx, ny);
            tdamage damage{};
            TQVUnit* miner = unit_by_number(s.miner);
            get_mine_damage(miner, damage);
            registruj_utok(1, typutoku_mina, miner, damage, s.hx, s.hy, 6);
            // Must come last, because s refers to this slot. The index stays put, so the entry
            // that now holds the slot is looked at in this same pass.
            zrus_minu(j);
        } else {
            // Only states 128 to 154 end up here, since 1 to 127 are positive and stop the loop.
            combat_assertion("Charge: error.", __FILE__, __LINE__);
            ++j;
        }
    }
}

} // namespace kelm
