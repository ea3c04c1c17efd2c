// Fog counts, explored bits, display codes, visible-hex counts of units and grass under fog.
#include "map/fog_of_war.h"

#include "map/creation_hooks.h"
#include "map/fog_counts.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"

#include <algorithm>

namespace kelm {

// Turns changed observer counts into what the viewing group is shown. zmen_fog_marks takes a hex
// whose count has already changed, updates its display code, images and grass, and passes a
// crossed threshold to zmen_pocet_viditelnych_poli_objektu. That keeps the visible-hex count of
// the unit and, when the count leaves or reaches 0, makes or drops images and announces
// discoveries. reveal_fog sets explored bits, while zmena_zobr_fogu and fog_trava_reset rebuild
// display codes and grass for the whole map. Counts and explored bits exist per group, but display
// codes and shown grass only once, for the viewing group.
TFogHooks FogHooks;

namespace {

// The display codes a hex changes to, each with the change mark so that the sectors redraw it:
// seen now (clear), explored but not seen now (grey), never explored (black).
constexpr uint8_t code_seen = cfs_change | cfs_free;
constexpr uint8_t code_explored = cfs_change | cfs_gray;
constexpr uint8_t code_unknown = cfs_change | cfs_black;

// Groups index bitf, kdokolikvidi and the counts, so this test comes before such an access
// wherever the group may be out of range.
bool valid_group(int32_t g) {
    return g >= 0 && g <= 9;
}

// Whether fog display work is due for group g: only the viewer's group, only in normal mode.
bool viewer_shown(int32_t g) {
    return g == viewing_fog_group() && druh_fogu == 0;
}

bool unit_ready(const TQVUnit& u) {
    return !CreationHooks.unit_ready || CreationHooks.unit_ready(u);
}

// Refreshes the shown copy of one node; `seen` is the answer of the caller, or -1 to ask the
// node's hex.
void fog_trava_node(int32_t nx, int32_t ny, int32_t seen) {
    if (invalid_node(nx, ny)) return;
    tnode& n = nodes[ny][nx];
    // Bit 0 is cleared in the real node and set in the shown copy, so the comparison below masks
    // it out. Of trava2 only the top two bits count: 0x41 against 0x42 is no change, 0x41 against
    // 0x81 is.
    n.objektek &= static_cast<uint8_t>(~1u);
    if (n.trava1 == n.ftrava1 && (n.trava2 & 0xC0) == (n.ftrava2 & 0xC0) &&
        n.objektek == (n.fobjektek & static_cast<uint8_t>(~1u)))
        return;
    if (seen < 0) {
        int32_t hx = 0, hy = 0;
        node_to_hex(nx, ny, hx, hy);
        const int32_t g = viewing_fog_group();
        seen = invalid_hex(hx, hy) || druh_fogu != 0 || ktery_hrac == SpectatorSide ||
               (valid_group(g) && jakvidet(hx, hy, static_cast<size_t>(g)) >= 1);
    }
    // An unseen node keeps its old copy, which is how grass stays as last seen.
    if (!seen) return;
    n.ftrava1 = n.trava1;
    n.ftrava2 = n.trava2;
    n.fobjektek = static_cast<uint8_t>(n.objektek | 1u);
    if (FogHooks.ground_grass_change) FogHooks.ground_grass_change(nx, ny);
}

} // namespace

void set_zobrfog(int32_t hx, int32_t hy, uint8_t code) {
    if (sectors_ready())
        sectors_set_zobrfog(hx, hy, code);
    else
        hexes[hy][hx].draw_fog = static_cast<uint8_t>(code & ~cfs_change);
}

// Runs after the count was changed; before is the old value and h the step. It checks neither x, y
// nor g, so the caller must pass valid ones.
void zmen_fog_marks(int32_t x, int32_t y, int32_t g, int32_t h, int32_t before) {
    thex& hex = hexes[y][x];
    TQVUnit* u = hex.jedn;
    const int32_t& count = jakvidet(x, y, static_cast<size_t>(g));
    bool fog_obj = false;
    if (count == 0 && viewer_shown(g)) {
        set_zobrfog(x, y, code_explored);
        fogobj_hex_upadl_do_fogu(x, y);
        fog_trava_hex(x, y);
    } else if (count > 0 && count <= h && viewer_shown(g)) {
        set_zobrfog(x, y, code_seen);
        // Must be read before the next call, which drops the image and clears the flag. It later
        // keeps a remembered crate from being announced again.
        fog_obj = hex.any_fog_obj;
        fogobj_hex_je_nove_videt(x, y);
        fog_trava_hex(x, y);
    }
    // The unit counts the hex as seeing it while the count is above its threshold (0..255),
    // which the count can pass only when it goes between a value above 0 and one up to 255:
    // otherwise the unit's record is not read.
    const int32_t after = count;
    int32_t zo = 0;
    if (u && std::min(before, after) <= 255 && std::max(before, after) > 0) {
        const int32_t threshold = u->viditelnost;
        // With threshold 0, going from 0 to 1 gives +1. With threshold 255, a far observer (0 to
        // 1) gives 0, and a near one (1 to 257) gives +1.
        zo = (after > threshold ? 1 : 0) - (before > threshold ? 1 : 0);
    }
    if (zo != 0) zmen_pocet_viditelnych_poli_objektu(g, x, y, zo, fog_obj);
    // Written only while the hex is seen, so the last value stays as the memory once the count is
    // back at 0.
    if (count > 0) bylovidet(x, y, static_cast<size_t>(g)) = u ? hex.jedn_typ : 0;
}

void zmen_pocet_viditelnych_poli_objektu(int32_t g, int32_t xh, int32_t yh, int32_t zmena,
                                         bool fog_obj) {
    if (invalid_hex(xh, yh) || !valid_group(g)) return;
    TQVUnit* u = hexes[yh][xh].jedn;
    if (!u) return;
    // A unit between two hexes stands on both; the hexes of the side it leaves do not count.
    if (u->nadvou) {
        if (u->velikost == velikost1 && xh == u->xs && yh == u->ys) return;
        if (u->velikost == velikost7 || u->velikost == velikost10)
            for (int32_t k = 0; k < 3; ++k) {
                // Three neighbouring directions opposite to smerpoh: 0 gives 2, 3, 4, and 5 gives
                // 1, 2, 3.
                const int32_t d = (u->smerpoh + 2 + k) % 6;
                if (xh == u->xs + dxh[d] && yh == u->ys + dyh[d]) return;
            }
    }
    const int32_t n = u->kdokolikvidi[static_cast<size_t>(g)] + zmena;
    // The count is stored in a byte; a result outside 0 to 255 is dropped rather than wrapped.
    if (n < 0 || n > 255) return;
    u->kdokolikvidi[static_cast<size_t>(g)] = static_cast<uint8_t>(n);
    if (!viewer_shown(g)) return;
    // The new count equals the change only if the old one was 0. From 0 to 1 the unit came into
    // view, from 1 to 0 it is gone, and from 3 to 2 nothing more happens.
    const bool gone = n <= 0, came = n == zmena;
    if (!gone && !came) return;
    // The range test guards side_fog, since ktery_hrac may lie outside the sides 0 to 9.
    const bool local_sees = ktery_hrac >= 0 && ktery_hrac <= 9 && g == side_fog[ktery_hrac];
    // A lambda, so the nearest human is searched for only when an exclamation is really made.
    auto speaker = [&]() -> TQVUnit* {
        return FogHooks.Get_nearest_human_in_sight
                   ? FogHooks.Get_nearest_human_in_sight(xh, yh, ktery_hrac)
                   : nullptr;
    };
    switch (u->FTyp) {
    case jednbedny:
        if (gone) {
            fogobj_bedna_upadla_do_fogu(*u);
        } else if (!fog_obj && local_sees && u->CrateType != 4) {
            if (ProcessExclamationHook) ProcessExclamationHook(at_discovery, speaker(), ex_crate);
            if (FogHooks.dialog_log)
                FogHooks.dialog_log(TID_info_crates_found, dialog_log::lt_Discovery,
                                    dialog_log::la_CenterOnPlace, xh, yh);
        }
        break;
    case jednbudova: {
        auto& b = static_cast<TQVBuilding&>(*u);
        if (gone)
            fogobj_budova_upadla_do_fogu(b);
        else
            fogobj_budova_je_nove_videt(b);
        break;
    }
    case jednclovek:
    case jednvozidlo:
        // Announced only if the hex that ended the unit's invisibility is its own xs, ys.
        if (came && u->strana != ktery_hrac && u->xs == xh && u->ys == yh && local_sees &&
            FogHooks.unit_is_enemy_of_side && FogHooks.unit_is_enemy_of_side(*u, ktery_hrac) &&
            unit_ready(*u) && ProcessExclamationHook)
            ProcessExclamationHook(at_discovery, speaker(), ex_enemy);
        break;
    default:
        break;
    }
}

void reveal_fog(int32_t side, int32_t x, int32_t y) {
    if (side < 0 || side > 9 || invalid_hex(x, y)) return;
    const int32_t g = side_fog[static_cast<size_t>(side)];
    if (!valid_group(g)) return;
    thex& hex = hexes[y][x];
    const uint16_t bit = bitf[static_cast<size_t>(g)];
    // Everything below happens once per hex and group, when the bit is first set.
    if (hex.fog & bit) return;
    hex.fog |= bit;
    const bool viewer = g == viewing_fog_group();
    if (viewer) {
        set_zobrfog(x, y, code_explored);
        fog_trava_hex(x, y);
    }
    // A building nobody in the group sees would leave the explored hex looking empty, so it gets
    // an image at once.
    if (hex.jedn && hex.jedn->FTyp == jednbudova && viewer &&
        hex.jedn->kdokolikvidi[static_cast<size_t>(g)] == 0 && druh_fogu == 0)
        fogobj_zviditelni_budovu_do_fogu(static_cast<TQVBuilding&>(*hex.jedn));
}

// Recomputes each code from the counts and explored bits. Being seen wins over being explored, and
// an invalid group turns the whole map black.
void zmena_zobr_fogu() {
    if (!map) return;
    const int32_t g = viewing_fog_group();
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            const thex& hex = hexes[y][x];
            uint8_t code = code_unknown;
            if (valid_group(g) && jakvidet(x, y, static_cast<size_t>(g)) > 0)
                code = code_seen;
            else if (valid_group(g) && (hex.fog & bitf[static_cast<size_t>(g)]))
                code = code_explored;
            set_zobrfog(x, y, code);
        }
}

