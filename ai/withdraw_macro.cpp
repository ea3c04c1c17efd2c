// The withdraw macro: every fifth call it takes the badly hurt humans and vehicles of its list
// out of the fight into a withdrawal area, keeps them there until they are healed, and puts them
// meanwhile on the extras of a linked repair macro, which then treats them without its limits.
#include "ai/macro_saving.h"
#include "ai/macros.h"
#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/world/world_builtins.h"
#include "session/orders/task_list_ops.h"

namespace kelm {

namespace {

// A pass of McWithdraw first clears the kept list oldies of units that are gone, healed or no
// longer fit to be held, then admits hurt ones from units, takes those it may command through
// reg_get_unit and last hands out orders through ukoly. The list work lives for one pass only,
// while oldies carries over between passes and is saved with the macro. Macros are reached through
// the shared table mc, and a slot whose wit is empty is passed over.
constexpr int32_t withdraw_pomalost = 5;

// A unit that is gone, or is neither human nor vehicle, counts as healed and so leaves the list.
// With hum_hi 800 and hum_lo 300, a human is admitted at 299, still kept at 799 and released at
// 800; the gap stops units from going in and out on small changes of health.
bool uzdraven(const TMcWithdraw& w, const TQVUnit* u) {
    if (!u) return true;
    if (as_human(u)) return u->health >= w.hum_hi;
    if (as_vehicle(u)) return u->health >= w.veh_hi;
    return true;
}

bool nemocen(const TMcWithdraw& w, const TQVUnit* u) {
    if (as_human(u)) return u->health < w.hum_lo;
    if (as_vehicle(u)) return u->health < w.veh_lo;
    return false;
}

// Being in area_corpse is enough by itself, even for a unit that unit_ready_plus turns down.
bool hoden(const TMcWithdraw& w, const TQVUnit* u) {
    return u && (is_in_areadef(u, w.area_corpse) || unit_ready_plus(u));
}

// The repair record of the linked macro; null when the link names none.
TMcRepair* linked_repair(const TMcWithdraw& w) {
    if (w.repid < 1) return nullptr;
    tmc& m = mc[static_cast<size_t>(mc_slot(w.repid))];
    // The slot may hold a different macro by now, so the id has to match as well as the type.
    return m.id == w.repid && m.typ == mc_repair ? m.rep.get() : nullptr;
}

void informuj(const TMcWithdraw& w, int32_t number, bool on) {
    if (w.repid == 0 || !linked_repair(w)) return;
    if (on)
        AddMcUnit(mc_slot(w.repid), number, 2);
    else
        RemoveMcUnit(mc_slot(w.repid), number, 2);
}

// Type 1 areas are passed by number in param2 with a zero target, type 2 areas as coordinates. Any
// other type gives no order, and the unit keeps its present tasks.
void go_to(TQVUnit& u, const tareadef& area) {
    if (area.typ == 1) {
        tukol* t = nahrad_ukoly_novym(u, true);
        t->druh = 'M';
        t->cilxs = t->cilys = 0;
        t->param2 = area.ar;
    } else if (area.typ == 2) {
        tukol* t = nahrad_ukoly_novym(u, true);
        t->druh = 'M';
        t->cilxs = area.x;
        t->cilys = area.y;
    }
}

// Orders depend on where each unit is now, so a unit still on its way is sent again on the next
// pass.
void ukoly(const TMcWithdraw& w, const tsezn& work) {
    for (int32_t i = 1; i <= work.n; ++i) {
        TQVUnit* u = unit_by_number(work.items[static_cast<size_t>(i)]);
        KELM_ASSERT(u);
        if (TQVHuman* h = as_human(u)) {
            if (!is_in_areadef(h, w.area_hum)) {
                go_to(*h, w.area_hum);
            } else if (!h->jeuvnitr) {
                destroy_unit_tasks(h);
            } else if (as_vehicle(h->jeuvnitr)) {
                // Here the order goes to the vehicle carrying the human and replaces that
                // vehicle's own tasks.
                nahrad_ukoly_novym(*h->jeuvnitr, true)->druh = 'U';
            } else {
                nahrad_ukoly_novym(*h, true)->druh = 'u';
            }
        } else if (TQVVehicle* v = as_vehicle(u)) {
            if (!is_in_areadef(v, w.area_veh))
                go_to(*v, w.area_veh);
            else if (v->driver)
                nahrad_ukoly_novym(*v, true)->druh = 'U';
            else
                destroy_unit_tasks(v);
        }
    }
}

} // namespace

void StartMcWithdraw(int32_t mci, const tvalue* units, int32_t repid) {
    tmc& m = mc[static_cast<size_t>(mci)];
    auto w = std::make_unique<TMcWithdraw>();
    w->id = m.id;
    w->repid = repid > 0 ? repid : 0;
    if (units) {
        w->units = list_ints(units);
        w->has_units = true;
    }
    if (const TMcRepair* r = linked_repair(*w)) {
        auto area = [](tareadef& def, int32_t place) {
            // A negative place leaves the area at its default. The areas are copied at the start,
            // and the passes do not consult the repair macro's places again.
            if (place >= 0) def = {1, place, 0, 0, 0};
        };
        area(w->area_hum, r->hum_place);
        area(w->area_veh, r->veh_place);
        area(w->area_corpse, r->repv_place);
    }
    m.wit = std::move(w);
}

void McWithdraw(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.wit) return;
    TMcWithdraw& w = *m.wit;
    ++w.internal;
    // The counter is saved, so a macro loaded with 3 does its work on the second call.
    if (w.internal % withdraw_pomalost != 0) return;
    w.internal = 0;
    init_get_unit(mci);
    // Going downwards keeps the indices still to be visited valid when an entry is removed.
    for (int32_t i = w.oldies.n; i >= 1; --i)
        if (!unit_by_number(w.oldies.items[static_cast<size_t>(i)])) excl_sezn_index(i, w.oldies);
    // A dead link is dropped for good, before the loops below report units to it.
    if (w.repid >= 1 && !linked_repair(w)) w.repid = 0;
    tsezn work;
    for (int32_t i = w.oldies.n; i >= 1; --i) {
        const int32_t n = w.oldies.items[static_cast<size_t>(i)];
        const TQVUnit* u = unit_by_number(n);
        if (uzdraven(w, u) || !hoden(w, u)) {
            excl_sezn_index(i, w.oldies);
            informuj(w, n, false);
        } else if (can_get_unit(w.id, u)) {
            incl_sezn(n, work);
        }
    }
    for (int32_t n : w.units) {
        const TQVUnit* u = unit_by_number(n);
        // The check against oldies also skips a number listed twice in units, once its first copy
        // is admitted.
        if (!u || is_in_sezn(n, w.oldies)) continue;
        if (nemocen(w, u) && hoden(w, u) && can_get_unit(w.id, u)) {
            incl_sezn(n, w.oldies);
            incl_sezn(n, work);
            informuj(w, n, true);
        }
    }
    // A script event's handler may close the macro while it takes its units.
    auto gone = [&] { return m.wit.get() != &w; };
    for (int32_t i = 1; i <= work.n; ++i) {
        TQVUnit* u = unit_by_number(work.items[static_cast<size_t>(i)]);
        if (!u) continue;
        reg_get_unit(u);
        if (gone()) {
            act_mc = -1;
            return;
        }
        TQVVehicle* v = as_vehicle(u);
        // The driver is taken along with the vehicle but not added to work, so ukoly gives it no
        // order of its own.
        if (v && v->driver && !is_in_sezn(v->driver->cislo, work) &&
            can_get_unit(w.id, v->driver)) {
            reg_get_unit(v->driver);
            if (gone()) {
                act_mc = -1;
                return;
            }
        }
    }
    ukoly(w, work);
    done_get_unit(mci);
}

