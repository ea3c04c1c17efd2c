// The base palettes of the sprite sets by object kind; see kind_palettes.h.
#include "drawing/kind_palettes.h"

namespace kelm {

// Defines the palette tables and frees them all in one call. free_kind_palettes hands the tables
// to FreeAll or disp_palette, and FreeAll walks nested arrays down to single palettes or grass
// grids and releases those. The tables themselves keep their size, so loaders can fill them again
// afterwards.
TPeoplePalettes pp_lidi;
TPeoplePalettes pp_smrti;
std::array<std::array<PPal, maxheads + 1>, 3> pp_hlavy;
PPal pp_dummy_people;
std::array<PPal, maxchassis + 1> pp_npodv;
std::array<PPal, maxweapons + 1> pp_zbrane;
std::array<PPal, maxweapons * 100 + maxchassis + 1> pp_modzbrane;
std::array<PPal, maxchassis * 3 + 3 + 1> pp_motory;
std::array<PPal, maxchassis * 5 + 5 + 1> pp_rizeni;
PPal pp_bud_flag;
std::array<std::array<PPal, 5>, maxcursors + 1> pp_kurzory;
TSidePalettes pp_kelmitovka_u, pp_kelmitovka_r, pp_projektil_wurocket, pp_projektil_wrrocket,
    pp_projektil_warocket;
std::array<std::array<std::array<TGrassPalettes, maxgrasssymbols>, 3>, maxgrasstypes + 1> pp_grass;

namespace {

void FreeAll(PPal& pal) {
    disp_palette(pal);
}

void FreeAll(TGrassPalettes& g) {
    for (auto& row : g.cells)
        for (PPal& p : row)
            disp_palette(p);
    g.centre = nullptr;
}

// Calls itself for an inner array and ends at one of the two overloads above. pp_hlavy, for
// instance, is walked as 3 rows of 10 entries, the unused index 0 included.
template <class T, size_t N> void FreeAll(std::array<T, N>& table) {
    for (T& entry : table)
        FreeAll(entry);
}

} // namespace

void free_kind_palettes() {
    FreeAll(pp_lidi);
    FreeAll(pp_smrti);
    FreeAll(pp_hlavy);
    disp_palette(pp_dummy_people);
    FreeAll(pp_npodv);
    FreeAll(pp_zbrane);
    FreeAll(pp_modzbrane);
    FreeAll(pp_motory);
    FreeAll(pp_rizeni);
    disp_palette(pp_bud_flag);
    FreeAll(pp_kurzory);
    for (TSidePalettes* t : {&pp_kelmitovka_u, &pp_kelmitovka_r, &pp_projektil_wurocket,
                             &pp_projektil_wrrocket, &pp_projektil_warocket})
        FreeAll(*t);
    FreeAll(pp_grass);
}

} // namespace kelm
