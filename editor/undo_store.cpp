// The undo and redo store and the refresh operations after an edit.
#include "editor/undo_store.h"

#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/terraform.h"
#include "map/fog_of_war.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/colour_formats.h"

#include <vector>

namespace kelm {

namespace {

// The undo list: the newest step owns the older ones. The redo list likewise.
std::unique_ptr<tundostep> undo_list;
std::unique_ptr<tundostep> redo_list;

uint8_t mask_of(TUndoKind kind) {
    switch (kind) {
    case TUndoKind::heights:
        return 2;
    case TUndoKind::terrain:
        return 4;
    case TUndoKind::grass:
        return 8;
    case TUndoKind::selection:
        return 64;
    }
    return 0;
}

// Copies the layer as it is at this moment, so it has to run before the edit or restore that
// changes it. A kind outside the enum gives null, which restore() skips.
PSelection take(TUndoKind kind) {
    switch (kind) {
    case TUndoKind::heights:
        return heights_snapshot();
    case TUndoKind::terrain:
        return terrain_snapshot();
    case TUndoKind::grass:
        return grass_snapshot();
    case TUndoKind::selection: {
        PSelection s;
        selection_snapshot(s);
        return s;
    }
    }
    return nullptr;
}

// Takes the snapshot at once, so callers make the step while the layer still holds the state to be
// kept. The name is cut to 20 characters; a step made from another step's name therefore keeps it
// whole.
std::unique_ptr<tundostep> make_step(TUndoKind kind, const std::string& name) {
    auto step = std::make_unique<tundostep>();
    step->name = name.substr(0, undo_name_length);
    step->kind = kind;
    step->layer_mask = mask_of(kind);
    step->snapshot = take(kind);
    return step;
}

// The back pointer is set first because moving `head` leaves it null. Ownership runs only along
// `older`; `newer` is a plain pointer and frees nothing.
void push(std::unique_ptr<tundostep>& head, std::unique_ptr<tundostep> step) {
    if (head) head->newer = step.get();
    step->older = std::move(head);
    head = std::move(step);
}

// Needs a list that is not empty, as `step->older` is read without a test. The move leaves the
// step's own `older` null, so destroying the popped step does not take the rest of the list with
// it.
std::unique_ptr<tundostep> pop(std::unique_ptr<tundostep>& head) {
    std::unique_ptr<tundostep> step = std::move(head);
    head = std::move(step->older);
    if (head) head->newer = nullptr;
    return step;
}

int32_t count(const tundostep* s) {
    int32_t n = 0;
    for (; s; s = s->older.get())
        ++n;
    return n;
}

// Deletes every undo step behind the 20 newest; the chain is cut iteratively.
void undo_trim() {
    // Nineteen moves from the head end on the 20th step, or on null in a shorter list. With
    // exactly 20 steps its `older` is already null and nothing is deleted.
    tundostep* s = undo_list.get();
    for (int32_t i = 1; s && i < undo_limit; ++i)
        s = s->older.get();
    if (!s) return;
    std::unique_ptr<tundostep> rest = std::move(s->older);
    while (rest)
        rest = std::move(rest->older);
}

// Trimming comes after the push, so the new step counts towards the 20 and the oldest one falls
// out. With clear_redo set the redo steps go too, since they continue from a state that the coming
// edit abandons.
void undo_save(TUndoKind kind, const std::string& name, bool clear_redo) {
    push(undo_list, make_step(kind, name));
    if (clear_redo) redo_clear();
    undo_trim();
}

// Writes only the layer itself back; the derived data and views follow in refresh_after(), which
// the callers run next.
void restore(const tundostep& step) {
    if (!step.snapshot) return;
    switch (step.kind) {
    case TUndoKind::heights:
        heights_restore(*step.snapshot);
        break;
    case TUndoKind::terrain:
        terrain_restore(*step.snapshot);
        break;
    case TUndoKind::grass:
        grass_restore(*step.snapshot);
        break;
    case TUndoKind::selection:
        selection_restore(*step.snapshot);
        break;
    }
}

void refresh_after(TUndoKind kind) {
    switch (kind) {
    case TUndoKind::heights:
    case TUndoKind::terrain:
        refresh_heights_terrain();
        break;
    case TUndoKind::grass:
        refresh_grass();
        break;
    case TUndoKind::selection:
        selection_to_nodes();
        break;
    }
}

void refreshed() {
    if (editor_procs.undo_refresh_proc) editor_procs.undo_refresh_proc();
}

} // namespace

tundostep* undo_head() {
    return undo_list.get();
}

tundostep* redo_head() {
    return redo_list.get();
}

int32_t undo_count() {
    return count(undo_list.get());
}

int32_t redo_count() {
    return count(redo_list.get());
}

// Moving `older` into the head frees one step at a time. Dropping the head alone would destroy the
// chain by nested destructor calls, one level for each step.
void undo_reset() {
    while (undo_list)
        undo_list = std::move(undo_list->older);
    redo_clear();
}

void undo_save_selection(const std::string& name, bool clear_redo) {
    undo_save(TUndoKind::selection, name, clear_redo);
}

void undo_save_grass(const std::string& name, bool clear_redo) {
    undo_save(TUndoKind::grass, name, clear_redo);
}

void undo_save_heights(const std::string& name, bool clear_redo) {
    undo_save(TUndoKind::heights, name, clear_redo);
}

void undo_save_terrain(const std::string& name, bool clear_redo) {
    undo_save(TUndoKind::terrain, name, clear_redo);
}

void redo_clear() {
    while (redo_list)
        redo_list = std::move(redo_list->older);
}

// With undo steps C, B, A from the newest on, one call puts the present state on the redo list
// under C's name, writes C's snapshot back and leaves B, A. The kind is copied first because the
// refresh still needs it after the step is freed.
void undo_step() {
    if (!undo_list) return;
    const TUndoKind kind = undo_list->kind;
    // The present state goes to the redo list before the snapshot is written back.
    push(redo_list, make_step(kind, undo_list->name));
    std::unique_ptr<tundostep> step = pop(undo_list);
    restore(*step);
    step.reset();
    refresh_after(kind);
}

void redo_step() {
    if (!redo_list) return;
    const TUndoKind kind = redo_list->kind;
    // clear_redo must stay false here: clearing would delete the redo step that is popped on the
    // next line. The save goes through undo_save(), so a redo also respects the limit of 20.
    undo_save(kind, redo_list->name, false);
    std::unique_ptr<tundostep> step = pop(redo_list);
    restore(*step);
    step.reset();
    refresh_after(kind);
}

std::string undo_caption() {
    return undo_list ? "&Undo " + undo_list->name : "&Undo";
}

std::string redo_caption() {
    return redo_list ? "&Redo " + redo_list->name : "&Redo";
}

// Each hex writes its value to three nodes, zero included, so a hex no longer selected clears them
// as well. Where hexes share a node, the one visited last decides. Without a map only the redraw
// and the hook run.
void selection_to_nodes() {
    if (map)
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                const uint8_t b = hexes[y][x].selected;
                int32_t c = 0, r = 0;
                hex_to_node_with_dir(x, y, 6, c, r);
                for (const auto& [nx, ny] :
                     {std::pair{c, r}, std::pair{c, r + 1}, std::pair{c + 1, r + 1}})
                    if (!invalid_node(nx, ny)) nodes[ny][nx].selected = b;
            }
    draw_info_changed();
    refreshed();
}