void DestroyMcWithdraw(int32_t mci) {
    mc[static_cast<size_t>(mci)].wit.reset();
}

void Save_McWithdraw(const TMcWithdraw& w) {
    save_keyword_value(C_IDENT, w.id);
    save_keyword_value(C_REGID, w.repid);
    save_keyword_value(C_SEQ_REC, w.internal);
    // A list that was given but is empty is still written, so that has_units survives loading.
    if (w.has_units) {
        wrc(C_UNITS);
        wri(0);
        ind();
        save_plist(w.units);
        unind();
    }
    if (w.oldies.n > 0) {
        wrc(C_UNITS);
        wri(1);
        ind();
        save_sezn(w.oldies);
        unind();
    }
    wrc(C_LIMITS);
    // Load_McWithdraw insists on this count and reads the four limits in the same order.
    wri(4);
    ln();
    ind();
    wri(w.hum_hi);
    wri(w.hum_lo);
    wri(w.veh_hi);
    wri(w.veh_lo);
    ln();
    unind();
    auto area = [](int32_t index, const tareadef& def) {
        wrc(C_AREA);
        wri(index);
        save_areadef0(def);
        ln();
    };
    area(1, w.area_hum);
    area(2, w.area_veh);
    area(0, w.area_corpse);
}

std::unique_ptr<TMcWithdraw> Load_McWithdraw() {
    auto w = std::make_unique<TMcWithdraw>();
    *w = TMcWithdraw{};
    // Without a C_LIMITS entry the limits stay zero, and then only a health below 0 would count as
    // hurt.
    w->hum_hi = w->hum_lo = w->veh_hi = w->veh_lo = 0;
    auto i16 = [] { return static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX)); };
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return w;
        case C_IDENT:
            w->id = rdi();
            break;
        case C_REGID:
            w->repid = rdi();
            break;
        case C_SEQ_REC:
            w->internal = i16();
            break;
        case C_UNITS: {
            const int32_t index = rdi();
            if (index == 0) {
                w->units.clear();
                load_plist(w->units);
                w->has_units = true;
            } else if (index == 1) {
                load_sezn(w->oldies);
            } else {
                error("Load error.");
            }
            break;
        }
        case C_LIMITS:
            if (rdi() != 4) error("Load error.");
            w->hum_hi = i16();
            w->hum_lo = i16();
            w->veh_hi = i16();
            w->veh_lo = i16();
            break;
        case C_AREA: {
            const int32_t index = rdi();
            if (index < 0 || index > 2) error("Load error.");
            load_areadef(index == 1 ? w->area_hum : index == 2 ? w->area_veh : w->area_corpse);
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
