// The grass of the map's nodes: trampling by people, crates, vehicles and buildings, grazing,
// thinning and darkening by explosions, destruction, and the slow regrowth of the stand. Every
// change marks the node for redrawing, tells the fog of war, and where the upright state may have
// changed recomputes the terrain indices around it.
//
// Node fields: trava1 bits 0..3 the whole amount 0..15 (bits 4..7 are kept); trava2 bits 0..2 the
// eighths of the amount, bits 3..7 the stand 0..31 (stand div 8 is the upright state); objektek
// bit 0 the redraw marker; odstin the shade -3..3.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVVehicle;

struct tpolslap {
    int32_t x = 0, y = 0;
    uint8_t sila = 0; // strength 1 or 2
};
// The hexes the last kde_co_auto_seslapne filled, 1..npol.
extern std::array<tpolslap, 21> pol;
extern int32_t npol;

void sniz_travu(int32_t nx, int32_t ny, int32_t okolik);
#ifdef KELM_EDITOR_BUILD
// The editor's brush: a node without grass first gets a random picture variant and the kind
// (objektek kind x 2), then its height rises by the amount, within 0..127.
void grow_grass_at_node(int32_t nx, int32_t ny, int32_t amount, int32_t kind);
#endif
void sniz_travu_hexu(int32_t hx, int32_t hy, int32_t okolik);
void poloz_travu(int32_t nx, int32_t ny, int32_t okolik, int32_t hranice);
void ukousni_travu(int32_t x, int32_t y);
void znic_travu(int32_t hx, int32_t hy);
void znic_travu_spec(int32_t hx, int32_t hy, int32_t xr, int32_t yr);
void nastav_odstin_travy(int32_t nx, int32_t ny, int32_t odstin);
void nastav_odstin_travy_hexu(int32_t hx, int32_t hy, int32_t odstin);
void zmen_odstin_travy(int32_t nx, int32_t ny, int32_t odstin);
void zmen_odstin_travy_hexu(int32_t hx, int32_t hy, int32_t odstin);
// A hit tears the grass out of a node and halves the amount and the upright state around it.
void vyrvi_travu_kolem_nodu(int32_t nx, int32_t ny);
// 3 * the centre node's whole amount + the six nodes' around it: 0..135.
int32_t kolik_travy(int32_t xh, int32_t yh);
void kde_co_auto_seslapne(const TQVVehicle& vehicle, int32_t x, int32_t y, int32_t sm);
void slapni_na_travu(TQVUnit& unit, int32_t x, int32_t y, int32_t s);
// The same at the unit's own position and facing.
void trample_under(TQVUnit& unit);
// Asks for what a person's or a crate's trampling at hex (x, y) reads, its nodes and the terrain
// indices it remakes; asking reads nothing the simulation sees.
void prefetch_trampling(const TQVUnit& unit, int32_t x, int32_t y);
// One regrowth sweep over the map (the game tick runs it every fifth tick).
void regeneruj_travu();
void regeneruj_travu_hexu(int32_t hx, int32_t hy, int32_t j);

} // namespace kelm
