// The object layer (see object_layer.h).
#include "drawing/object_layer.h"

#include "core/diag/assertion.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/startup/settings_files.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/object_frame.h"
#include "map/craters.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/anim_list.h"
#include "pictures/draw_data.h"
#include "pictures/picset.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelm {

namespace U_objdraw {
PLayer layer;
POGLLayer ogllayer;
std::vector<TRegObj> reg_obj2;
int32_t nregobj2 = 0;
bool reg_obj_sort = false;
bool debug_objlayer_rect_mode = false, debug_ground_rect_mode = false, specsavemode = false;
bool vypnout_fleky = false;
int32_t redrawn_rects = 0;
TRedrawTotals redrawn_totals;
} // namespace U_objdraw

using namespace U_objdraw;

namespace {

constexpr int32_t kGrowBy = 1000;

TRect view_rect() {
    return Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy);
}

void create_obj_layer() {
    layer = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1), "obj");
    clear_layer_zbuffer(layer.get(), 0);
}

bool player_sees_all() {
    return druh_fogu != 0 || ktery_hrac == 9;
}

// The displayed fog of a hex is seen (or the fog does not apply).
bool hex_shown(int32_t x, int32_t y) {
    return player_sees_all() || hexes[y][x].draw_fog == cfs_free;
}

bool class_hidden(int32_t typ) {
    switch (typ) {
    case crebobjtype_jedn:
    case crebobjtype_flag:
        return vypnout_jednotky;
    case crebobjtype_prek:
        return vypnout_prekazky;
    case crebobjtype_mrtv:
        return !EngineOptions.ColdMeats;
    case crebobjtype_flek:
        return vypnout_fleky;
    default:
        return false;
    }
}

void register_units() {
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u || !u->placed) continue;
        update_draw_xyz(*u);
        if (TQVHuman* h = as_human(u)) {
            int32_t fog = 0;
            if (h->jeuvnitr && h->jeuvnitrvidet == 1 && as_building(h->jeuvnitr))
                fog = jakej_je_fog_pro_budovu(*as_building(h->jeuvnitr));
            else if (!unit_visible_to_player(*h) || h->jeuvnitr)
                fog = 2;
            prep_clovek_(*h, fog);
        } else if (TQVVehicle* v = as_vehicle(u)) {
            prep_auto_(*v, unit_visible_to_player(*v) ? 0 : 2);
        } else if (TQVBuilding* b = as_building(u)) {
            prep_budova_(*b, jakej_je_fog_pro_budovu(*b));
        } else if (u->FTyp == jednbedny) {
            // Crates the map numbered live in the unit table: drawn as the crate list's are.
            if (invalid_hex(u->xs, u->ys) || !hex_shown(u->xs, u->ys)) continue;
            prep_bedny_(*u, 0);
        } else {
            KELM_ASSERT(false);
            continue;
        }
        obj_draw2_reg_rp(u->draw_rp, crebobjtype_jedn);
    }
}

// Each crater with its own fog value: drawn once the player has seen its hex.
void register_craters() {
    for (int32_t i = fleky_getfirst(); i >= 0; i = fleky_getnext()) {
        tflek& f = fleky[size_t(i)];
        prep_flek(f, f.fog);
        obj_draw2_reg_rp(f.draw_rp, crebobjtype_flek);
    }
}

