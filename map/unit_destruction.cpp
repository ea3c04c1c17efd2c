// Unit destruction, dead-unit records, corpses, battle flags and the teardown of the game world.
#include "map/unit_destruction.h"

#include "core/diag/assertion.h"
#include "core/diag/error_system.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "map/bases.h"
#include "map/cargo.h"
#include "map/creation_hooks.h"
#include "map/double_lasers.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/hex_shapes.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "sail/runtime/threads.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelm {

// Takes units, crates, corpses, battle flags and obstacles out of the running game and at the end
// empties the whole world. A unit goes through destroy_unit into destroy_unit_inner, which undoes
// links, tasks, selection and place on the map in that order, and destroy_unit_structure then
// frees the object. Destruction can recurse: a building takes its recycling target with it, a
// behemoth its weapons, and a ruined building the occupants that find no place. Links are
// therefore cleared before a nested call, so that the inner one does not come back to a
// half-destroyed owner. Corpses hang in the linked list that starts here, and battle flags sit
// packed from index 1.
tmrtvoly* seznam_mrtvol = nullptr;
int32_t mvlajecek = 0;
// Called, when set, while the tasks aimed at the unit and its place on the map still stand. Crates
// and dead-unit records return earlier and do not reach it.
std::function<void(TQVUnit&)> ukony_predchazejici_zruseni_jednotky;

namespace {

void refresh_parameters(TQVUnit& u) {
    if (UnitStateHooks.update_unit_parameters) UnitStateHooks.update_unit_parameters(u);
}

void set_sight(TQVUnit& u, bool add) {
    if (UnitStateHooks.rozhledni_se_correctly) UnitStateHooks.rozhledni_se_correctly(u, add);
}

// Takes a unit out of its host's occupant list, shifting the later ones down.
void unlist(std::array<TQVUnit*, maxuvnitr + 1>& list, uint8_t& count, const TQVUnit* u) {
    // Slots count from 1. With A, B, C listed, taking out A moves B to slot 1 and C to slot 2,
    // empties slot 3 and leaves a count of 2. A unit that is not listed changes nothing.
    for (int32_t k = 1; k <= count && k <= maxuvnitr; ++k)
        if (list[static_cast<size_t>(k)] == u) {
            for (int32_t m = k; m < count && m < maxuvnitr; ++m)
                list[static_cast<size_t>(m)] = list[static_cast<size_t>(m) + 1];
            list[count] = nullptr;
            --count;
            return;
        }
}

// The human's own release: its remote charge, its host, its palettes.
void release_human(TQVHuman& h) {
    if (h.charge > 0) zrus_minu(h.charge);
    // A human in a vehicle has usually lost this link by now, since destroy_unit_inner clears it;
    // what remains is chiefly an unplaced human inside a building. The host must forget the human
    // here, because the object is freed right afterwards.
    if (TQVUnit* host = h.jeuvnitr) {
        if (TQVVehicle* v = as_vehicle(host)) {
            if (v->driver == &h) v->driver = nullptr;
            unlist(v->uvnitr, v->nuvnitr, &h);
        } else if (TQVBuilding* b = as_building(host)) {
            unlist(b->uvnitr, b->nuvnitr, &h);
            if (b->zednik == &h) b->zednik = nullptr;
        } else {
            AssertionFailure("Link error: Destroy human in unknown", __FILE__, __LINE__);
        }
        h.jeuvnitr = nullptr;
    }
}

// Gives back what belongs to the unit's kind. It runs after the unit has left the map and before
// the object is freed, so coordinates and links can still be read.
void release_kind(TQVUnit& u) {
    if (u.velikost == velikostcustom) u.tvar.reset();
    destroy_unit_tasks(&u);
    if (TQVHuman* h = as_human(&u)) release_human(*h);
    if (UnitStateHooks.release_palettes) UnitStateHooks.release_palettes(u);
    if (TQVBuilding* b = as_building(&u)) {
        b->vchody.reset();
        b->okoli.reset();
        if (get_kind(b->druh) == bud_wall) RemoveWall(b->xs, b->ys);
    }
}

// The artefact a unit leaves when it goes: 1 from a human or driver carrying one, a tenth of a
// vehicle's artefact cargo.
int32_t artefact_left(TQVUnit& u) {
    if (TQVHuman* h = as_human(&u)) return h->conese == mat_artefact ? 1 : 0;
    if (TQVVehicle* v = as_vehicle(&u)) {
        // Integer division: a cargo of 25 leaves 2, and one below 10 leaves nothing. The driver's
        // own artefact counts only when the vehicle carries none.
        if (v->Kolik_ceho_veze[mat_artefact] > 0) return v->Kolik_ceho_veze[mat_artefact] / 10;
        if (TQVHuman* d = as_human(v->driver); d && d->conese == mat_artefact) return 1;
    }
    return 0;
}

// References that the task retargeting does not reach: builders, heal marks, drivers, remote
// drivers, factory extensions and the per-side lists of double lasers. None may outlive the unit.
void drop_remaining_links(const TQVUnit* u) {
    // Walks the whole table, because these references have no back link from the unit. The unit's
    // own fields are skipped, as they go with it.
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* o = jednotky[i];
        if (!o || o == u) continue;
        if (o->je_cilem == u) o->je_cilem = nullptr;
        if (TQVVehicle* v = as_vehicle(o)) {
            if (v->driver == u) v->driver = nullptr;
            if (v->Remote_driver == u) v->Remote_driver = nullptr;
        } else if (TQVBuilding* b = as_building(o)) {
            if (b->zednik == u) b->zednik = nullptr;
            for (TQVBuilding*& e : b->exts)
                if (e == u) e = nullptr;
        }
    }
    for (TMikroItem& p : MikroParams)
        for (TQVUnit*& l : p.DoubleLasers)
            if (l == u) l = nullptr;
}