void fog_trava(int32_t nx, int32_t ny) {
    fog_trava_node(nx, ny, -1);
}

void fog_trava_hex(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return;
    const thex& hex = hexes[hy][hx];
    const int32_t g = viewing_fog_group();
    // One answer serves all seven nodes of the hex. A visible unit standing here also counts as
    // seeing it, even if the hex's own count is 0.
    const bool seen =
        (valid_group(g) && jakvidet(hx, hy, static_cast<size_t>(g)) > 0) || druh_fogu != 0 ||
        ktery_hrac == SpectatorSide ||
        (hex.jedn && valid_group(g) && hex.jedn->kdokolikvidi[static_cast<size_t>(g)] > 0);
    for (int32_t k = 0; k <= 6; ++k) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(hx, hy, k, nx, ny);
        fog_trava_node(nx, ny, seen ? 1 : 0);
    }
}

// Copies the real state of every node, seen or not, so whatever was remembered of the grass is
// lost. The minimap is told once at the end, not per node.
void fog_trava_reset() {
    if (!map) return;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
            tnode& n = nodes[ny][nx];
            n.ftrava1 = n.trava1;
            n.ftrava2 = n.trava2;
            n.fobjektek = n.objektek;
        }
    if (FogHooks.minimap_redraw_now) FogHooks.minimap_redraw_now();
}

} // namespace kelm