void register_obstacles() {
    TRect view;
    mvr2rect(view);
    const bool sees_all = player_sees_all();
    const THexPoints points;
    // An obstacle's two registrations, and then their lists and items, are asked for a few
    // obstacles ahead, in stages as each step's pointers come: the pictures drawn since the last
    // frame have pushed them out of the processor's caches, and each is a walk of pointers.
    // Without, the obstacles' registration waits for memory a third of its time.
    auto ahead = [](int32_t i) { return i <= nprekazek ? prekazky[size_t(i)] : nullptr; };
    for (int32_t i = 1; i <= nprekazek; ++i) {
        if (const tprekazka* a = ahead(i + 4)) {
            __builtin_prefetch(a->draw_rp);
            __builtin_prefetch(a->draw_old_rp);
        }
        if (const tprekazka* a = ahead(i + 2))
            for (const TRegPic* rp : {a->draw_rp, a->draw_old_rp})
                if (rp) rp->prefetch_list();
        if (const tprekazka* a = ahead(i + 1))
            for (const TRegPic* rp : {a->draw_rp, a->draw_old_rp})
                if (rp) rp->prefetch_items();
        tprekazka* o = prekazky[size_t(i)];
        if (!o) AssertionFailure("prekazky[" + std::to_string(i) + "] = nil!", __FILE__, __LINE__);
        if (invalid_hex(o->xs, o->ys))
            AssertionFailure("neplatny hex prekazky " + std::to_string(i), __FILE__, __LINE__);
        if (!o->draw_rp) o->draw_rp = new_registration("prekazka");
        if (!o->draw_old_rp) o->draw_old_rp = new_registration("prekazka");
        int32_t fog = 0;
        if (!sees_all) {
            const int32_t t = sectors_get_zobrfog_old(o->xs, o->ys);
            fog = t == 0 ? 0 : t == 1 ? 1 : 2;
        }
        prep_prekazka_in(*o, fog, view, points);
        obj_draw2_reg_rp(o->draw_rp, crebobjtype_prek);
    }
}

void register_crates() {
    for (tjednabedna* c = seznam_beden; c; c = c->next) {
        TQVUnit* k = c->obj;
        if (!k) continue;
        if (invalid_hex(k->xs, k->ys)) AssertionFailure("neplatny hex bedny!", __FILE__, __LINE__);
        if (!hex_shown(k->xs, k->ys)) continue;
        prep_bedny_(*k, 0);
        obj_draw2_reg_rp(k->draw_rp, crebobjtype_jedn);
    }
}

void register_corpses() {
    for (tmrtvoly* c = seznam_mrtvol; c; c = c->next) {
        tmrtvola* m = c->meat;
        if (!m) continue;
        if (invalid_hex(m->hex_x, m->hex_y))
            AssertionFailure("neplatny hex mrtvoly", __FILE__, __LINE__);
        prep_mrtvola_(*m, hex_shown(m->hex_x, m->hex_y) ? 0 : 2);
        if (m->draw_rp) obj_draw2_reg_rp(m->draw_rp, crebobjtype_mrtv);
    }
}

void register_flags() {
    for (int32_t i = 1; i <= nbflags; ++i) {
        tBflag& f = bflags[size_t(i)];
        if (invalid_hex(f.x, f.y))
            AssertionFailure("neplatny hex bflag[" + std::to_string(i) + "]!", __FILE__, __LINE__);
        int32_t fog = 2;
        if (hex_shown(f.x, f.y) || f.side == ktery_hrac) {
            fog = 0;
        } else if (TQVBuilding* b = as_building(hexes[f.y][f.x].jedn)) {
            if (unit_visible_to_player(*b)) fog = 0;
        }
        prep_flag_(f, fog);
        if (f.draw_rp) obj_draw2_reg_rp(f.draw_rp, crebobjtype_flag);
    }
}

// Every remembered image, from entry 0: the store holds 0..nfogobj-1.
void register_fog_objects() {
    if (ktery_hrac == 9) return;
    for (int32_t j = 0; j < nfogobj; ++j) {
        tfogobj* o = fogobjs[size_t(j)].get();
        if (!o) continue;
        if (o->typ == fogobj_building && o->fogobj) {
            prep_budova_(*o->fogobj, 1);
            obj_draw2_reg_rp(o->fogobj->draw_rp, crebobjtype_jedn);
        } else if (o->typ == fogobj_crate) {
            TQVUnit& k = fogobj_get_bedna(j);
            prep_bedny_(k, 1);
            obj_draw2_reg_rp(k.draw_rp, crebobjtype_jedn);
            fogobj_set_bedna(j);
        } else {
            KELM_ASSERT(false);
        }
    }
}