// Multiplayer numbers dead-unit records from the top of the table on every machine alike; once
// the last record number is taken, deaths make no record and use no number anywhere.
bool record_numbers_left() {
    // The highest number handed out is maxjednotky - 1: with njednotek at maxjednotky - 2 one more
    // is taken, and after that the answer is false.
    return njednotek < maxjednotky - 1;
}

// Takes the number a record would have had but leaves its entry empty, so later numbers stay the
// same as on the machine that did make the record.
void use_up_number() {
    if (!record_numbers_left()) return;
    ++njednotek;
    jednotky[njednotek] = nullptr;
}

// On return obj is null if the unit was freed. It keeps its value when the destruction is put off
// through NoDestroyUnit, so a caller must not take the unit for gone without looking.
void destroy_unit_inner(TQVUnit*& obj, bool dead_record) {
    TQVUnit* u = obj;
    // A dead-unit record stands on no hex and is nobody's target here, so it skips the whole
    // teardown. The table entry is emptied only if it still points to this record.
    if (u->DeadUnit) {
        if (u->cislo > 0 && jednotky[u->cislo] == u) jednotky[u->cislo] = nullptr;
        if (UnitStateHooks.DestroyFaceList) UnitStateHooks.DestroyFaceList(*u);
        free_unit_object(u);
        obj = nullptr;
        return;
    }
    // The unit under this number must outlive the current call; its number is noted in
    // WillBeDestroyed and nothing about the unit is changed yet.
    if (NoDestroyUnit != 0 && NoDestroyUnit == u->cislo) {
        WillBeDestroyed = u->cislo;
        return;
    }
    // Copied now because the artefact and the building updates at the end need them after the
    // object has been freed.
    const int32_t x = u->xs, y = u->ys, side = u->strana;
    const bool was_building = u->FTyp == jednbudova;

    // In multiplayer one human death costs one number on every machine: the player's own side gets
    // a record through VytvorMrtvolku, the others use up the same number without one.
    if (dead_record && GameRunning && !edit_mode && u->FTyp == jednclovek) {
        auto& h = static_cast<TQVHuman&>(*u);
        if (h.strana == ktery_hrac) {
            VytvorMrtvolku(h);
            if (UnitStateHooks.DialogLogDead)
                UnitStateHooks.DialogLogDead(
                    LangGetString(TID_dead_unit) + u": " + Get_jmeno(h.jmeno), x, y);
        } else if (Multiplayer) {
            use_up_number();
        }
    }
    if (nvlajecek > 0 && (ktery_hrac == 0 || ktery_hrac == side)) {
        nvlajecek = 0;
        mvlajecek = 0;
        ikony_zmeneny = true;
    }
    // Worked out before any link is cut, since a vehicle's driver may be the one carrying the
    // artefact and is detached further down.
    const int32_t artefact = artefact_left(*u);

    if (Unit_is_DoubleLaser(u))
        Unlink_DoubleLaser(u, nullptr, true);
    else
        Unplace_TimeLapser(u);

    TQVVehicle* v = as_vehicle(u);
    TQVHuman* h = as_human(u);
    TQVBuilding* b = as_building(u);
    if (v && v->controler == controler_radar && v->Remote_driver) {
        UnlinkVehicle(v);
    } else if (h) {
        UnlinkVehiclesFromHuman(h);
    } else if (b && Unit_is_Teleport(b) && b->TeleportExit.x != 0) {
        if (UnitStateHooks.Destroy_source) UnitStateHooks.Destroy_source(*b, 10);
    } else if (b &&
               (b->FActivity == act_recycle ||
                (b->FActivity == act_suspended && b->suspend == act_recycle)) &&
               b->cilcinnosti) {
        // The link is cut before the nested call so that the target's destruction does not find
        // it. Marking the target as not placed makes that call skip the removal from the map.
        TQVUnit* target = b->cilcinnosti;
        b->cilcinnosti = nullptr;
        target->placed = false;
        destroy_unit(target, false);
    }

    // In the first half of a shift the unit's own coordinates are not yet those of its goal, so
    // the goal is cleared separately by posing there for one call. With nfazi 10 this covers
    // phases 0 to 4; a cinparam of 8 gives direction 8 % 6 = 2. The real position is put back
    // because the ordinary removal below works from it.
    if (u->FActivity == act_shifting && u->faze < u->nfazi / 2) {
        const int32_t ox = u->xs, oy = u->ys;
        const uint8_t os = u->smer;
        u->xs = u->cincilx;
        u->ys = u->cincily;
        u->smer = static_cast<uint8_t>(u->cinparam % 6);
        remove_unit_correctly(u, false);
        u->xs = ox;
        u->ys = oy;
        u->smer = os;
    }

    // A unit that is both active and selected reports the loss of selection once, as SelectedUnit
    // is cleared here before the next test.
    if (ActiveUnit == u) {
        if (UnitStateHooks.selection_lost) UnitStateHooks.selection_lost(*u);
        if (SelectedUnit == u) SelectedUnit = nullptr;
        ActiveUnit = nullptr;
    }
    if (SelectedUnit == u) {
        if (UnitStateHooks.selection_lost) UnitStateHooks.selection_lost(*u);
        SelectedUnit = nullptr;
    }
    zrus_podane_i_plnene_zadosti(u);

    // Crates have no occupants, weapons or driver, so they leave by a shorter way; destroy_crates
    // frees the object and empties obj.
    if (u->FTyp == jednbedny) {
        if (UnitStateHooks.obj_draw_jednotka_opustila_mapu)
            UnitStateHooks.obj_draw_jednotka_opustila_mapu(*u);
        destroy_crates(obj);
        return;
    }

    jednotky_zmeneny = true;
    if (ukony_predchazejici_zruseni_jednotky) ukony_predchazejici_zruseni_jednotky(*u);
    // Must come before the object is freed: tasks of other units that aim at this one are pointed
    // at nothing.
    reassign_tasks(u, nullptr, ttaskkinds{});
    if (v && v->podvozek == BehemothComponent_chassis) {
        // A weapon's first slot points back to its behemoth, which must not keep it.
        if (TQVVehicle* owner = v->BehemothWeapons[1]; owner && owner != v) {
            for (size_t k = 1; k <= 9; ++k)
                if (owner->BehemothWeapons[k] == v) owner->BehemothWeapons[k] = nullptr;
        }
        v->BehemothWeapons[1] = nullptr;
    } else if (v && v->typ_vozidla == typvozidla_behemoth) {
        // Both directions of the link are cut before each weapon is destroyed. Otherwise the
        // nested call would reach back through slot 1 into the behemoth that is being taken apart.
        for (size_t k = 1; k <= 9; ++k) {
            TQVVehicle* w = v->BehemothWeapons[k];
            v->BehemothWeapons[k] = nullptr;
            if (!w || w == v) continue;
            if (w->BehemothWeapons[1] == v) w->BehemothWeapons[1] = nullptr;
            TQVUnit* doomed = w;
            destroy_unit(doomed, false);
        }
    }

    // A unit on the map is taken off it with all consequences for its occupants. The other two
    // cases stand on no hex of their own and only have the link between human and vehicle undone
    // on both sides.
    if (u->placed) {
        remove_unit_from_map(u);
    } else if (h && h->jeuvnitr && as_vehicle(h->jeuvnitr)) {
        TQVVehicle* host = as_vehicle(h->jeuvnitr);
        // The host's sight is withdrawn while the human is still its driver, before the links that
        // follow are cut.
        if (host->placed) set_sight(*host, false);
        if (host->driver == h) host->driver = nullptr;
        unlist(host->uvnitr, host->nuvnitr, h);
        h->jeuvnitr = nullptr;
    } else if (v && v->driver) {
        if (TQVHuman* d = as_human(v->driver); d && d->jeuvnitr == v) d->jeuvnitr = nullptr;
        v->driver = nullptr;
    }

    if (UnitStateHooks.zrus_zvuky_jednotky) UnitStateHooks.zrus_zvuky_jednotky(*u);
    release_kind(*u);
    // The last sweep before the object is freed; a pointer left in another unit after this would
    // point to released memory.
    drop_remaining_links(u);
    if (UnitStateHooks.obj_draw_jednotka_opustila_mapu)
        UnitStateHooks.obj_draw_jednotka_opustila_mapu(*u);
    destroy_unit_structure(obj);

    // Done after the unit has left the hex and been freed, hence the copied coordinates.
    if (artefact > 0) CreateArtefact(x, y, artefact);
    if (was_building) {
        if (CreationHooks.update_extensions) CreationHooks.update_extensions(side);
        if (UnitStateHooks.resolve_power) UnitStateHooks.resolve_power();
    }
}

} // namespace

