// Unit overlays, drawn each frame by the animation layer over every unit of the view: the
// selection frame with health, fuel, production and occupants' bars, a few state symbols, the
// number label, a building's name, the talking mark and another player's selection cross, and
// for units the player cannot see, a detector's mark; also a dying vehicle's fire and the
// animated parts of buildings. All through the animation layer's backup primitives.
//
// The selection sets: frames ("ramecky", 1..22, 23..44 for hostile units), the bars of people
// (20 pixels), vehicles and small buildings (40) and large buildings (80), cargo boxes, partner.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;
struct tkour;

constexpr int32_t c_selhp_peoplesize = 20;
constexpr int32_t c_selhp_vehiclesize = 40;
constexpr int32_t c_selhp_buildsize = 80;

// The bar picture of value v out of m for a bar w pixels wide: 1 for 0, w + 1 for full, at least
// 2 for anything above 0.
int32_t bar_picture(int32_t v, int32_t m, int32_t w);

// Whether the overlay of a unit is shown (selected, hurt and seen, or flashing from a hit by a
// friend) and whether it is hostile to the local player.
bool overlay_shown(const TQVUnit& u);
bool unit_hostile(const TQVUnit& u);

void anim_draw_clovek_sel(TQVHuman& h);
void anim_draw_vozidlo_sel(TQVVehicle& v);
void anim_draw_budova_sel(TQVBuilding& b);
void anim_draw_detect(TQVUnit& u);
void anim_draw_auto(TQVVehicle& v);
// A vehicle's smoke puffs, newest first, each of its kind's set at its position 23 pixels up.
void kresli_kour(const tkour& k);
void anim_draw_budova(TQVBuilding& b);
void anim_draw_sel_cross(int32_t x, int32_t y);

} // namespace kelm
