// Terraforming and the derived terrain in the editor.
#include "editor/terraform.h"

#include "editor/dummy_ground.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/view_rect.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"

#include <array>

namespace kelm {

// Shared by the limiting and pit passes, which read it anew on each pass: the method decides
// whether low hexes rise or high ones sink, and the two slopes bound the step between neighbours.
TTerraformSettings terraform_settings;

namespace {

// Tested once before the list grows, so a single growth may still carry it beyond this size.
constexpr size_t change_list_limit = 10000;

int32_t height(int32_t x, int32_t y) {
    // Rows come first in `hexes`. The result is a plain int, so differences can go below 0 without
    // wrapping.
    return hexes[y][x].vyska2;
}

// One pass of step limiting over the hexes a walker visits; true when something changed.
template <typename Walk> bool limit_pass(Walk walk) {
    bool changed = false;
    const bool raise = terraform_settings.method == TTerraformMethod::raise_low_hexes;
    walk([&](int32_t x, int32_t y) {
        for (int32_t k = 0; k < 6; ++k) {
            // The limit is that of the visited, lower hex; bit 0 of `selected` tells which one
            // applies.
            const int32_t L = (hexes[y][x].selected & 1) ? terraform_settings.max_slope_selected
                                                         : terraform_settings.max_slope_unselected;
            const int32_t nx = x + dxh[size_t(k)], ny = y + dyh[size_t(k)];
            if (invalid_hex(nx, ny)) continue;
            // Acts only on a neighbour higher by more than L; the opposite case is met when the
            // walk visits that neighbour. With L = 2 and heights 3 and 10, raising lifts the low
            // hex to 8, while lowering brings the high one down to 5.
            if (height(x, y) >= height(nx, ny) - L) continue;
            if (raise)
                hexes[y][x].vyska2 = uint8_t(height(nx, ny) - L);
            else
                hexes[ny][nx].vyska2 = uint8_t(height(x, y) + L);
            changed = true;
        }
    });
    if (changed) sight_inputs_changed();
    return changed;
}

template <typename Walk> bool limit_steps(Walk walk) {
    const bool first_changed = limit_pass(walk);
    // Heights change in place and can upset hexes already visited, so passes repeat until one
    // changes nothing. The result is true only when the very first pass found nothing to do, which
    // the callers use as their sign of stable ground.
    if (first_changed)
        while (limit_pass(walk)) {
        }
    return !first_changed;
}

} // namespace

bool hex_is_pit(int32_t x, int32_t y) {
    std::array<int32_t, 6> b{};
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t nx = x + dxh[size_t(k)], ny = y + dyh[size_t(k)];
        // A neighbour off the map counts as low, so ground can drain over the edge.
        b[size_t(k)] = invalid_hex(nx, ny) || height(x, y) >= height(nx, ny) ? 1 : 0;
    }
    int32_t run = 0, longest = 0;
    // Eight steps over six neighbours also find a run of three that wraps around: 1, 0, 0, 0, 1, 1
    // reaches 3 at step 6, so it is no pit.
    for (int32_t i = 0; i < 8; ++i) {
        run = b[size_t(i % 6)] ? run + 1 : 0;
        longest = run > longest ? run : longest;
    }
    return longest < 3;
}

namespace {

// One pit pass; true when a pit was changed.
template <typename Walk> bool pit_pass(Walk walk) {
    bool changed = false;
    const bool raise = terraform_settings.method == TTerraformMethod::raise_low_hexes;
    walk([&](int32_t x, int32_t y) {
        if (!hex_is_pit(x, y)) return;
        changed = true;
        if (raise) {
            // Can't overflow: a pit has at least one higher neighbour, so it stands at 254 or
            // below.
            hexes[y][x].vyska2 = uint8_t(height(x, y) + 1);
            AddToHexChangeList(x, y, false);
            return;
        }
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t nx = x + dxh[size_t(k)], ny = y + dyh[size_t(k)];
            // Only neighbours above the pit sink, so their height is at least 1 and can't wrap
            // below 0.
            if (invalid_hex(nx, ny) || height(nx, ny) <= height(x, y)) continue;
            hexes[ny][nx].vyska2 = uint8_t(height(nx, ny) - 1);
            AddToHexChangeList(nx, ny, false);
        }
    });
    if (changed) sight_inputs_changed();
    return changed;
}