// The caller's reference is dead after this call unless the destruction was put off through
// NoDestroyUnit; the local pointer that gets emptied is not visible outside.
void destroy_unit_with_record(TQVUnit& unit) {
    TQVUnit* u = &unit;
    destroy_unit(u, true);
}

void unlink_double_lasers_of(TQVUnit& unit) {
    Unlink_DoubleLaser(&unit, nullptr, true);
}

void unplace_time_lapser_of(TQVUnit& unit) {
    Unplace_TimeLapser(&unit);
}

bool unit_is_ready(const TQVUnit& unit) {
    return unit_ready(&unit);
}

// Null is accepted and does nothing. A failure at any depth is thrown again with this procedure's
// name in front, so nested destructions build up a chain of names in the message.
void destroy_unit(TQVUnit*& obj, bool dead_record) {
    if (!obj) return;
    try {
        destroy_unit_inner(obj, dead_record);
    } catch (const std::exception& e) {
        IgnoreNextErrorStack = true;
        throw Exception("destroy_unit - " + SErrorMessage + " - " + e.what());
    }
}

void destroy_unit_structure(TQVUnit*& obj) {
    if (!obj) return;
    try {
        TQVUnit* u = obj;
        // The number is kept aside because the field is zeroed before the table is touched, while
        // the face list has to go as long as the unit still carries its number. The entry is
        // emptied only if it still holds this unit.
        const int32_t n = u->cislo;
        if (n > 0 && UnitStateHooks.DestroyFaceList) UnitStateHooks.DestroyFaceList(*u);
        if (TQVHuman* h = as_human(u)) h->portret.reset();
        u->cislo = 0;
        if (n > 0 && jednotky[n] == u) jednotky[n] = nullptr;
        free_unit_object(u);
        obj = nullptr;
    } catch (const std::exception& e) {
        IgnoreNextErrorStack = true;
        throw Exception(std::string("procedure destroy_unit_structure(obj:PQVUnit); ") + e.what());
    }
}

