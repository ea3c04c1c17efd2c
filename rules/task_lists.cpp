// Task list operations, retargeting on a unit's replacement, and requests.
#include "rules/task_lists.h"

#include "rules/env_rules.h"
#include "rules/people_rules.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

namespace kelm {

// Edits the task lists that hang from a unit's ukol, puts one unit in another's place throughout
// the unit table, and keeps the requests that hang from zadosti. Tasks leave a list through
// unlink, whichever function removes them. A request is reached from its requester's list and from
// plnena_zadost of the units serving it, and akceptovana counts down as those finish. The two
// hooks may stay empty; their calls are then skipped.
std::function<void(int32_t, TQVUnit*, TQVUnit*)> AIReassignEnemy;
std::function<void(TQVHuman&)> RecolourToSideHook;

// Built once, on the first call. reassign_tasks consults it only when there is a replacement;
// without one the caller's keep set decides.
const ttaskkinds& set_no_reassign_tasks() {
    static const ttaskkinds kinds = [] {
        ttaskkinds k;
        for (ttaskkind c :
             {ukolnastup, ukolrefuel, ukolvystup, ukolRefuelling, ukolheal, ukolrepair})
            k.set(c);
        return k;
    }();
    return kinds;
}

namespace {

void clear_full_search(TQVUnit* unit) {
    if (unit->FTyp == jednvozidlo) static_cast<TQVVehicle*>(unit)->Full_search = false;
}

// Requests are made by nova_zadost and freed only here.
void free_request(tzadost* z) {
    std::unique_ptr<tzadost> owner(z);
}

// Kinds that remove_first_task drops even when the task is marked as patrol.
bool is_patrol_drop_kind(ttaskkind k) {
    return k == ukolagrhledejcile || k == ukolpause || k == ukolcancel || k == ukolhledejcile;
}

// Unlinks the task that `link` points at.
void unlink(std::shared_ptr<tukol>& link) {
    // The local copy keeps the task alive while the link to it is overwritten, which may have been
    // its last owner. Unlinking B from A, B, C leaves A, C, and B no longer points into the list.
    std::shared_ptr<tukol> t = link;
    link = t->dalsi;
    t->dalsi.reset();
}

} // namespace

std::shared_ptr<tukol> new_task() {
    return std::make_shared<tukol>();
}

void destroy_unit_tasks(TQVUnit* unit) {
    if (!unit) return;
    // Iteratively, so that a long list never recurses through the destructors.
    while (unit->ukol)
        unlink(unit->ukol);
    clear_full_search(unit);
}

void remove_first_task(TQVUnit* unit, bool force) {
    if (!unit || !unit->ukol) return;
    tukol& first = *unit->ukol;
    if (force || !first.patrol || is_patrol_drop_kind(first.druh)) {
        unlink(unit->ukol);
    } else if (first.dalsi) {
        // A finished patrol task goes to the end instead of away, so A, B, C becomes B, C, A.
        // unlink has cleared its dalsi, so hanging it on the tail makes no ring. A patrol task
        // that is alone simply stays first.
        std::shared_ptr<tukol> t = unit->ukol;
        unlink(unit->ukol);
        tukol* last = unit->ukol.get();
        while (last->dalsi)
            last = last->dalsi.get();
        last->dalsi = t;
    }
    unit->nervozita = defml.nerv_base;
    unit->lastnahrx = -1;
    unit->lastnahry = -1;
    clear_full_search(unit);
}

void destroy_task(TQVUnit* unit, const tukol* task) {
    if (!unit || !task) return;
    // Walking the links rather than the tasks lets the head and later tasks be unlinked the same
    // way.
    std::shared_ptr<tukol>* link = &unit->ukol;
    while (*link && link->get() != task)
        link = &(*link)->dalsi;
    if (!*link) return; // not in this list: nothing to unlink
    const bool first = link == &unit->ukol;
    unlink(*link);
    if (first) clear_full_search(unit);
}

void Remove_unit_task(TQVUnit* unit, const TQVUnit* target, ttaskkind kind) {
    if (!unit) return;
    for (tukol* t = unit->ukol.get(); t; t = t->dalsi.get())
        if (t->cilobj == target && t->druh == kind) {
            // Ends the walk at once, since t may be gone after this call. Only the first match is
            // removed; further ones stay.
            destroy_task(unit, t);
            return;
        }
}

// A null new_unit means that old_unit goes without a replacement. old_unit itself must still be
// readable, as its type, health and number are used below.
void reassign_tasks(TQVUnit* old_unit, TQVUnit* new_unit, const ttaskkinds& keep) {
    if (!old_unit || old_unit == new_unit) return;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u) continue;
        if (u->cilcinnosti == old_unit) u->cilcinnosti = new_unit;
        if (u->AttackTarget == old_unit) u->AttackTarget = new_unit;
        if (u->transport == old_unit) u->transport = new_unit;
        if (u->FTyp == jednclovek) {
            auto* h = static_cast<TQVHuman*>(u);
            if (h->je_cilem == old_unit) h->je_cilem = nullptr;
            if (h->Tamer == old_unit) {
                const auto* mastodon = old_unit->FTyp == jednvozidlo
                                           ? static_cast<const TQVVehicle*>(old_unit)
                                           : nullptr;
                // The tamer passes to the replacement only for cl_tiger. Otherwise a living driver
                // of a living mastodont takes over, a dead tamer is dropped and the human
                // recoloured, and in the remaining cases Tamer stays as it is.
                if (new_unit && h->povolani == cl_tiger) {
                    h->Tamer = new_unit;
                } else if (mastodon && mastodon->podvozek == chassis_mastodont &&
                           mastodon->health > 0 && mastodon->driver &&
                           mastodon->driver->health > 0) {
                    h->Tamer = mastodon->driver;
                } else if (old_unit->health <= 0) {
                    h->Tamer = nullptr;
                    if (RecolourToSideHook) RecolourToSideHook(*h);
                }
                // With domovx at -1, domovy holds a unit's number and not a coordinate: -1 and 12
                // mean the unit whose cislo is 12. With no replacement the human's present
                // position becomes its home.
                if (h->domovx == -1 && h->domovy == old_unit->cislo) {
                    if (new_unit) {
                        h->domovy = new_unit->cislo;
                    } else {
                        h->domovx = h->xs;
                        h->domovy = h->ys;
                    }
                }
            }
        }
        for (tukol* t = u->ukol.get(); t;) {
            // Fetched first, because destroy_task cuts the task's dalsi and may free it.
            tukol* next = t->dalsi.get();
            if (t->cilobj == old_unit) {
                if (new_unit) {
                    if (!set_no_reassign_tasks().test(t->druh)) t->cilobj = new_unit;
                } else if (!keep.test(t->druh)) {
                    destroy_task(u, t);
                }
            }
            t = next;
        }
        if (u->FTyp == jednvozidlo) {
            auto* v = static_cast<TQVVehicle*>(u);
            if (v->typ_vozidla == typvozidla_behemoth)
                for (int32_t w = 1; w <= 9; ++w)
                    if (v->BehemothWeapons[w] && v->BehemothWeapons[w]->AttackTarget == old_unit)
                        v->BehemothWeapons[w]->AttackTarget = new_unit;
        }
    }
    for (int32_t side = 1; side <= 9; ++side)
        reassign_enemy(side, old_unit, new_unit);
}

