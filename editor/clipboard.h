// The editor's clipboard of map pieces: the selected hexes copied with their terrain types,
// heights relative to the copied area's lowest hex, water levels and the objects anchored on
// them, pasted elsewhere in five height modes; the bulldozer that flattens the selection; and
// the move tool, which copies at the press and pastes at the release so that terrain, or only
// the objects on it, is dragged to another place.
#pragma once

#include "editor/map_tools.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

class TQVUnit;
struct tprekazka;

// How the copied heights meet the heights at the target.
enum class TPasteMode : int32_t {
    lower_terrain = 0, // lowest target height + copied height
    raise_terrain = 1, // highest target height + copied height
    add = 2,           // target height + copied height, at most 42
    subtract = 3,      // target height - copied height, at least 0
    set = 4,           // the height the hex had when copied, at most 42
};
constexpr int32_t paste_mode_count = 5;
constexpr int32_t paste_height_cap = 42;

// One position of the clipboard. A terrain type of 0 marks a position that was not selected.
// The objects are references to live ones, checked again when pasted: a unit by its number, all
// of them by the hex they stood on when copied.
struct TClipHex {
    uint8_t teren = 0;
    uint8_t vyska2 = 0; // height minus the copied area's lowest height
    uint8_t hladina = 0;
    int32_t from_x = 0, from_y = 0; // the copied hex
    int32_t unit_number = 0;
    TQVUnit* unit = nullptr;
    tprekazka* env = nullptr;
    int32_t source = 0; // resource source number, 0 none
};

// A piece of map of the usual row shape: row r holds the columns (r + 1) div 2 .. that + width - 1.
struct TClipboard {
    int32_t width = 0, rows = 0;
    std::vector<TClipHex> hexes;        // row by row, width per row
    int32_t origin_x = 0, origin_y = 0; // the map hex of the top-left corner
    bool odd_top_row = false;           // an empty first row makes the copy start on an even row
    int32_t lowest_height = 0;
    TClipHex* at(int32_t row, int32_t column);
};

struct TClipboardState {
    std::unique_ptr<TClipboard> clip;
    bool paste_pending = false;
    TPasteMode mode = TPasteMode::lower_terrain;
    bool copy_units = false;
};
extern TClipboardState clipboard;

// The height a pasted hex gets: its copied height (relative to the copied area's lowest) by the
// mode, from the target hex's height, the target rectangle's lowest and highest heights and the
// copied area's lowest height. Not limited to a byte.
int32_t paste_height(TPasteMode mode, int32_t copied, int32_t target, int32_t lowest,
                     int32_t highest, int32_t copied_lowest);
// Copies the selected hexes into a new clipboard and gives its origin; false (and the old
// clipboard kept) when no hex is selected.
bool copy_selection(int32_t& origin_x, int32_t& origin_y);
// Pastes the clipboard with its origin at hex (a, s) (exact) or centred on it; with terrain the
// heights, terrain types and water levels are written; objects move when copy units is on.
// Nothing without a clipboard. A height above 255 in the modes that do not cap raises
// ERangeError before the map is changed.
void paste_clipboard(int32_t a, int32_t s, bool exact, bool with_terrain);
// Gives every selected hex terrain type 1 and the lowest height among them (undo "Bulldozer
// selection").
void bulldoze_selection();
// Destroys the unit and the environment object that the map's hex references.
void delete_objects_at(int32_t x, int32_t y);
// The hand tool's click while a paste is pending: the clipboard pasted centred on the hex with
// terrain. True when a paste was pending (the click does nothing else).
bool paste_pending_click(int32_t px, int32_t py);
// The move tool's press and release, in map pixels: with Shift, Alt or Ctrl held the selection is
// copied at the press (Alt also bulldozes it) and pasted at the release, by the hexes the pointer
// moved: Ctrl moves only the objects, Shift and Alt the ground too.
void move_tool_press(int32_t px, int32_t py, const TMouseKeys& keys);
void move_tool_release(int32_t px, int32_t py, const TMouseKeys& keys);
// The clipboard freed (the map it was copied from was replaced).
void clipboard_forget();

} // namespace kelm