// Takes a unit off the map without freeing it. For a building this also settles everyone inside:
// humans are put out around it, other occupants are destroyed, and the builder is moved or lost.
void remove_unit_from_map(TQVUnit* obj) {
    if (!obj) return;
    TQVHuman* h = as_human(obj);
    TQVVehicle* v = as_vehicle(obj);
    TQVBuilding* b = as_building(obj);
    bool inside = false;
    if (h && h->jeuvnitr) {
        inside = true;
        if (TQVVehicle* host = as_vehicle(h->jeuvnitr)) {
            host->driver = nullptr;
            reassign_tasks(host, nullptr, ttaskkinds{});
            if (UnitStateHooks.recolour) UnitStateHooks.recolour(*host);
            refresh_parameters(*host);
            if (host->health >= 251) host->umira = 0;
            unlist(host->uvnitr, host->nuvnitr, h);
            h->jeuvnitr = nullptr;
        } else if (TQVBuilding* hb = as_building(h->jeuvnitr)) {
            reassign_tasks(hb, nullptr, ttaskkinds{});
            Remove_human_from_building(*hb, *h);
        }
    }
    // The driver goes off the map together with its vehicle but stays a unit of its own, neither
    // placed nor inside anything.
    if (v && v->driver) {
        v->driver->placed = false;
        if (TQVHuman* d = as_human(v->driver)) d->jeuvnitr = nullptr;
    }

    // Humans let out of the building wait here until it has left the map, because the hexes they
    // are to stand on may still be taken by it.
    std::vector<TQVUnit*> remembered;
    if (b) {
        const int32_t count = std::min<int32_t>(b->nuvnitr, maxuvnitr);
        // A copy, since unlist shifts the building's own list while the loop runs and would make
        // it skip occupants.
        std::vector<TQVUnit*> occupants(b->uvnitr.begin() + 1, b->uvnitr.begin() + 1 + count);
        for (int32_t k = 1; k <= count; ++k) {
            TQVUnit* o = occupants[static_cast<size_t>(k - 1)];
            if (!o) continue;
            if (TQVHuman* oh = as_human(o)) {
                // Spreads the humans over the six neighbouring hexes: occupant 1 takes direction
                // 1, occupant 6 direction 0, and occupant 7 shares direction 1 again. Whether the
                // hex can hold them is tested later.
                const auto d = static_cast<size_t>(k % 6);
                oh->xs = b->xs + dxh[d];
                oh->ys = b->ys + dyh[d];
                oh->nadvou = false;
                oh->jeuvnitr = nullptr;
                oh->SetActivity(0);
                remembered.push_back(oh);
            } else {
                unlist(b->uvnitr, b->nuvnitr, o);
                TQVUnit* doomed = o;
                destroy_unit(doomed, true);
            }
        }
        // Humans let out above no longer name this building as their host, so they are dropped
        // from the list by unlist. An empty first slot goes the same way, as null matches null;
        // the count must shrink on every pass or the loop would not end.
        while (b->nuvnitr > 0) {
            TQVUnit* o = b->uvnitr[1];
            if (TQVHuman* oh = as_human(o); oh && oh->jeuvnitr == b)
                Remove_human_from_building(*b, *o);
            else
                unlist(b->uvnitr, b->nuvnitr, o);
        }
        b->dohled = 0;
        if (TQVUnit* builder = b->zednik) {
            // The link is cut first, because the builder may be destroyed below and that would
            // look for it again.
            b->zednik = nullptr;
            if (TQVHuman* bh = as_human(builder); bh && bh->jeuvnitr == b) bh->jeuvnitr = nullptr;
            bool found = false;
            int32_t fx = 0, fy = 0;
            // Tries the hexes of vchody first and those of okoli after them, and keeps the first
            // that the hook accepts. The points are offsets: a building at (40, 30) with a point
            // (2, -1) asks about (42, 29). Without the hook or without shapes nothing is found and
            // the builder dies.
            for (const auto* shape : {b->vchody.get(), b->okoli.get()}) {
                if (!shape || found) continue;
                for (int32_t i = 0; i < shape->count && !found; ++i) {
                    const int32_t x = b->xs + shape->points[static_cast<size_t>(i)].x;
                    const int32_t y = b->ys + shape->points[static_cast<size_t>(i)].y;
                    if (!invalid_hex(x, y) && zkus_jet1_hook && zkus_jet1_hook(x, y, 6) > 0) {
                        found = true;
                        fx = x;
                        fy = y;
                    }
                }
            }
            if (!found) {
                destroy_unit(builder, true);
            } else {
                // The old place has to be cleared with the old coordinates, so this comes before
                // they are overwritten.
                if (builder->placed) remove_unit_correctly(builder, true);
                builder->xs = fx;
                builder->ys = fy;
                if (builder->odhrace) {
                    builder->domovx = fx;
                    builder->domovy = fy;
                }
                builder->novacinnost = true;
                builder->placed = true;
                place_unit_correctly(builder, true);
                refresh_parameters(*builder);
            }
        }
        if (UnitStateHooks.remove_base) UnitStateHooks.remove_base(*b);
    }

    // A human inside something is written on no hex: taking it off the map would clear the
    // hexes of whatever stands where it last stood.
    if (!inside) remove_unit_extra_correctly(obj, true);

    for (TQVUnit* o : remembered) {
        // The loss stops at 0 instead of going negative. A human who then finds no room is
        // destroyed with a record, marked as not placed so that no hex is cleared for it.
        o->health = std::max(0, o->health - zraneni_po_vybuchle_budove);
        refresh_parameters(*o);
        o->novacinnost = true;
        if (can_place_unit(o)) {
            o->placed = true;
            place_unit_correctly(o, true);
        } else {
            o->placed = false;
            destroy_unit(o, true);
        }
    }
    if (!remembered.empty() && UnitStateHooks.reset_LOS) UnitStateHooks.reset_LOS(obj);

    obj->dohled = 0;
    if (UnitStateHooks.update_jeuvnitrvidet) UnitStateHooks.update_jeuvnitrvidet(*obj);
    if (b && UnitStateHooks.selection_panel_changed) UnitStateHooks.selection_panel_changed();
}