void drop_change_marks() {
    for (int32_t i = 0; i < nregobj2; ++i)
        if (TRegPic* rp = reg_obj2[size_t(i)].rp) rp->flag = false;
}

} // namespace

bool unit_visible_to_player(const TQVUnit& u) {
    if (player_sees_all()) return true;
    const int32_t g = viewing_fog_group();
    return g >= 0 && g < 10 && u.kdokolikvidi[size_t(g)] > 0;
}

int32_t jakej_je_fog_pro_budovu(const TQVBuilding& b) {
    return unit_visible_to_player(b) ? 0 : 2;
}

void objdraw_init() {
    if (!layer) create_obj_layer();
    if (!ogllayer) ogllayer = create_ogllayerZ(*layer);
    fleky_init();
}

void objdraw_close() {
    fleky_close();
    ogllayer.reset();
    layer.reset();
    reg_obj2.clear();
    nregobj2 = 0;
}

void objdraw_resize() {
    layer.reset();
    create_obj_layer();
    animlist_init(mvr.idx, mvr.idy);
    ogllayer = create_ogllayerZ(*layer);
}

void objdraw_tick() {
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u || !u->placed || !u->novacinnost || u->draw_newcin_seen) continue;
        if (TQVHuman* h = as_human(u))
            draw_cloveknewcin(*h);
        else if (TQVVehicle* v = as_vehicle(u))
            draw_autonewcin(*v);
    }
}

void obj_draw2_reg_rp(TRegPic* rp, int32_t typ) {
    if (!rp) return;
    TRect r;
    rp->get_rect(r);
    if (r.Right <= r.Left || r.Bottom <= r.Top || !rect_over_rect(r, view_rect())) return;
    if (nregobj2 >= int32_t(reg_obj2.size())) reg_obj2.resize(reg_obj2.size() + kGrowBy);
    TRegObj e{!rp->flag, rp->vis, typ, -r.Bottom, rp};
    if (!e.static_) rectman_addobj(r);
    if (!reg_obj_sort) {
        reg_obj2[size_t(nregobj2++)] = e;
        return;
    }
    // Ordered by y from largest to smallest; an equal bottom edge goes after the ones there.
    int32_t at = nregobj2;
    while (at > 0 && reg_obj2[size_t(at - 1)].y < e.y) {
        reg_obj2[size_t(at)] = reg_obj2[size_t(at - 1)];
        --at;
    }
    reg_obj2[size_t(at)] = e;
    ++nregobj2;
    for (int32_t i = 1; i < nregobj2; ++i)
        if (reg_obj2[size_t(i - 1)].y < reg_obj2[size_t(i)].y)
            AssertionFailure("chyba trizeni pole v objdraw2_reg_rp.", __FILE__, __LINE__);
}

void objdraw_prepare() {
    if (!layer || !map) {
        ground_finish();
        return;
    }
    if (debug_objlayer_rect_mode) clear_layer(layer.get(), 0);
    nregobj2 = 0;
    reg_obj_sort = true;
    register_units();
    reg_obj_sort = false;
    register_craters();
    register_obstacles();
    register_crates();
    register_corpses();
    register_flags();
    register_fog_objects();
    drop_change_marks();
    obj_delchange();
    obj_draw2_ro();
}

void obj_clear_unit_changes() {
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]) u->changed = false;
}

