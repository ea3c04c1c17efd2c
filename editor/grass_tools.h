// The editor's grass: the circular brush that grows, lowers, tints and retypes the grass of the
// map's nodes (the grass tool, and the same brush stamped on every selected node), trampling,
// clearing colours and flowers, the grass brush (a list of grass kinds with percentages from
// which painted nodes take their kind), and the grass filter: grass heights and flower shares by
// terrain type and slope, damped around buildings and environment objects, kept in ".egf" files.
//
// A node's grass height is the 7-bit value (trava1 & 15) x 8 + (trava2 & 7); trava1's high
// nibble is its picture variant (12 flowers), objektek its kind x 2 + 1 and odstin its hue.
#pragma once

#include "editor/selection_ops.h"
#include "rules/world_rules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct tnode;

int32_t grass_height(const tnode& n);

// ---- The grass brush: kinds with percentages -------------------------------------------------

struct TGrassBrushEntry {
    int32_t kind = 0;    // a grass kind of the rules, 2 or higher
    int32_t percent = 0; // 0..100
};
constexpr size_t grass_brush_max = 50;
// Editor-wide; empty at the start and after "Clear brush".
extern std::vector<TGrassBrushEntry> grass_brush;

// Appends the kind with 0 %; false when the brush holds it already or is full.
bool grass_brush_add(std::vector<TGrassBrushEntry>& brush, int32_t kind);
// Every percentage above 100 becomes 100; an excess over 100 in all is taken from the entries in
// list order, the selected one (index, -1 none) last.
void grass_brush_refresh(std::vector<TGrassBrushEntry>& brush, int32_t selected);
// The kind a draw r (0..99) gives: the first entry at which the running sum exceeds r, kind 1
// when none does.
int32_t grass_brush_kind(const std::vector<TGrassBrushEntry>& brush, int32_t r);

// ---- The brush settings of the grass tab and the brush itself --------------------------------

enum class TGrassChange : int32_t { height = 0, hue = 1, kind = 2 };

struct TGrassSettings {
    int32_t strength = 16;
    int32_t radius = 20;   // map pixels, 1..1000
    int32_t hardness = 20; // the fall-off's exponent is 10 / hardness
    int32_t kind = 1;      // grass kind of new grass while the brush list is empty
};
extern TGrassSettings grass_settings;

// The amount at the squared distance t from the centre: S (1 - sqrt(t) / R)^(10 / H), 0 from
// the radius on.
double grass_brush_amount(const TGrassSettings& s, double t);

// The brush at map pixel (x, y) over every node of the map (the grass tool); Shift adds, Alt
// takes away, other keys change nothing. While some hex is selected only selected nodes change.
void grass_brush_map(int32_t x, int32_t y, const TShiftKeys& keys, TGrassChange what);
// The same over the nodes within R node steps of node (nc, nr) only.
void grass_brush_rect(int32_t x, int32_t y, int32_t nc, int32_t nr, TGrassChange what,
                      const TShiftKeys& keys);

// What a long run over the selection shows: its start (0 .. max), its steps and its end.
struct TGrassProgress {
    std::function<void(int32_t max)> start;
    std::function<void(int32_t position, int32_t max)> step;
    std::function<void()> finish;
};
// The brush (adding) stamped on every selected node; false when no node is selected, and then
// nothing is changed.
bool grass_on_selection(TGrassChange what, const TGrassProgress& progress);
// The selected hexes' grass laid flat (undo step "Remove grass"), then grass_on_selection.
bool trampled_grass_on_selection(TGrassChange what, const TGrassProgress& progress);
// Hue 0 on every node (only the selected ones while some hex is selected); no undo step.
void clear_grass_colours();
// The same nodes lose their flowers and kind (objektek 3).
void clear_flowers();
// The developer's grass test: every node of the map, on a draw of 0 of two from the editing
// stream, gets one more (up) or one less grass height nibble, within 0..15; then the derived
// map data are made again.
void grass_height_step(bool up);

// ---- The grass filter -------------------------------------------------------------------------

struct TGrassLevels {
    int32_t Min = 0, Max = 0, Flowers = 0;
};
constexpr int32_t grass_slope_classes = 7;
// Object types: 0 the defaults, 1 buildings, 2..101 the rules' environment types 1..100.
constexpr int32_t grass_object_types = 102;

struct TGrassFilter {
    std::string Name;
    bool Generator = false;
    std::array<std::array<TGrassLevels, grass_slope_classes>, maxgrounds + 1> Grounds{}; // 1..20
    int32_t Convex = 0, Concave = 0;
    std::array<bool, grass_object_types> UseDefaults{};
    std::array<std::array<uint8_t, 6>, grass_object_types> Limits{};
};

// "Default": generating, Flat 10..12, Slope 1 9..11, Slope 2 8..10, Slope 3 0..1, the rest 0,
// no flowers, convex and concave 20, every object type on the defaults 0, 5, 10, 10, 10, 10.
TGrassFilter default_grass_filter();

// The ".egf" text of the filter for the rules' ground and environment type counts: lines ended
// by CR LF, the last one ("END_OF_FILTER") without.
std::string grass_filter_text(const TGrassFilter& f, int32_t grounds, int32_t env_types);
// Reads an ".egf" text into the filter; values of ground and environment types beyond the
// counts given are dropped, ground types the file lacks keep theirs. A damaged text gives the
// reason and leaves the filter as it was.
std::string grass_filter_read(const std::vector<uint8_t>& bytes, const std::string& name,
                              TGrassFilter& f, int32_t grounds, int32_t env_types);
// The folder of the filters and a filter's file there; empty for a name that is no plain file
// name (a path, or nothing).
extern const char* const grass_filter_folder;
std::string grass_filter_file(const std::string& name);
// Where a name of the filters' folder lies on disk (the game archive's folder before it); the
// filter files are written there and the load dialog opens there.
std::string grass_filter_disk_name(const std::string& name);
// Writes the filter to its file (the folder made when missing); the reason when it cannot.
std::string grass_filter_save(const TGrassFilter& f, int32_t grounds, int32_t env_types);
// Reads a filter file; the reason when it cannot be read or is damaged.
std::string grass_filter_load(const std::string& path, TGrassFilter& f, int32_t grounds,
                              int32_t env_types);

// Regrows the selected hexes' grass from the filter (the caller records the undo step).
void grass_filter_apply(const TGrassFilter& f);

} // namespace kelm