void destroy_crates(TQVUnit*& crate) {
    if (!crate) return;
    TQVUnit* c = crate;
    reassign_tasks(c, nullptr, ttaskkinds{});
    // A crate still waiting to materialise is written on no hex.
    if (c->placed) remove_unit(c, false);
    if (c->cislo > 0) {
        // A crate made under a number lives in the unit table rather than the crate list.
        if (jednotky[c->cislo] == c) jednotky[c->cislo] = nullptr;
    } else {
        // Walks the links rather than the items, so taking out the first crate needs no special
        // case. The list item and the crate object are freed separately.
        tjednabedna** link = &seznam_beden;
        while (*link && (*link)->obj != c)
            link = &(*link)->next;
        if (!*link) AssertionFailure("Crate not in the crate list", __FILE__, __LINE__);
        std::unique_ptr<tjednabedna> item(*link);
        *link = item->next;
    }
    free_unit_object(c);
    crate = nullptr;
}

// The record keeps the dead human's identity, skills and looks under a number of its own. Returns
// null when multiplayer has run out of numbers. The unit table owns the record, and destroying it
// takes the short way at the top of destroy_unit_inner.
TQVHuman* VytvorMrtvolku(const TQVHuman& h) {
    int32_t n = 0;
    if (Multiplayer) {
        if (!record_numbers_left()) return nullptr;
        n = njednotek + 1;
        njednotek = n;
    } else {
        n = FindFreeUnitSlot();
    }
    auto r = std::make_unique<TQVHuman>();
    r->DeadUnit = true;
    r->cislo = static_cast<int16_t>(n);
    r->SortNumber = h.SortNumber;
    // In a record this field holds the number the human had while alive.
    r->trvaninapadu = h.cislo;
    r->strana = h.strana;
    r->narod = h.narod;
    r->jmeno = h.jmeno;
    r->pohlavi = h.pohlavi;
    r->povolani = h.povolani;
    r->maxhealth = h.maxhealth;
    r->xs = h.xs;
    r->ys = h.ys;
    r->skills = h.skills;
    r->bskills = h.bskills;
    r->experiences = h.experiences;
    r->limits = h.limits;
    r->attr = h.attr;
    r->AktivniUtok = h.AktivniUtok;
    r->typ_utoku = h.typ_utoku;
    r->rychlost = h.rychlost;
    r->obrana = h.obrana;
    r->dulezitost = h.dulezitost;
    r->last_mission = h.last_mission;
    r->barvakuze = h.barvakuze;
    r->barvavlasu = h.barvavlasu;
    r->colorkod = h.colorkod;
    r->chlavy = h.chlavy;
    r->typxichtu = h.typxichtu;
    r->galery = h.galery;
    r->cxichtu = h.cxichtu;
    r->randomseed = h.randomseed;
    r->Herec = h.Herec;
    r->Voice = h.Voice;
    if (h.portret && UnitStateHooks.dead_portrait)
        r->portret = UnitStateHooks.dead_portrait(*h.portret);
    TQVHuman* rec = r.release();
    jednotky[n] = rec;
    // Sent once the record is in the table, so a handler can look the number up.
    SAIL_event1(ev_dead_record, n);
    return rec;
}

