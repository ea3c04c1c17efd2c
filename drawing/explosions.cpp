// Explosions (see explosions.h).
#include "drawing/explosions.h"

#include "core/diag/debug_log.h"
#include "core/text/keyword_stream.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/shared_sprites.h"
#include "drawing/warps.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/media_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "session/game_clock.h"

#include <algorithm>

namespace kelm {

// Runs explosion animations in a fixed slot table, exp_table, shared by creation, ticking, drawing
// and saving. vybuch_generuj takes the first free slot, plays a sound, asks priradsadu for a
// picture set and may leave a crater. vybuch_tick moves the frame on until the animation ends and
// frees the slot, while vybuch_draw only reads the table. Saving walks the used slots with a
// cursor record, and loading refills the table from empty. InitVybuchy must have listed the sound
// files before an explosion can be heard. Teleports bypass the table and become warps.
const std::array<const char*, c_vybuch_LAST + 1> NazvyAdresaru = {
    "",         "VehicleExpl",  "GunHit",       "MortarHit", "Materialization", "MineExpl",
    "Other",    "SibRocketHit", "BuildingExpl", "MortarHit", "BuildingExpl",    "VehicleExpl",
    "MineExpl", "MortarHit"};
std::array<std::vector<std::string>, c_vybuch_LAST + 1> NazvyVybuchu;
std::array<texp, cexp> exp_table;

namespace {

void free_slot(texp& e) {
    e.valid = false;
    e.frame = 0;
}

// Tells whether the viewing fog group sees a unit standing on the hex. The hex must be valid,
// because it is used as an index unchecked; a group outside 0..9 counts as seeing nothing.
bool viewer_sees_unit_on(int32_t hx, int32_t hy) {
    const TQVUnit* u = hexes[hy][hx].jedn;
    const int32_t g = viewing_fog_group();
    return u && g >= 0 && g <= 9 && u->kdokolikvidi[static_cast<size_t>(g)] > 0;
}

void crater(int32_t hx, int32_t hy, int32_t sm, int32_t type) {
    if (EffectHooks.fleky_create_new) EffectHooks.fleky_create_new(hx, hy, sm, type);
}

} // namespace

int32_t priradsadu(int32_t kind) {
    const int32_t n = std::min(ndefExplosions, MaxDefExplosions);
    if (n < 1) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return 1;
    }
    const int32_t r = rand_dranim(n);
    for (int32_t i = 1; i <= n; ++i) {
        // Visits each set once, starting after the random r and wrapping round. With n = 4 and r =
        // 2 the order is 4, 1, 2, 3. If no set allows the kind, set 1 is returned.
        const int32_t k = ((r + i) % n) + 1;
        if (kind >= 1 && kind <= cmax_explosion_types &&
            defExplosion[static_cast<size_t>(k)].types[static_cast<size_t>(kind)])
            return k;
    }
    return 1;
}