void reassign_enemy(int32_t side, TQVUnit* old_unit, TQVUnit* new_unit) {
    if (AIReassignEnemy) AIReassignEnemy(side, old_unit, new_unit);
}

tzadost* nova_zadost(TQVUnit* unit) {
    // The raw pointer owns the request from here on, and unit's list, if there is a unit, gets it
    // at the front.
    auto* z = std::make_unique<tzadost>().release(); // freed by zrus_zadost
    z->ci = unit;
    z->akceptovana = 0;
    if (unit) {
        z->next = unit->zadosti;
        unit->zadosti = z;
    }
    return z;
}

void zrus_zadost(tzadost* request, bool free) {
    if (!request) return;
    if (TQVUnit* who = request->ci) {
        tzadost** link = &who->zadosti;
        while (*link && *link != request)
            link = &(*link)->next;
        // A request missing from its requester's list is left alone, not even freed.
        if (!*link) return;
        *link = request->next;
        request->next = nullptr;
        if (free)
            free_request(request);
        else
            request->ci = nullptr;
        return;
    }
    if (free) free_request(request);
}

void vyhoveno_zadosti(TQVUnit* unit) {
    if (!unit || !unit->plnena_zadost) return;
    tzadost* z = unit->plnena_zadost;
    unit->plnena_zadost = nullptr;
    // With two units serving, the first call leaves the count at 1 and the second frees the
    // request.
    if (--z->akceptovana <= 0) zrus_zadost(z, true);
}

void zrus_podane_i_plnene_zadosti(TQVUnit* unit) {
    if (!unit) return;
    for (tzadost* z = unit->zadosti; z;) {
        tzadost* next = z->next;
        // A request still being served outlives its requester's list. With ci null, zrus_zadost
        // later skips the list search and just frees it when the last server is done.
        z->ci = nullptr;
        z->next = nullptr;
        // Nobody serves it, so nobody would ever free it.
        if (z->akceptovana <= 0) free_request(z);
        z = next;
    }
    unit->zadosti = nullptr;
    vyhoveno_zadosti(unit);
}

} // namespace kelm