tmrtvola* create_coldmeat(const tmeatcreate& m) {
    auto c = std::make_unique<tmrtvola>();
    c->hex_x = m.hex_x;
    c->hex_y = m.hex_y;
    c->narod = m.narod;
    c->pohlavi = m.pohlavi;
    c->povolani = m.povolani;
    c->strana = m.strana;
    c->podvozek = m.podv;
    c->smer = m.smer;
    c->smerpoh = m.smerpoh;
    c->barvakuze = m.barvakuze;
    c->barvavlasu = m.barvavlasu;
    c->stari = m.stari;
    c->litru_krve = m.litru_krve;
    c->colorkod = m.colorkod.substr(0, 8);
    c->chlavy = 0;
    // The first character of the colour code is used as a digit: a code starting with 7 gives 7,
    // and an empty code or one starting with another character gives 0.
    if (!c->colorkod.empty()) {
        const char ch = c->colorkod[0];
        c->chlavy = static_cast<uint8_t>(ch >= '0' && ch <= '9' ? ch - '0' : 0);
    }
    c->druh_krve = rand_onlydraw(4) + 1;
    // The death picture starts one step back against the direction of movement, while the blood
    // lies on the corpse's own hex. The remainder keeps the index within 0 to 6, so a smerpoh of 9
    // counts as 2.
    const auto back = static_cast<size_t>(c->smerpoh % 7);
    hex_coordinates(c->hex_x - dxh[back], c->hex_y - dyh[back], c->smrtx, c->smrty);
    hex_coordinates(c->hex_x, c->hex_y, c->krevx, c->krevy);
    if (UnitStateHooks.prepare_corpse_pictures) UnitStateHooks.prepare_corpse_pictures(c.get());
    // The list item is allocated before the corpse is released from its owner, so a failed
    // allocation leaks nothing. New corpses go to the head of the list.
    auto item = std::make_unique<tmrtvoly>();
    item->meat = c.release();
    item->next = seznam_mrtvol;
    seznam_mrtvol = item.release();
    return seznam_mrtvol->meat;
}