auto whole_map() {
    return [](auto f) { for_map_hexes(f); };
}

auto in_rect(const THexRect& r) {
    // The rectangle is captured by value, so the walker doesn't depend on the caller's.
    return [r](auto f) { for_hexes_in_rect(r, f); };
}

// The texture slot of a hex's centre node by its slope byte and terrain type.
int32_t centre_texture(const thex& h) {
    // The slope byte holds steepness * 8 + direction, so values below 8 are flat. 19, for
    // instance, is steepness 2, direction 3.
    if (h.svah < 8) return dummy_flat_slot(h.teren);
    int32_t s = h.svah / 8;
    // Capped so that the slot stays within the block of its own terrain.
    if (s > dummy_steepness) s = dummy_steepness;
    return dummy_slope_slot(h.teren * dummy_slopes_per_terrain + (s - 1) * dummy_directions +
                            h.svah % 8);
}

// The texture word of corner k of hex (x, y) from the centre nodes of the three hexes sharing it.
void corner_texture(int32_t x, int32_t y, int32_t k) {
    int32_t qx = 0, qy = 0;
    hex_to_node_with_dir(x, y, k, qx, qy);
    if (invalid_node(qx, qy)) return;
    struct TSeen {
        uint16_t word = 0;
        int32_t count = 0, position = 0;
    };
    std::array<TSeen, 3> seen{};
    int32_t distinct = 0;
    for (int32_t i = 0; i < 3; ++i) {
        // The centre nodes lie in directions 1, 3, 5 for an even corner and 0, 2, 4 for an odd
        // one.
        const int32_t j = (k % 2 == 0) ? 1 + 2 * i : 2 * i;
        const int32_t cx = qx + dxn[size_t(j)], cy = qy + dyn[size_t(j)];
        if (invalid_node(cx, cy)) continue;
        const uint16_t word = nodes[cy][cx].texture;
        int32_t at = 0;
        while (at < distinct && seen[size_t(at)].word != word)
            ++at;
        // `position` keeps the first direction in which a word was met; it becomes part of the
        // result.
        if (at == distinct) seen[size_t(distinct++)] = {word, 0, i};
        ++seen[size_t(at)].count;
    }
    // With one texture all round there is nothing to blend, and 0 says so.
    if (distinct <= 1) {
        nodes[qy][qx].texture = 0;
        return;
    }
    int32_t best = 0, ties = 0;
    for (int32_t i = 0; i < distinct; ++i)
        best = seen[size_t(i)].count > best ? seen[size_t(i)].count : best;
    for (int32_t i = 0; i < distinct; ++i)
        if (seen[size_t(i)].count == best) ++ties;
    // The most frequent word wins; three different ones tie and are drawn for. `pick` counts down
    // over the tied words only, so 1 takes the second of them.
    int32_t pick = rand_terraform(ties);
    int32_t chosen = 0;
    for (int32_t i = 0; i < distinct; ++i)
        if (seen[size_t(i)].count == best && pick-- == 0) chosen = i;
    const int32_t r = rand_terraform(16);
    const int32_t p = (k % 2 == 0) ? 1 : 0;
    // The 1 keeps the word apart from the plain 0. With r = 5, an even corner and position 2 it is
    // 1 + 5 + 16 + 128 = 150.
    nodes[qy][qx].texture = uint16_t(1 + r + 16 * p + 64 * seen[size_t(chosen)].position);
}

template <typename Walk> void textures(Walk walk) {
    // All centres are written before any corner, because a corner reads the centres of
    // neighbouring hexes too.
    walk([](int32_t x, int32_t y) {
        int32_t mx = 0, my = 0;
        hex_to_node_with_dir(x, y, 6, mx, my);
        if (!invalid_node(mx, my)) nodes[my][mx].texture = uint16_t(centre_texture(hexes[y][x]));
    });
    walk([](int32_t x, int32_t y) {
        for (int32_t k = 0; k < 6; ++k)
            corner_texture(x, y, k);
    });
}

} // namespace

