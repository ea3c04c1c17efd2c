// Map-bound marks of the animation layer: the order-target markers that fly from where an order
// was given to its target, the symbols of the map markers (deposits, power, laboratories, mines),
// the hexes of marked map areas, the waypoint flags of the selected units' orders with their path
// lines, and the ghost of a building being placed with its entrances and exits. All drawing goes
// through the layer's backup primitives, at map pixels minus the view origin.
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kelm {

class TQVUnit;

// Order-target markers: the colours (each a click-marker set), at most 100 at once.
constexpr int32_t sel_green = 1, sel_red = 2, sel_yellow = 3;
constexpr int32_t maxasel = 100;
struct tasel {
    bool platny = false;
    int32_t startx = 0, starty = 0;
    int32_t cilx = 0, cily = 0;
    const TQVUnit* cilobj = nullptr;
    int32_t barva = 0;
    int32_t pocfazi = 0;
    int32_t cfaze = 0;
};
extern std::array<tasel, maxasel + 1> asel; // 1..100
extern int32_t nasel;

void animsel_init();
void animsel_close();
// A marker from map pixel (x, y) to hex (x1, y1), or to unit cil's drawing position when given,
// in colour typ 1..3 (others raise ERangeError). Nothing for an invalid hex; dropped when all
// 100 slots are in use.
void animsel_add(int32_t x, int32_t y, int32_t x1, int32_t y1, const TQVUnit* cil, int32_t typ);
// One phase of every marker; a marker past its last picture frees its slot.
void animsel_tick();
void animsel_draw();

// One part of a building placement: its hex, building type and facing.
struct TPlacementPart {
    int32_t hx = 0, hy = 0, druh = 0, smer = 0;
};
// An extension slot of a workshop's placement: its hex (xs 0: no slot) and whether an extension
// can stand there.
struct TPlacementSlot {
    int32_t xs = 0, ys = 0;
    bool CanBuild = false;
};
// The placement preview as the command and cursor logic holds it: zobr 0 none, 1 the building
// can be placed, 2 it cannot; a two-part building has both parts.
struct TPlacementPreview {
    uint8_t zobr = 0;
    TPlacementPart main;
    bool multi = false;
    TPlacementPart part1, part2;
    bool PassableExit = false;
    std::array<TPlacementSlot, 6> CanBuildExtension{}; // 1..5
};

// What the marks read from the game's input: the current placement preview; unset: none.
struct TMapMarkHooks {
    std::function<TPlacementPreview()> placement;
};
#define KELM_MAP_MARK_HOOKS_FIELDS(X) X(TMapMarkHooks, placement)
inline TMapMarkHooks MapMarkHooks;

// The map markers' symbols; a marker kind outside the table is an assertion failure.
void animspec_draw();
// The waypoint flags and path lines of vlajecky (the chains of other units, then the active
// unit's own flags from its drawing position in white).
void animdraw_vlajecky();
// The placement ghost (half-shaded; its fog tint when it can be placed), then the entrances and,
// for a vehicle workshop, its exit and extension slots. Loads each placement set on first use.
void animbuild_draw(const TPlacementPreview& p);
// The symbols of the map areas that have one, over the areas that overlap the view.
void animdraw_areas(const TRect& view);
// The selection stage's marks in their order: order-target markers, map markers, waypoint
// flags, and the placement preview while one is shown.
void anim_draw_marks();

} // namespace kelm
