// Fog over nodes: where seen, explored and never-seen hexes meet, the ground is not cut along hex
// edges. Each map node owns a small region of the screen around it; a corner node's region (three
// hexes meet there) is split by curved boundaries into three parts, each taking the fog class of
// one of its hexes. The regions are computed once per map, identical ones kept once (at most
// 1000 shapes), and for every shape the bitmaps of all mixed class combinations are prerendered,
// so painting a node into a fog mask is a copy of at most 15 x 41 bytes.
//
// Fog classes: 0 seen, 1 explored, 2 never seen. A region must fit 15 columns (-7..7) and 41 rows
// (-20..20) around its node; a map whose heights give a taller region is refused with "Range
// check error" when its shapes are computed, before any drawing.
#pragma once

#include "map/sectors.h"
#include "pictures/layer.h"
#include "pictures/rect.h"
#include "pictures/tri_draw.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

constexpr int32_t cmaxregnodes = 1000;

// One node's pixels for a class combination, indexed [x + 7][y + 20] from the node's pixel.
struct tnoderender {
    std::array<std::array<uint8_t, 41>, 15> data{};
    // The same pixels row by row ([y][x], rows padded to 16 bytes), so that a mask's rows are
    // copied a word at a time.
    std::array<std::array<uint8_t, 16>, 41> rows{};
};

struct tnodetri {
    int32_t nx = 0, ny = 0;
    uint8_t nodetype = 0;
    TRect rect; // relative to the node's pixel; right and bottom exclusive
    TTriPoint a, b, c, d;
    // [f0][f1][f2]; none for the uniform combinations and for centre shapes.
    std::array<std::array<std::array<std::unique_ptr<tnoderender>, 3>, 3>, 3> render;
};

// A node's pixels for one combination: rows of dx pixels, [row][column].
struct tnodemask {
    TRect rect;
    int32_t dx = 0, dy = 0;
    std::array<std::array<uint8_t, 15>, 41> data{};
};

extern std::vector<tnodetri> regnodes;
extern int32_t nregnodes;

void fn_init();
// Frees the old shapes, registers the shape of every node of the map and prerenders the mixed
// combinations. "Assertion failure" beyond 1000 shapes or for a node whose kind does not match
// its border state; "Range check error" for a region beyond the bitmaps.
void fn_countit();
void fn_close();
int32_t fn_get_node_rect(int32_t nx, int32_t ny);
void fn_get_node_fog_rect(int32_t id, TRect& rect);
// The classes of the node's three hexes (a hex off the map, or of a display code other than seen
// or explored, counts as never seen).
void fn_get_fog_for_node(int32_t nx, int32_t ny, uint8_t& f0, uint8_t& f1, uint8_t& f2);
void fn_get_node(int32_t id, uint8_t f0, uint8_t f1, uint8_t f2, tnodemask& mask);
void fn_drawmasknode(tfogmask& mask, const TRect& r, int32_t nx, int32_t ny);
// Paints into mask (over r) every valid node of the node rectangle n as fn_drawmasknode does, in
// the mask builder's order: columns n.Left .. n.Right - 1, column tx from row
// n.Top + (tx - n.Left) / 2 through n.Bottom + (tx - n.Left) / 2 - 1. The nodes and their hexes'
// classes are read once, row by row, before the columns are painted.
void fn_drawmasknodes(tfogmask& mask, const TRect& r, const TRect& n);

// What painting one node needs: its shape, pixel and the classes of its three hexes.
struct TMaskNode {
    int32_t id = -1; // -1: not painted (invalid node or no shape)
    int32_t bx = 0, by = 0;
    uint8_t f0 = 2, f1 = 2, f2 = 2;
};
// The nodes that paint the mask of a rectangle r, found once for it and painted a few rows at a
// time: each stripe of stripe_rows rows (counted from row origin) lists, in painting order, the
// nodes whose regions reach its rows, but for those that would paint never seen over never seen.
struct TMaskPlan {
    TRect r;
    TRect n; // the node rectangle the nodes were found in
    int32_t origin = 0, stripe_rows = 1, first_stripe = 0;
    std::vector<TMaskNode> nodes;
    std::vector<uint32_t> stripe_start; // stripe k's nodes: [start[k], start[k + 1]), k from 0
    std::vector<uint32_t> stripe_nodes;
    // Work arrays: each stripe's nodes, and how far right it was painted other than never seen.
    std::vector<std::vector<uint32_t>> lists;
    std::vector<int32_t> painted_right;
    // What the nodes were found from (0: nothing kept): the registration of the shapes, and the
    // classes, kinds, shapes and heights read around them.
    uint64_t shapes_made = 0;
    std::vector<uint8_t> inputs;
    // The rows of the mask painted from these nodes so far, kept as runs of one class (see
    // TMaskRuns): for each row of r where its runs start, kNotPainted for a row not painted yet;
    // forgotten when the nodes are found anew. A view's mask is a few runs a row where its bytes
    // would be megabytes read every frame.
    static constexpr uint32_t kNotPainted = UINT32_MAX;
    std::vector<uint32_t> runs;
    std::vector<uint32_t> row_at;
    // Work arrays: rows being painted, and the bytes of rows asked for as bytes.
    std::vector<uint8_t> painting;
    std::vector<uint8_t> bytes;
};
// Finds, as fn_drawmasknodes takes them (n the node rectangle of r), the nodes whose regions reach
// into r, and sorts them into the stripes of rows. A plan asked for again with nothing it was
// found from changed (the hexes' classes, the nodes' kinds, shapes and heights) is kept.
void fn_plan_masknodes(TMaskPlan& plan, const TRect& r, const TRect& n, int32_t origin,
                       int32_t stripe_rows);
// Rows top .. bottom - 1 of the mask that fn_drawmasknodes paints over plan.r, the same bytes,
// into mask (its rect becomes those rows of plan.r; its data only grows).
void fn_paint_mask_rows(const TMaskPlan& plan, int32_t top, int32_t bottom, tfogmask& mask);
// The same rows (top .. bottom - 1 of plan.r, clipped to it) kept with the plan as runs of one
// class, each row painted once while the plan is kept, so that a view whose fog did not change is
// not painted again every frame: row_at[0] is row top's. Valid until the plan is asked for again.
TMaskRuns fn_plan_mask_runs(TMaskPlan& plan, int32_t top, int32_t bottom);
// Those rows as bytes, rows of r's width (valid until the plan is asked for again).
const uint8_t* fn_plan_mask_rows(TMaskPlan& plan, int32_t top, int32_t bottom);

} // namespace kelm
