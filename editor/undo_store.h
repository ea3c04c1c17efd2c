// The undo and redo store: named whole-layer snapshots of the hex heights, the terrain types, the
// grass of the nodes or the hex selection, taken before an edit changes that layer. Undo puts a
// snapshot back and keeps the state it replaced as a redo step; Redo does the reverse. The undo
// list keeps the 20 newest steps. The refresh operations that bring the derived map data and the
// views up to date after a layer changed live here too.
#pragma once

#include "editor/area_editing.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

enum class TUndoKind : uint8_t { heights = 1, terrain = 2, grass = 3, selection = 6 };

constexpr int32_t undo_limit = 20;
constexpr size_t undo_name_length = 20;

struct tundostep {
    std::string name; // at most 20 characters
    TUndoKind kind = TUndoKind::heights;
    uint8_t layer_mask = 0; // 2 heights, 4 terrain, 8 grass, 64 selection
    PSelection snapshot;
    tundostep* newer = nullptr; // towards the head of the undo list
    std::unique_ptr<tundostep> older;
};

// The heads of the two lists (null when empty); the undo list runs from the newest step along
// `older`, the redo list from the step Redo applies next.
tundostep* undo_head();
tundostep* redo_head();
int32_t undo_count();
int32_t redo_count();
// Empties both lists (the main window's creation).
void undo_reset();

// Recording before an edit (every edit passes clear_redo set; only Redo records with it clear).
void undo_save_selection(const std::string& name, bool clear_redo);
void undo_save_grass(const std::string& name, bool clear_redo);
void undo_save_heights(const std::string& name, bool clear_redo);
void undo_save_terrain(const std::string& name, bool clear_redo);
void redo_clear();

// Undo of the undo list's head and Redo of the redo list's head; nothing when the list is empty.
void undo_step();
void redo_step();

// The Edit menu's captions: "&Undo " and the head step's name, or "&Undo" alone.
std::string undo_caption();
std::string redo_caption();

// Refresh operations; each ends with the store's refresh hook (editor_procs.undo_refresh_proc).
void selection_to_nodes();
void refresh_grass();
void refresh_heights_terrain();
void refresh_terraform_map();
void refresh_terraform_view();
// Each hex's area colour: the average colour of the visible areas holding it (0 for none).
void update_area_colours();

} // namespace kelm