tmrtvola* create_coldmeat_mastodont(const TQVVehicle& v) {
    tmeatcreate m;
    m.narod = v.narod;
    m.podv = v.podvozek;
    m.strana = v.strana;
    m.hex_x = v.xs;
    m.hex_y = v.ys;
    m.smer = v.smer;
    m.smerpoh = v.smerpoh;
    m.litru_krve = 12;
    return create_coldmeat(m);
}

tmrtvola* create_coldmeat_human(const TQVHuman& h) {
    tmeatcreate m;
    m.narod = h.narod;
    m.pohlavi = h.pohlavi;
    m.povolani = h.povolani;
    m.strana = h.strana;
    m.colorkod = h.colorkod;
    m.barvakuze = h.barvakuze;
    m.barvavlasu = h.barvavlasu;
    m.hex_x = h.xs;
    m.hex_y = h.ys;
    m.smer = h.smer;
    m.smerpoh = h.smerpoh;
    m.litru_krve = (h.povolani == 13 || h.povolani == 20)   ? 2
                   : (h.povolani == 14 || h.povolani == 18) ? 5
                                                            : 12;
    return create_coldmeat(m);
}

// The corpse must be in the list. The drawing side is told while the object still exists; item and
// corpse are freed when the function ends.
void destroy_coldmeat(tmrtvola*& corpse) {
    if (!corpse) return;
    tmrtvoly** link = &seznam_mrtvol;
    while (*link && (*link)->meat != corpse)
        link = &(*link)->next;
    if (!*link) AssertionFailure("Corpse not in the corpse list", __FILE__, __LINE__);
    std::unique_ptr<tmrtvoly> item(*link);
    *link = item->next;
    if (UnitStateHooks.obj_draw_mrtvola_chcipla) UnitStateHooks.obj_draw_mrtvola_chcipla(corpse);
    std::unique_ptr<tmrtvola> owned(corpse);
    corpse = nullptr;
}

void destroy_all_coldmeat() {
    while (seznam_mrtvol) {
        tmrtvola* c = seznam_mrtvol->meat;
        destroy_coldmeat(c);
    }
}

// Returns the flag's id, or 0 when the table is full. The id stays with the flag, whereas its
// index, which prepare_bflag and destroy_bflag take, can change when another flag is removed.
int32_t create_bflag(int32_t side, int32_t x, int32_t y) {
    if (nbflags >= maxbflags) return 0;
    ++nbflags;
    ++bflagsid;
    tBflag& f = bflags[static_cast<size_t>(nbflags)];
    f = tBflag{};
    f.id = static_cast<int16_t>(bflagsid);
    f.x = x;
    f.y = y;
    f.side = static_cast<int16_t>(side);
    f.prot = {0, 56, 71, 100};
    f.range = 17;
    f.height = 100;
    return f.id;
}

void prepare_bflag(int32_t j) {
    if (j < 1 || j > nbflags) return;
    if (UnitStateHooks.prepare_bflag_pictures) UnitStateHooks.prepare_bflag_pictures(j);
}

void destroy_bflag(int32_t j) {
    if (j < 1 || j > nbflags) return;
    if (UnitStateHooks.obj_draw_bflag_chcipla) UnitStateHooks.obj_draw_bflag_chcipla(j);
    // Keeps the table without gaps: with 5 flags, removing number 2 moves 3, 4 and 5 down by one,
    // empties slot 5 and leaves 4. The drawing hook runs before this, while j still means the flag
    // that goes.
    for (int32_t k = j; k < nbflags; ++k)
        bflags[static_cast<size_t>(k)] = bflags[static_cast<size_t>(k) + 1];
    bflags[static_cast<size_t>(nbflags)] = tBflag{};
    --nbflags;
}