void refresh_grass() {
    draw_repaint();
    fog_trava_reset();
    refreshed();
}

// The map data is brought up to date before the repaint is asked for, so the views show the new
// heights and terrain.
void refresh_heights_terrain() {
    uprav_mapu_bez_zmeny_vysek_ed();
    draw_repaint();
    refreshed();
}

void refresh_terraform_map() {
    terraform_and_update_map();
    draw_repaint();
    refreshed();
}

void refresh_terraform_view() {
    terraform_and_update_view();
    draw_repaint();
    refreshed();
}

void update_area_colours() {
    if (map) {
        struct TSum {
            uint16_t r = 0, g = 0, b = 0, count = 0;
        };
        // One zeroed sum per hex of the full grid, indexed row by row, so several areas can add to
        // the same hex before the average is taken.
        std::vector<TSum> sums(size_t(maxhexrows) * maxhexcols);
        for (int32_t n = 1; n <= nareas; ++n) {
            const tarea* a = areas[size_t(n)].get();
            if (!a || !a->visible || !a->sel) continue;
            uint8_t r = 0, g = 0, b = 0;
            color_to_rgb(a->color, r, g, b);
            const tselection& s = *a->sel;
            for (int32_t k = 0; k < s.dy; ++k)
                for (int32_t i = 0; i < s.dx; ++i) {
                    const size_t at = size_t(k) * size_t(s.dx) + size_t(i);
                    const int32_t x = s.x0 + i, y = s.y0 + k;
                    // Only bit 0 of a selection byte marks a hex as part of the area. The
                    // invalid_hex test also guards the index into `sums`, as an area's rectangle
                    // may reach past the map's edge.
                    if (at >= s.data.size() || !(s.data[at] & 1) || invalid_hex(x, y)) continue;
                    TSum& sum = sums[size_t(y) * maxhexcols + size_t(x)];
                    sum.r = uint16_t(sum.r + r);
                    sum.g = uint16_t(sum.g + g);
                    sum.b = uint16_t(sum.b + b);
                    ++sum.count;
                }
        }
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                const TSum& sum = sums[size_t(y) * maxhexcols + size_t(x)];
                // Integer division rounds down: two areas with red 255 and 0 give 127. The test of
                // the count also keeps hexes without an area from dividing by zero.
                hexes[y][x].area_color = sum.count ? rgb_to_hicolor(uint8_t(sum.r / sum.count),
                                                                    uint8_t(sum.g / sum.count),
                                                                    uint8_t(sum.b / sum.count))
                                                   : 0;
            }
    }
    draw_info_changed();
    refreshed();
}

} // namespace kelm
