// The sprite sets every mission shares (see shared_sprites.h).
#include "drawing/shared_sprites.h"

#include "drawing/unit_recolour.h"
#include "map/craters.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/side_colours.h"

namespace kelm {

// Fills global tables of sprite sets and palettes from picture files and empties them again, one
// load function and one close function per group: objects, explosions, missiles, cursors, markers,
// selection and grass. The load functions return at once while PicSetsAsShells is set. The table
// index is the link between the parts: a number, a name list or a definition table gives both the
// file name and the slot, so reordering a list moves its pictures. Explosions and grass take their
// file names from defExplosion and defgrass, which must be filled before those loads run.
PPicSet pg_figurky2, pg_sada;
PPal pp_figurky2, pp_sada;
// Variants of pp_sada that differ from it only in entry 3; the array index follows the order of
// the marks list in the loader.
std::array<PPal, 3> pp_sada_kopie;
std::array<PPicSet, 10> pg_vlnky;
PPicSet pg_vlnky_clovicka;
// Both tables have the same length because LoadSeries accepts only this array type; valid indexes
// are 0 up to the matching counter minus one.
std::array<PPicSet, maxlapser + 1> pg_lapser, pg_sibcont;
int32_t nlapser_gma = 0, nsibcont_gma = 0;
PPicSet pg_b_dummy, pg_b_enter;
PPal pp_b_dummy, pp_b_enter;
PPicSet pg_vlajka_dezed;
PPal pp_vlajka_dezed;
std::array<PPal, 8> pp_vlajka_dezed_strany;
std::array<PPicSet, 3> pg_ohen_obl;
PPicSet pg_ohen_plamen;
// Filled from index 1 to match the file numbers, so slot 0 stays empty; pg_crew and pp_crew work
// the same way.
std::array<PPicSet, 4> pg_kour;
std::array<PPicSet, 5> pg_crew;
std::array<PPal, 5> pp_crew;
PPicSet pg_textiky;
TCarrierSets pg_nosic, pg_nosic_stin;
// Indexed by position in box_carriers, then by the file number 1 to 4; column 0 is never loaded.
std::array<std::array<PPal, 5>, 7> pp_nosic;
std::array<PPicSet, 4> pg_kratery;
PPicSet pg_vlajka, pg_dlaser, pg_warp;
std::array<PPicSet, MaxDefExplosions + 1> pg_exploze;
std::array<PPicSet, 30> pg_sib_new;
// Eleven sets but six palettes in pp_rakety: the palettes of sets 6 to 10 live in entry 0 of the
// side palette tables.
std::array<PPicSet, 11> pg_rakety;
std::array<PPal, 6> pp_rakety;
PPicSet pg_srock_start, pg_srock_end, pg_projektil_end, pg_oblacky, pg_plamenomet;
std::array<PPicSet, 3> pg_kliknahex;
std::array<PPicSet, maxcursors + 1> pg_kurzory;
// The position of a name here is the index of its picture in pg_znacky, so a new name needs both
// arrays enlarged and belongs at the end if existing indexes are to hold.
const std::array<const char*, 25> marker_names = {
    "logo_sib",         "logo_ropa",    "logo_lab",          "logo_mech",      "logo_mina",
    "logo_mina_remote", "logo_exten",   "logo_teleportexit", "logo_teleport",  "logo_power_0",
    "logo_power_1",     "logo_power_2", "logo_power_3",      "logo_benzin",    "logo_area_0",
    "logo_area_1",      "logo_area_2",  "logo_area_3",       "logo_area_4",    "logo_auto",
    "logo_remote",      "logo_weapon",  "logo_ape",          "logo_biodetect", "logo_sibdetect"};
std::array<PPicSet, 25> pg_znacky;
std::array<PPicSet, 6> pg_selekce;
std::array<PPal, 6> pp_selekce;
PPicSet pg_talk;
// Indexed by grass type from 1, state 1 or 2 (2 is trampled), then variant from 0. Type 0 and
// state 0 stay empty.
std::array<std::array<std::array<PPicSet, maxgrasssymbols>, 3>, maxgrasstypes + 1> pg_grass;

namespace {

// Frees every set (and palette) of a table of any shape.
void FreeAll(PPicSet& s) {
    FreeTPicSet(s);
}
void FreeAll(PPal& p) {
    TPICSET_unload_palfile(p);
}
// Each call peels one array level, so pp_nosic goes from table to row to single palette. The two
// overloads for single entries stand above the template so that the call in its body finds them by
// ordinary lookup.
template <class T, size_t N> void FreeAll(std::array<T, N>& table) {
    for (T& entry : table)
        FreeAll(entry);
}

// A numbered series "<stem><n>.gma" from 0, ending at the first missing number.
int32_t LoadSeries(const std::string& stem, std::array<PPicSet, maxlapser + 1>& table) {
    // Ends up as the count of sets loaded in a row. With files 0, 1 and 3 present, slot 2 stays
    // empty, the loop stops, 2 is returned and file 3 is never tried. A full series returns
    // maxlapser + 1.
    int32_t n = 0;
    for (; n <= maxlapser; ++n) {
        nacti_gm_file(stem + std::to_string(n) + ".gma", table[size_t(n)], false);
        if (!table[size_t(n)]) break;
    }
    return n;
}

// The cursor slots and their files ("cursors\" + name).
const std::array<std::string, maxcursors + 1>& CursorNames() {
    // Built once, on the first call, and kept for the whole run, so references to its strings stay
    // valid. Slots missing from the list, such as 12 or 30 to 50, keep an empty name, which the
    // cursor loader takes as nothing to load.
    static const std::array<std::string, maxcursors + 1> names = [] {
        std::array<std::string, maxcursors + 1> n;
        // Up to slot 72, a "-default" name sits 50 above its plain counterpart: attack is 1 and
        // 51, EnterTeleport 21 and 71. Slots from 73 on do not follow this.
        const std::pair<int32_t, const char*> slots[] = {
            {0, "default"},
            {1, "attack"},
            {2, "move"},
            {3, "heal"},
            {4, "RepairVehicle"},
            {5, "StandBy"},
            {6, "build"},
            {7, "LayMine"},
            {8, "RepairBuilding"},
            {9, "tame"},
            {10, "refuel"},
            {11, "Enter"},
            {13, "infect"},
            {14, "TameAnimal"},
            {15, "Patrol"},
            {16, "PushVehicle"},
            {17, "Collect"},
            {18, "Move-UnpassableTerrain"},
            {19, "SelectTarget"},
            {20, "PlaceTeleportExit"},
            {21, "EnterTeleport"},
            {22, "FollowUnit"},
            {23, "ZkazKelmit"},
            {24, "PlaceHCamera"},
            {25, "Select"},
            {26, "SelectBuilding"},
            {27, "SelectVehicle"},
            {28, "SelectHuman"},
            {29, "SelectMaterial"},
            {51, "attack-default"},
            {52, "Move-default"},
            {53, "heal-default"},
            {54, "RepairVehicle-default"},
            {56, "build-default"},
            {58, "RepairBuilding-default"},
            {59, "Tame-default"},
            {60, "refuel-default"},
            {61, "Enter-default"},
            {64, "TameAnimal-default"},
            {65, "Patrol-default"},
            {66, "PushVehicle-default"},
            {67, "Collect-default"},
            {71, "EnterTeleport-default"},
            {72, "FollowUnit-default"},
            {73, "Default-CenterOnUnit"},
            {80, "Load-Default"},
            {81, "Unload-Default"},
            {82, "Transport-Default"},
            {83, "UnpassableTerrain-Default"},
            {84, "Clock"},
        };
        // The slot is not range-checked here, so maxcursors must be at least the highest number in
        // the list, now 84.
        for (const auto& [slot, name] : slots)
            n[size_t(slot)] = name;
        return n;
    }();
    return names;
}

} // namespace

const std::string& cursor_name(int32_t slot) {
    // Static because the function returns a reference. A slot out of range thus looks the same to
    // the caller as a slot without a cursor.
    static const std::string none;
    if (slot < 0 || slot > maxcursors) return none;
    return CursorNames()[size_t(slot)];
}

void nacti_obrazky_objektu() {
    if (PicSetsAsShells) return;
    nacti_gmz("people\\figurky2", pg_figurky2, pp_figurky2, graphics_low_mode);
    nacti_gmz("people\\sada", pg_sada, pp_sada, graphics_low_mode);
    // Entry 3 alone is recoloured: FFD0D0, D0FFFF and D0D0FF in the three copies, D0D0D0 in
    // pp_sada itself. Without a loaded palette there is nothing to copy, and the copies are left
    // alone.
    if (pp_sada) {
        const uint32_t marks[3] = {0xFFD0D0, 0xD0FFFF, 0xD0D0FF};
        for (size_t i = 0; i < 3; ++i) {
            pp_sada_kopie[i] = copy_palette(pp_sada.get(), "sada");
            (*pp_sada_kopie[i])[3] = color_to_hicolor(marks[i]);
        }
        (*pp_sada)[3] = color_to_hicolor(0xD0D0D0);
    }
    // The files are numbered 2 to 9 and keep their number as index, so slots 0 and 1 stay empty.
    for (int32_t n = 2; n <= 9; ++n)
        nacti_gm_file("misc\\vlnky\\vlnka_" + std::to_string(n) + ".gmq", pg_vlnky[size_t(n)],
                      false);
    nacti_gm_file("misc\\vlnky_clovicka.gma", pg_vlnky_clovicka, false);
    nlapser_gma = LoadSeries("efects\\lapser\\time_lapser_", pg_lapser);
    nsibcont_gma = LoadSeries("efects\\sibcont\\sibcont_", pg_sibcont);
    nacti_obrazky_beden_a_vlajek();
    nacti_gmx("misc\\b-dummy", pg_b_dummy, pp_b_dummy);
    nacti_gmx("misc\\b-enter", pg_b_enter, pp_b_enter);
    if (pp_b_enter) prepare_placepal(pp_b_enter.get());
    nacti_gmz("misc\\vlajka-dezed", pg_vlajka_dezed, pp_vlajka_dezed, graphics_low_mode);
    if (pp_vlajka_dezed) {
        // Done on the base palette before the loop, so the eight copies are taken from the already
        // prepared one.
        prepare_fogpal(pp_vlajka_dezed.get());
        for (int32_t s = 0; s < 8; ++s) {
            PPal& copy = pp_vlajka_dezed_strany[size_t(s)];
            copy = copy_palette(pp_vlajka_dezed.get(), "vlajka-dezed");
            // Colours only the copy, with the colour of side s; the base palette is not passed in
            // and serves as the source for the next side.
            prepare_color(copy.get(), 1, RampLength, 1, side_colour(s));
        }
    }
    for (int32_t n = 0; n <= 2; ++n)
        nacti_gma("efects\\ohen\\obl" + std::to_string(n), pg_ohen_obl[size_t(n)], false);
    nacti_gma("efects\\ohen\\plamen", pg_ohen_plamen, false);
    for (int32_t n = 1; n <= 3; ++n)
        nacti_gma("efects\\kour\\kour" + std::to_string(n), pg_kour[size_t(n)], false);
    for (int32_t n = 1; n <= 4; ++n)
        nacti_gmz("misc\\crew" + std::to_string(n), pg_crew[size_t(n)], pp_crew[size_t(n)],
                  graphics_low_mode);
    nacti_gma("misc\\textiky", pg_textiky, false);
    for (int32_t h = 1; h <= 4; ++h)
        for (size_t k = 0; k < box_carriers.size(); ++k) {
            // The number is appended to the carrier's name, and the same string serves as file
            // name and as the palette's registry name.
            const std::string name = box_carriers[k] + std::to_string(h);
            nacti_gmz_gms("people\\" + name, pg_nosic[k][size_t(h)], pp_nosic[k][size_t(h)],
                          pg_nosic_stin[k][size_t(h)]);
            registry_palette(pp_nosic[k][size_t(h)].get(), PALTYPE_CRATE, 1, name, 1);
        }
    const char* craters[4] = {"craters_rocket", "craters_car", "craters_building_small",
                              "craters_building_big"};
    // Picture set i belongs to crater type i + 1, so "craters_rocket" at index 0 sets the count of
    // type 1. The count is held at 1 or more, even if the set is absent or has no pictures, so
    // that the random choice never has an empty range.
    for (size_t i = 0; i < 4; ++i) {
        nacti_gma(std::string("efects\\craters\\") + craters[i], pg_kratery[i], graphics_low_mode);
        // A new crater takes one of its type's pictures at random.
        flek_picture_counts[i + 1] =
            pg_kratery[i] ? std::max(1, pg_kratery[i]->GetPics_count()) : 1;
    }
    nacti_gma("misc\\vlajka", pg_vlajka, false);
    nacti_gma("efects\\lasers\\dlaser", pg_dlaser, false);
    nacti_gm_file("efects\\warp\\warp2.gmt", pg_warp, false);
}

// Does not test PicSetsAsShells and walks whole tables, so the free calls also meet entries that
// were never filled, such as slots 0 and 1 of pg_vlnky.
void close_obrazky_objektu() {
    FreeTPicSetAndPal(pg_figurky2, pp_figurky2);
    FreeTPicSetAndPal(pg_sada, pp_sada);
    FreeAll(pp_sada_kopie);
    FreeAll(pg_vlnky);
    FreeTPicSet(pg_vlnky_clovicka);
    FreeAll(pg_lapser);
    FreeAll(pg_sibcont);
    // Reset together with the tables, since a count left standing would point readers at freed
    // sets.
    nlapser_gma = nsibcont_gma = 0;
    close_obrazky_beden_a_vlajek();
    FreeTPicSetAndPal(pg_b_dummy, pp_b_dummy);
    FreeTPicSetAndPal(pg_b_enter, pp_b_enter);
    FreeTPicSetAndPal(pg_vlajka_dezed, pp_vlajka_dezed);
    FreeAll(pp_vlajka_dezed_strany);
    FreeAll(pg_ohen_obl);
    FreeTPicSet(pg_ohen_plamen);
    FreeAll(pg_kour);
    FreeAll(pg_crew);
    FreeAll(pp_crew);
    FreeTPicSet(pg_textiky);
    FreeAll(pg_nosic);
    FreeAll(pg_nosic_stin);
    FreeAll(pp_nosic);
    FreeAll(pg_kratery);
    FreeTPicSet(pg_vlajka);
    FreeTPicSet(pg_dlaser);
    FreeTPicSet(pg_warp);
}

void nacti_obrazky_explozi() {
    if (PicSetsAsShells) return;
    // Explosion e uses slot e, counted from 1. The second bound keeps the index inside the table
    // if more explosions are defined than it holds; a definition without a file leaves its slot as
    // it is.
    for (int32_t e = 1; e <= ndefExplosions && e <= MaxDefExplosions; ++e) {
        const std::string& file = defExplosion[size_t(e)].gma_file;
        if (!file.empty())
            nacti_gm_file("efects\\explosions\\" + file, pg_exploze[size_t(e)], graphics_low_mode);
    }
    for (int32_t n = 0; n < 30; ++n) {
        // The file names use two digits: 7 becomes "07", 12 stays "12".
        const std::string num = (n < 10 ? "0" : "") + std::to_string(n);
        nacti_gm_file("efects\\sib\\sib_new_" + num + ".gma", pg_sib_new[size_t(n)],
                      graphics_low_mode);
    }
}

void close_obrazky_explozi() {
    FreeAll(pg_exploze);
    FreeAll(pg_sib_new);
}

void nacti_obrazky_raket() {
    if (PicSetsAsShells) return;
    // The last five carry side colours: their palettes are the side tables' base entries.
    TSidePalettes* side_tables[5] = {&pp_kelmitovka_u, &pp_kelmitovka_r, &pp_projektil_wurocket,
                                     &pp_projektil_wrrocket, &pp_projektil_warocket};
    for (size_t i = 0; i < missile_sets.size(); ++i) {
        // Indexes 0 to 5 take their palette from pp_rakety. Index 6 becomes side_tables[0], thus
        // pp_kelmitovka_u[0], and index 10 becomes side_tables[4]. The order of side_tables must
        // therefore match the last five names in missile_sets.
        PPal& pal = i < pp_rakety.size() ? pp_rakety[i] : (*side_tables[i - pp_rakety.size()])[0];
        nacti_gmz(std::string("efects\\missiles\\") + missile_sets[i], pg_rakety[i], pal,
                  graphics_low_mode);
    }
    nacti_gma("efects\\missiles\\projektil_srock_start", pg_srock_start, graphics_low_mode);
    nacti_gma("efects\\missiles\\projektil_srock_end", pg_srock_end, graphics_low_mode);
    nacti_gm_file("efects\\missiles\\projektil_end.gma", pg_projektil_end, graphics_low_mode);
    nacti_gm_file("efects\\missiles\\oblacky.gma", pg_oblacky, graphics_low_mode);
    nacti_gm_file("efects\\missiles\\plamenomet.gma", pg_plamenomet, graphics_low_mode);
    // Must follow the loop above, which puts the loaded palettes into the base entries of the side
    // tables.
    priprav_palety_projektilu();
}

void close_obrazky_raket() {
    FreeAll(pg_rakety);
    FreeAll(pp_rakety);
    // Frees the whole of each side table, not just the base entry that the loader filled from a
    // file.
    for (TSidePalettes* t : {&pp_kelmitovka_u, &pp_kelmitovka_r, &pp_projektil_wurocket,
                             &pp_projektil_wrrocket, &pp_projektil_warocket})
        FreeAll(*t);
    FreeTPicSet(pg_srock_start);
    FreeTPicSet(pg_srock_end);
    FreeTPicSet(pg_projektil_end);
    FreeTPicSet(pg_oblacky);
    FreeTPicSet(pg_plamenomet);
}

void nacti_obrazky_kurzoru() {
    if (PicSetsAsShells) return;
    const char* marks[3] = {"kliknahex_g", "kliknahex_r", "kliknahex_y"};
    for (size_t i = 0; i < 3; ++i)
        nacti_gma(std::string("misc\\") + marks[i], pg_kliknahex[i], false);
    // Slot 0 is loaded here too; its palette, like the others, goes to entry 0 of the slot's row
    // in pp_kurzory.
    for (int32_t n = 0; n <= maxcursors; ++n) {
        const std::string& name = cursor_name(n);
        if (!name.empty())
            nacti_gmx("cursors\\" + name, pg_kurzory[size_t(n)], pp_kurzory[size_t(n)][0]);
    }
    // Starts at 1, so slot 0 gets no prepared palette, and also runs for slots without a name,
    // such as 12.
    for (int32_t n = 1; n <= maxcursors; ++n)
        priprav_paletu_pro_kurzor(n);
}

void close_obrazky_kurzoru() {
    FreeAll(pg_kliknahex);
    FreeAll(pg_kurzory);
    FreeAll(pp_kurzory);
}

void nacti_obrazky_znacek() {
    if (PicSetsAsShells) return;
    for (size_t i = 0; i < marker_names.size(); ++i)
        nacti_gma(std::string("misc\\loga\\") + marker_names[i], pg_znacky[i], false);
}

void close_obrazky_znacek() {
    FreeAll(pg_znacky);
}

void nacti_obrazky_selekci() {
    if (PicSetsAsShells) return;
    for (size_t i = 0; i < selection_sets.size(); ++i)
        nacti_gmx(std::string("misc\\selekce\\") + selection_sets[i], pg_selekce[i], pp_selekce[i]);
    nacti_gma("misc\\talk", pg_talk, false);
}

void close_obrazky_selekci() {
    FreeAll(pg_selekce);
    FreeAll(pp_selekce);
    FreeTPicSet(pg_talk);
}

void nacti_obrazky_travy() {
    if (PicSetsAsShells) return;
    for (int32_t t = 1; t <= ngrasstypes && t <= maxgrasstypes; ++t) {
        const tdefgrasstype& def = defgrass.types[size_t(t)];
        for (int32_t state = 1; state <= 2; ++state) {
            // The count comes from the grass definition and is cut to maxgrasssymbols, the size of
            // the last dimension of pg_grass.
            const int32_t variants = std::min<int32_t>(def.count[size_t(state)], maxgrasssymbols);
            for (int32_t v = 0; v < variants; ++v) {
                const std::string& file = def.symbols[size_t(state)][size_t(v)];
                // Skipping leaves a gap instead of closing up, so variant v keeps the same index
                // in the definition, the sets and the palettes.
                if (file.empty()) continue;
                TGrassPalettes& grid = pp_grass[size_t(t)][size_t(state)][size_t(v)];
                // A reference into the palette grid, so the load below puts the palette straight
                // into its middle cell.
                PPal& centre = grid.cells[4][4];
                nacti_gmz("grass\\" + file, pg_grass[size_t(t)][size_t(state)][size_t(v)], centre,
                          graphics_low_mode);
                // A plain pointer to the palette that cells[4][4] holds; it is valid only as long
                // as that cell keeps it.
                grid.centre = centre.get();
                // For a type named "reed" with file "r1" this gives "reed: r1 (4)" in state 1 and
                // "reed, trampled: r1 (4)" in state 2.
                const std::string ident =
                    def.name + (state == 2 ? ", trampled: " : ": ") + file + " (4)";
                registry_palette(centre.get(), PALTYPE_GRASS, 4, ident, v);
            }
        }
    }
}

void close_obrazky_travy() {
    zrus_paletu_travy();
    // Covers the whole table instead of stopping at ngrasstypes, so the cleanup does not depend on
    // the grass definitions still being loaded.
    for (auto& type : pp_grass)
        for (auto& state : type)
            for (TGrassPalettes& g : state) {
                // The centre pointer refers to this palette, so it is cleared right after the
                // unload and cannot be left dangling.
                TPICSET_unload_palfile(g.cells[4][4]);
                g.centre = nullptr;
            }
    FreeAll(pg_grass);
}

} // namespace kelm