bool limit_height_steps() {
    return limit_steps(whole_map());
}

bool limit_height_steps_rect(const THexRect& r) {
    return limit_steps(in_rect(r));
}

void terraform_and_smooth() {
    if (!map) return;
    for (;;) {
        const bool stable = limit_height_steps();
        const bool pits = pit_pass(whole_map());
        // Removing pits can create steps that are too high, and limiting steps can create pits, so
        // it ends only when one round finds neither.
        if (stable && !pits) return;
    }
}

void terraform_and_smooth_rect(const THexRect& r) {
    if (!map) return;
    // Ground already within the limits ends this at once, without a pit pass.
    while (!limit_height_steps_rect(r))
        pit_pass(in_rect(r));
}

void view_hex_rect(THexRect& r) {
    const int32_t width = mvr.idx ? mvr.idx : mvr.dx;
    const int32_t height = mvr.idy ? mvr.idy : mvr.dy;
    // A hex column is 28 pixels wide and a row 18 high; the extra 1 covers hexes partly in view.
    // With x = 280 and a width of 560, Left is 10 and Right 31.
    r.Left = mvr.x / 28;
    r.Top = mvr.y / 18;
    r.Right = r.Left + width / 28 + 1;
    r.Bottom = r.Top + height / 18 + 1;
    if (!map) return;
    // Only the rows are clamped to the map; the columns stay as computed.
    r.Top = r.Top < map->hminy ? map->hminy : (r.Top > map->hmaxy ? map->hmaxy : r.Top);
    r.Bottom = r.Bottom < map->hminy ? map->hminy : (r.Bottom > map->hmaxy ? map->hmaxy : r.Bottom);
}

void node_textures() {
    textures(whole_map());
}

void node_textures_rect(const THexRect& r) {
    textures(in_rect(r));
}

void terraform_and_update_map() {
    if (!map) return;
    terraform_and_smooth();
    uprav_vysky_nodu_podle_vysek_hexu();
    urci_svahy();
    urci_sklony_svahu();
    // Comes after the slope steps because the centre textures are chosen by each hex's slope byte.
    node_textures();
    priprav_odstiny_travy_podle_vysek();
    nastav_vsechno();
}

void terraform_and_update_view() {
    if (!map) return;
    THexRect r;
    view_hex_rect(r);
    terraform_and_smooth_rect(r);
    node_heights_rect(r);
    slopes_rect(r);
    slope_directions_rect(r);
    node_textures_rect(r);
    // This step takes no rectangle, unlike those before it.
    priprav_odstiny_travy_podle_vysek();
}

void uprav_mapu_bez_zmeny_vysek_ed() {
    if (!map) return;
    // The game's preparation reads no node texture, so choosing them last gives the same map
    // as choosing them between the slope directions and the grass shading.
    uprav_mapu_bez_zmeny_vysek();
    node_textures();
}

void node_textures_keeping_streams() {
    // Choosing textures draws random numbers. Both seeds are put back afterwards, so later draws
    // come out as if no texture had been chosen.
    const int32_t seed = randomseed(TRandStream::terraform);
    const int32_t shared = RandSeed;
    node_textures();
    randomseed(TRandStream::terraform) = seed;
    RandSeed = shared;
}

void add_hex_change_if_on_map(int32_t x, int32_t y) {
    if (!invalid_hex(x, y)) AddToHexChangeList(x, y, false);
}

void grow_hex_change_list() {
    if (HexChangeList.size() >= change_list_limit) return;
    // The size is fixed beforehand, so hexes added now don't spread further in the same call.
    const size_t present = HexChangeList.size();
    for (size_t i = 0; i < present; ++i) {
        // Copied, since adding to the list may move its storage.
        const THexCoord c = HexChangeList[i];
        add_hex_change_if_on_map(c.X, c.Y - 1);
        add_hex_change_if_on_map(c.X, c.Y + 1);
        add_hex_change_if_on_map(c.X - 1, c.Y);
        add_hex_change_if_on_map(c.X + 1, c.Y);
    }
}

} // namespace kelm