void destroy_enviroment(tprekazka*& o) {
    if (!o) return;
    // The reference may be the hex's own entry, which taking the obstacle off the map empties.
    tprekazka* const obstacle = o;
    if (UnitStateHooks.obj_draw_prekazka_chcipla)
        UnitStateHooks.obj_draw_prekazka_chcipla(obstacle);
    if (UnitStateHooks.unreg_see_area) UnitStateHooks.unreg_see_area(obstacle->xs, obstacle->ys);
    remove_env(obstacle);
    std::unique_ptr<tprekazka> owned(obstacle);
    o = nullptr;
}

// The radius is one more than the obstacle's reach but at least 2: reach 0 and 1 both give 2,
// reach 3 gives 4.
void renew_blocking_around(int32_t x, int32_t y, int32_t reach) {
    // A hex blocks its neighbours, and a hex's costs read its neighbours' blocking.
    if (UnitStateHooks.nastav_blokovani_lokalne)
        UnitStateHooks.nastav_blokovani_lokalne(x, y, std::max(reach + 1, 2));
}

// Use this while the game runs; destroy_enviroment alone leaves the blocking as it was, which is
// enough when the whole map is being torn down. Position and reach are read first because the
// obstacle is freed in between.
void destroy_enviroment_in_play(tprekazka*& o) {
    if (!o) return;
    const int32_t x = o->xs, y = o->ys, reach = env_reach(*o);
    destroy_enviroment(o);
    renew_blocking_around(x, y, reach);
}

// Does nothing for a hex off the map, an empty hex, or an obstacle whose kind lies beyond the
// rules' table or is not marked as destroyable.
void DestroyEnvironment(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return;
    tprekazka* o = hexes[y][x].prek;
    if (!o || o->sada > maxenviroments ||
        !defenviroments.enviroments[static_cast<size_t>(o->sada)].destroy)
        return;
    // Sight is withdrawn with the obstacle still standing and added again once it is gone, so what
    // is taken away matches what was registered with the obstacle in the way.
    if (UnitStateHooks.hidden_cameras_look) UnitStateHooks.hidden_cameras_look(x, y, 15, false);
    Look_units_in_sight(nullptr, x, y, false, 0);
    // The obstacle's own position can differ from the hex asked about when it covers several
    // hexes, and it cannot be read after the destruction.
    const int32_t ox = o->xs, oy = o->ys, reach = env_reach(*o);
    destroy_enviroment(o);
    Look_units_in_sight(nullptr, x, y, true, 0);
    if (UnitStateHooks.hidden_cameras_look) UnitStateHooks.hidden_cameras_look(x, y, 15, true);
    // Around the hex asked about, as always, and over the whole of a larger obstacle.
    if (UnitStateHooks.nastav_blokovani_lokalne) UnitStateHooks.nastav_blokovani_lokalne(x, y, 2);
    if (reach > 0) renew_blocking_around(ox, oy, reach);
}

// Walks two rings around the unit, r steps in each of six directions: 6 hexes for the first ring
// and 12 for the second.
void DestroyEnvironmentsUnderBehemoth(const TQVUnit& u) {
    for (int32_t r = 1; r <= 2; ++r) {
        int32_t x = u.xs - r, y = u.ys;
        for (size_t d = 0; d < 6; ++d)
            for (int32_t s = 0; s < r; ++s) {
                DestroyEnvironment(x, y);
                x += dxh[d];
                y += dyh[d];
            }
    }
}

void destroy_game_structures() {
    // Lifts the protection first; otherwise the protected unit would survive the loop below and be
    // lost when the count is zeroed.
    NoDestroyUnit = 0;
    if (UnitStateHooks.fleky_clear) UnitStateHooks.fleky_clear();
    destroy_all_coldmeat();
    for (int32_t i = 1; i <= njednotek; ++i) {
        // The entry is read afresh on each pass, so units already destroyed along with an earlier
        // one, such as a behemoth's weapons, are found empty and skipped.
        TQVUnit* u = jednotky[i];
        if (u) destroy_unit(u, false);
    }
    while (seznam_beden) {
        TQVUnit* c = seznam_beden->obj;
        destroy_crates(c);
    }
    while (nprekazek > 0) {
        tprekazka* o = prekazky[static_cast<size_t>(nprekazek)];
        destroy_enviroment(o);
    }
    // Going from the last flag down means nothing has to be shifted and the indices still to come
    // stay valid.
    for (int32_t j = nbflags; j >= 1; --j)
        destroy_bflag(j);
    njednotek = 0;
    // The records go too: a base kept past its count would point at its freed depot.
    clear_bases();
    // The map goes last, because taking units, crates and obstacles off it works on its hexes.
    map_kill(map);
    map = nullptr;
}

} // namespace kelm