namespace {

// A changed rectangle is drawn in bands, ground and objects clipped to each band: a band of the
// view's width in both layers stays in the processor's cache between the ground's copy and the
// objects drawn over it, where a whole view of 1920 x 1080 falls out of it. Every pixel comes
// out the same: the fog copy is planned for the whole rectangle, the pictures are clipped
// pixel-exactly and drawn in the same order.
constexpr int32_t kBandRows = kGroundCopyBandRows;

// The registered objects whose pictures overlap a rectangle and whose class is shown, in list
// order with their pictures' rectangles: found once for a changed rectangle, drawn band by band.
struct TOverlapping {
    TRect rect;
    TRegPic* rp;
    bool visible;
};
std::vector<TOverlapping> overlapping;

void find_overlapping(const TRect& r) {
    overlapping.clear();
    for (int32_t i = 0; i < nregobj2; ++i) {
        const TRegObj& e = reg_obj2[size_t(i)];
        if (class_hidden(e.typ)) continue;
        TRect pr;
        e.rp->get_rect(pr);
        if (rect_over_rect(pr, r)) overlapping.push_back({pr, e.rp, e.visible});
    }
}

// The three passes over the objects found, within r (map coordinates).
void draw_overlapping(const TRect& r) {
    for (const TOverlapping& o : overlapping)
        if (!o.visible && rect_over_rect(o.rect, r)) draw_obj_(layer.get(), *o.rp);
    for (const TOverlapping& o : overlapping)
        if (o.visible && rect_over_rect(o.rect, r)) draw_obj_(layer.get(), *o.rp);
    for (const TOverlapping& o : overlapping)
        if (o.visible && rect_over_rect(o.rect, r)) draw_obj_v_(layer.get(), *o.rp);
}

// Band i of a changed rectangle r: rows r.Top + i * kBandRows on, at most kBandRows of them.
TRect band_of(const TRect& r, int32_t i) {
    TRect band = r;
    band.Top = r.Top + i * kBandRows;
    band.Bottom = std::min(r.Bottom, band.Top + kBandRows);
    return band;
}

// The objects found, band by band: each band's lists hold, in list order, the objects whose
// pictures overlap the band, those not visible and those visible apart, so that a band's passes
// walk their own objects only.
struct TBandObjects {
    std::vector<const TOverlapping*> hidden, visible;
};
std::vector<TBandObjects> band_objects;

void sort_into_bands(const TRect& r) {
    const int32_t bands = (r.Bottom - r.Top + kBandRows - 1) / kBandRows;
    if (int32_t(band_objects.size()) < bands) band_objects.resize(size_t(bands));
    for (int32_t i = 0; i < bands; ++i) {
        band_objects[size_t(i)].hidden.clear();
        band_objects[size_t(i)].visible.clear();
    }
    for (const TOverlapping& o : overlapping) {
        // The bands the picture's rows reach, and one more on each side for the test to decide.
        const int32_t first = std::max(0, (o.rect.Top - r.Top) / kBandRows - 1);
        const int32_t last = std::min(bands - 1, (o.rect.Bottom - r.Top) / kBandRows + 1);
        for (int32_t i = first; i <= last; ++i)
            if (rect_over_rect(o.rect, band_of(r, i))) {
                TBandObjects& lists = band_objects[size_t(i)];
                (o.visible ? lists.visible : lists.hidden).push_back(&o);
            }
    }
}

// The three passes over one band's objects: those not visible, then the visible twice. The
// registrations ahead that a pass draws are asked for early in stages, their lists and then
// their items once the step before has come: each is a walk of pointers the processor cannot
// foresee.
void draw_band(int32_t i) {
    const TBandObjects& lists = band_objects[size_t(i)];
    auto pass = [](const std::vector<const TOverlapping*>& list, auto&& draw) {
        const size_t n = list.size();
        for (size_t k = 0; k < n; ++k) {
            if (k + 6 < n) __builtin_prefetch(list[k + 6]->rp);
            if (k + 4 < n) list[k + 4]->rp->prefetch_list();
            if (k + 2 < n) list[k + 2]->rp->prefetch_items();
            draw(*list[k]);
        }
    };
    // The band's clip and the view stay as they are through its passes.
    const TRegDrawing to(layer.get());
    pass(lists.hidden, [&](const TOverlapping& o) { draw_obj_(to, *o.rp); });
    pass(lists.visible, [&](const TOverlapping& o) { draw_obj_(to, *o.rp); });
    pass(lists.visible, [&](const TOverlapping& o) { draw_obj_v_(to, *o.rp); });
}

} // namespace

