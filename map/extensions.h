// Factory extensions and construction checks: the five extension places around a factory, the
// place nearest to a point, relinking placed extensions to their factories, whether a workshop,
// factory or base offers an extension kind, whether a building can construct a vehicle, the
// factory that can fit a weapon, and snapping mines onto the nearest known deposit.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVBuilding;

// Building kinds that make vehicles, and factory extensions.
inline bool makes_vehicles(int32_t kind) {
    return kind == 2 || kind == 3;
}
inline bool is_extension_kind(int32_t kind) {
    return kind >= 16 && kind <= 25;
}
// Building kinds whose placing or removal relinks the side's factories and extensions.
inline bool relinks_extensions(int32_t kind) {
    return makes_vehicles(kind) || is_extension_kind(kind);
}

// Moves a factory's position and facing to extension place j (1..5; others change nothing).
void get_ext_pos(int32_t& x, int32_t& y, int32_t& facing, int32_t j);
// The nearest placed factory of the nation (and side unless 0) within 10 hexes and its place
// nearest to the point; factory is set even when the result is false.
bool find_ext_pos(int32_t& x, int32_t& y, int32_t& facing, TQVBuilding*& factory, int32_t nation,
                  int32_t side);
// Relinks the placed factories and extensions of a side (0: of all sides).
void update_extensions(int32_t side);
bool has_extension(const TQVBuilding* b, int32_t kind);
bool base_has_extension(int32_t base, int32_t kind, int32_t nation);
TQVBuilding* Find_factory(const TQVUnit* u, int32_t weapon);
bool VehicleCanBeConstructed(const TQVBuilding* b, int32_t chassis, int32_t engine, int32_t control,
                             int32_t weapon);
// The nearest oil (kelmite) deposit the side knows (negative: any), closer than 5 hexes.
bool find_oil_pos(int32_t& x, int32_t& y, int32_t side);
bool find_sib_pos(int32_t& x, int32_t& y, int32_t side);

} // namespace kelm