void vybuch_generuj(int32_t hx, int32_t hy, int32_t sm, int32_t kind, int32_t styl, int32_t frame,
                    bool forcedraw) {
    texp* e = nullptr;
    for (texp& s : exp_table)
        if (!s.valid) {
            e = &s;
            break;
        }
    // With all slots taken the request is dropped silently, before any sound, crater or random
    // draw.
    if (!e) return;
    if (!valid_hex(hx, hy) || sm < 0 || sm > 6) {
        effects_assertion("neplatny hex pro zalozeni vybuchu!", __FILE__, __LINE__);
        return;
    }
    if (kind >= c_vybuch_FIRST && kind <= c_vybuch_LAST) {
        const std::vector<std::string>& files = NazvyVybuchu[static_cast<size_t>(kind)];
        // An empty list means no sound and no draw from rand_onlydraw, whose range would otherwise
        // be zero.
        if (!files.empty()) {
            const std::string& name =
                files[static_cast<size_t>(rand_onlydraw(static_cast<int32_t>(files.size())))];
            const std::string file =
                std::string(NazvyAdresaru[static_cast<size_t>(kind)]) + "\\" + name;
            int32_t px = 0, py = 0;
            // Materialisation is the one kind played without a position, so its coordinates stay
            // 0, 0.
            if (kind != c_materializace) hex_coordinates(hx, hy, px, py);
            if (EffectHooks.zvuk_vybuchu)
                EffectHooks.zvuk_vybuchu(file, px, py, kind != c_materializace);
        }
    }
    e->valid = true;
    e->hx = hx;
    e->hy = hy;
    e->sm = static_cast<uint8_t>(sm);
    e->styl = static_cast<uint8_t>(styl);
    e->frame = static_cast<uint8_t>(frame);
    // A placeholder: each known kind below replaces it, and an unknown kind frees the slot.
    e->sada = -2;
    // Terrain kinds 4 and 5 are water: an impact there splashes and leaves no crater.
    const bool water = hexes[hy][hx].teren == 4 || hexes[hy][hx].teren == 5;
    // The number given to priradsadu indexes the sets' types flags and is not the c_vybuch
    // constant: a mortar impact is kind 3 but asks for 4 on land and 5 on water. Cases that do not
    // set styl keep the caller's value.
    switch (kind) {
    case c_vybuch_vozidla:
        e->sada = priradsadu(1);
        crater(hx, hy, sm, 2);
        break;
    case c_vybuch_dopadu_dela_nebo_bazuky:
        e->sada = priradsadu(water ? 3 : 2);
        e->styl = water ? 0 : 1;
        if (!water) crater(hx, hy, sm, 1);
        break;
    case c_vybuch_dopadu_minometu:
        e->sada = priradsadu(water ? 5 : 4);
        e->styl = water ? 0 : 1;
        if (!water) crater(hx, hy, sm, 1);
        break;
    case c_materializace:
        e->sada = priradsadu(6);
        break;
    case c_vybuch_miny:
        e->sada = priradsadu(1);
        e->styl = 0;
        crater(hx, hy, sm, 2);
        break;
    case c_kelmitova_svine:
        // This kind takes no set from the rules; -1 sends tick and draw down their own branches,
        // which use pg_sib_new.
        e->sada = -1;
        crater(hx, hy, sm, 4);
        break;
    case c_vybuch_budova:
        e->sada = priradsadu(8);
        crater(hx, hy, sm, 4);
        break;
    case c_vybuch_dopadu_timebazuky:
        e->sada = priradsadu(9);
        e->styl = 0;
        break;
    case c_vybuch_mala_budova:
        e->sada = priradsadu(10);
        crater(hx, hy, sm, 3);
        break;
    case c_vybuch_zasah_raketou_big:
        e->sada = priradsadu(11);
        e->styl = 0;
        crater(hx, hy, sm, 2);
        break;
    case c_vybuch_oil_barel:
        e->sada = priradsadu(12);
        e->styl = 0;
        crater(hx, hy, sm, 2);
        break;
    case c_vybuch_zasah_raketou_small:
        e->sada = priradsadu(13);
        e->styl = 0;
        break;
    default:
        free_slot(*e);
        effects_assertion("vybuchy: neznamy typ vybuchu pri pozadavku na novy", __FILE__, __LINE__);
        return;
    }
    // Fog hides only the picture. The sound has already played and the crater has already been
    // made by now, so moving this test up would change both.
    if (!forcedraw && sectors_get_zobrfog_old(hx, hy) != 0 && druh_fogu != 2 && ktery_hrac != 9 &&
        !viewer_sees_unit_on(hx, hy))
        free_slot(*e);
}

void vybuch_materializace(int32_t hx, int32_t hy, bool forcedraw) {
    vybuch_generuj(hx, hy, 6, c_materializace, 0, 0, forcedraw);
}