void obj_draw2_ro() {
    const TRect view = view_rect();
    TRect r;
    int32_t type = 0;
    bool full = false;
    while (sectors_ready() && sectors_get_ground_to_draw(r, type, full))
        if (rect_over_rect(r, view)) rectman_addobj(r);
    if (debug_ground_rect_mode) rectman_addobj(view);
    int32_t sx = 0, sy = 0;
    if (rectman_getscroll(sx, sy)) layer_scroll(layer.get(), sx, sy);
    if (objlayer_savemode) clear_layer(layer.get(), 0);
    redrawn_rects = 0;
    ++redrawn_totals.frames;
    redrawn_totals.view_pixels += int64_t(mvr.idx) * mvr.idy;
    rectman_optobj(view);
    // Nothing the ground's copy and the objects draw changes a palette.
    const TPalettesHeld held;
    while (rectman_getobj(r)) {
        // A malformed rectangle ("crazy rect in objrects!") is passed over.
        if (crazyrect(r) || r.Right <= r.Left || r.Bottom <= r.Top) continue;
        croptomvr(r);
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        TRect v;
        translate_tomvr(r, v);
        animlist_add_rect(v);
        const TGroundCopyPlan plan = objlayer_savemode ? TGroundCopyPlan{} : ground_plan_rect(r);
        find_overlapping(r);
        sort_into_bands(r);
        for (int32_t i = 0; r.Top + i * kBandRows < r.Bottom; ++i) {
            const TRect band = band_of(r, i);
            translate_tomvr(band, v);
            set_new_cliper_r(layer.get(), v);
            if (!objlayer_savemode) ground_draw_planned(plan, band.Top, band.Bottom, layer.get());
            if (GroundLayerHooks.over_ground) GroundLayerHooks.over_ground(band);
            draw_band(i);
            layer_kill_old_cliper(layer.get());
        }
        ++redrawn_rects;
        ++redrawn_totals.rects;
        redrawn_totals.pixels += int64_t(r.Right - r.Left) * (r.Bottom - r.Top);
    }
    // The ground no copy asked for (its rectangles are copied whole, unless the layer is saved).
    ground_frame_drawn();
}

void obj_draw2(const TRect& r) {
    TRect v;
    translate_tomvr(r, v);
    animlist_add_rect(v);
    find_overlapping(r);
    draw_overlapping(r);
}

tlayer* get_it_obj() {
    return layer.get();
}

TOGLLayer* get_it_obj_OGL() {
    return ogllayer.get();
}

void obj_draw_necojineho_opustilo_mapu(TRegPic*& rp1, TRegPic*& rp2) {
    if (rp1 && rp2) {
        TRect a, b, u;
        rp1->get_rect(a);
        rp2->get_rect(b);
        joinrects(a, b, u);
        if (u.Right > u.Left && u.Bottom > u.Top) rectman_addobj(u);
        free_registration(rp1);
        free_registration(rp2);
    }
    rp1 = nullptr;
    rp2 = nullptr;
}

void obj_draw_jednotka_opustila_mapu(TQVUnit& u) {
    try {
        obj_draw_necojineho_opustilo_mapu(u.draw_rp, u.draw_old_rp);
    } catch (const std::exception& e) {
        IgnoreNextErrorStack = true;
        throw Exception(std::string("procedure obj_draw_jednotka_opustila_mapu(obj:PQVUnit); ") +
                        e.what());
    }
}

void obj_draw_bflag_chcipla(tBflag& f) {
    obj_draw_necojineho_opustilo_mapu(f.draw_rp, f.draw_old_rp);
}

void obj_draw_mrtvola_chcipla(tmrtvola& m) {
    obj_draw_necojineho_opustilo_mapu(m.draw_rp, m.draw_old_rp);
}

void obj_draw_prekazka_chcipla(tprekazka& o) {
    try {
        obj_draw_necojineho_opustilo_mapu(o.draw_rp, o.draw_old_rp);
    } catch (const std::exception&) {
        o.draw_rp = o.draw_old_rp = nullptr;
    }
}

} // namespace kelm