void vybuch_teleport(int32_t hx, int32_t hy, int32_t /*styl*/) {
    if (!valid_hex(hx, hy)) return;
    if (sectors_get_zobrfog_old(hx, hy) != 0 && druh_fogu == 0 && ktery_hrac != 9) return;
    int32_t px = 0, py = 0;
    hex_coordinates(hx, hy, px, py);
    warp_new(px, py - 30, TeleportDelay);
}

void vybuch_tick() {
    for (int32_t j = 0; j < cexp; ++j) {
        texp& e = exp_table[static_cast<size_t>(j)];
        if (!e.valid) continue;
        if (e.sada == -1) {
            // The frame rises on every fourth tick, so a bomb started at frame 0 lasts about 120
            // ticks before its slot is freed.
            if (e.frame >= 30)
                free_slot(e);
            else if (tick % 4 == 0)
                ++e.frame;
            continue;
        }
        // The slot number shifts the turn, spreading the work over three ticks: slot 0 has its
        // turn on ticks 3 and 6, slot 1 on 2 and 5, slot 2 on 1 and 4.
        if ((tick + j) % crelspeed != 0) continue;
        const TPicSet* set = e.sada >= 1 && e.sada <= MaxDefExplosions
                                 ? pg_exploze[static_cast<size_t>(e.sada)].get()
                                 : nullptr;
        const int32_t count = set ? set->GetPics_count() : 0;
        // A missing set or a sada out of range gives a count of 0, so the slot is freed here and
        // never reaches the defExplosion index below. With 8 pictures, frame 8 stays on show until
        // the slot's next turn.
        if (e.frame >= count) {
            free_slot(e);
            continue;
        }
        // A set without a speed advances every time its slot's turn comes.
        const int32_t speed = std::max(1, defExplosion[static_cast<size_t>(e.sada)].speed);
        if (tick % speed == 0) ++e.frame;
    }
}

void vybuch_draw() {
    for (int32_t j = cexp - 1; j >= 0; --j) {
        const texp& e = exp_table[static_cast<size_t>(j)];
        // Pictures count from 1, so an explosion started at frame 0 stays unseen until its first
        // advance.
        if (!e.valid || e.frame == 0) continue;
        if (!valid_hex(e.hx, e.hy) || e.sm > 6) {
            effects_assertion("Assertion failure", __FILE__, __LINE__);
            continue;
        }
        int32_t nx = 0, ny = 0, px = 0, py = 0;
        hex_to_node_with_dir(e.hx, e.hy, e.sm, nx, ny);
        if (!valid_node(nx, ny)) {
            effects_assertion("Assertion failure", __FILE__, __LINE__);
            continue;
        }
        node_coordinates(nx, ny, px, py);
        px -= mvr.x;
        py -= mvr.y;
        if (e.sada >= 1 && e.sada <= MaxDefExplosions) {
            const TPicSet* set = pg_exploze[static_cast<size_t>(e.sada)].get();
            if (e.styl == 1)
                draw_backup_picz_(px, py, 40, nullptr, e.frame, set);
            else if (e.styl == 2)
                draw_backup_picz_(px, py, -40, nullptr, e.frame, set);
            else
                draw_backup_pic_(px, py, set, nullptr, e.frame);
        } else if (e.sada == -1 && e.frame < 29) {
            // Each frame here is a whole set, and all its pictures are drawn at the same point.
            // The last frames, 29 and 30, draw nothing.
            const TPicSet* set = pg_sib_new[e.frame].get();
            const int32_t n = set ? set->GetPics_count() : 0;
            for (int32_t i = 1; i <= n; ++i)
                draw_backup_pic_(px, py, set, nullptr, i);
        }
    }
}

void vybuch_clear() {
    // Clearing the flag is enough, since both functions that fill a slot write every other field
    // as well.
    for (texp& e : exp_table)
        e.valid = false;
}

void vybuch_init() {
    vybuch_clear();
}

void InitVybuchy() {
    // The old lists go first, so without the hook they end up empty rather than stale.
    CloseVybuchy();
    if (!EffectHooks.explosion_sound_files) return;
    // Index 0 stays empty. Kinds that share a folder, such as 3, 9 and 13 with MortarHit, each
    // hold their own copy of its list.
    for (int32_t k = c_vybuch_FIRST; k <= c_vybuch_LAST; ++k)
        NazvyVybuchu[static_cast<size_t>(k)] = EffectHooks.explosion_sound_files(
            std::string("Effects\\Explosions\\") + NazvyAdresaru[static_cast<size_t>(k)]);
}

void CloseVybuchy() {
    for (auto& list : NazvyVybuchu)
        list.clear();
}

bool vybuch_save_getnext(tsaveloadexp& record) {
    // record.it is the next slot to look at, so the caller must pass the same record back. With
    // slots 0 and 4 in use, the calls leave it at 1, then 5, and the third returns false.
    for (int32_t j = record.it; j >= 0 && j < cexp; ++j) {
        const texp& e = exp_table[static_cast<size_t>(j)];
        if (!e.valid) continue;
        record.it = j + 1;
        record.hx = e.hx;
        record.hy = e.hy;
        record.sm = e.sm;
        record.sada = e.sada;
        record.frame = e.frame;
        record.styl = e.styl;
        return true;
    }
    return false;
}

bool vybuch_save_getfirst(tsaveloadexp& record) {
    record.it = 0;
    return vybuch_save_getnext(record);
}

void vybuch_load_storenew(const tsaveloadexp& record) {
    // The lowest free slot is taken, not the saved one, so the explosion's turn in the three-tick
    // stagger can change: one saved from slot 5 may come back in slot 1.
    for (texp& e : exp_table)
        if (!e.valid) {
            e.valid = true;
            e.hx = record.hx;
            e.hy = record.hy;
            e.sm = record.sm;
            e.sada = record.sada;
            e.frame = record.frame;
            e.styl = record.styl;
            return;
        }
    effects_assertion("load,nelze zaregistrovat novy vybuch. priliz mnoho!", __FILE__, __LINE__);
}

void vybuch_section_save() {
    wrcln(C_EXPLOSIONS);
    ind();
    tsaveloadexp r;
    for (bool more = vybuch_save_getfirst(r); more; more = vybuch_save_getnext(r)) {
        wrc(C_PARAMS);
        // The reader expects exactly this order. The byte fields are widened because a braced list
        // in a range-for needs one element type.
        for (int32_t v : {r.hx, r.hy, int32_t{r.sm}, r.sada, int32_t{r.frame}, int32_t{r.styl}})
            wri(v);
        ln();
    }
    unind();
    wrcln(C_END_OF_EXPLOSIONS);
}

void vybuch_section_load() {
    vybuch_clear();
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_EXPLOSIONS) return;
        if (c == 0) UnknownKeyword();
        if (c != C_PARAMS) UnexpectedKeyword(c);
        tsaveloadexp r;
        r.hx = rdi();
        r.hy = rdi();
        // The corner anchors the pictures at a node: 0..6, not just a byte.
        r.sm = static_cast<uint8_t>(rdi_range(0, 6));
        r.sada = rdi_range(-1, MaxDefExplosions);
        // The range is checked before the cast, as 256 would otherwise wrap to 0.
        r.frame = static_cast<uint8_t>(rdi_range(0, 255));
        r.styl = static_cast<uint8_t>(rdi_range(0, 255));
        // The range above has to let -1 through and so admits 0, which names no set and is refused
        // separately.
        if (r.sada == 0) error("Value 0 out of range -1 or 1.." + std::to_string(MaxDefExplosions));
        if (!valid_hex(r.hx, r.hy))
            error("Explosion at hex " + std::to_string(r.hx) + "," + std::to_string(r.hy) +
                  " off the map");
        vybuch_load_storenew(r);
    }
}

} // namespace kelm
