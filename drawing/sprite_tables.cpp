// Sprite sets by object kind (see sprite_tables.h).
#include "drawing/sprite_tables.h"

#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "drawing/kind_palettes.h"
#include "drawing/picture_tables.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_recolour.h"
#include "drawing/unit_sprites.h"
#include "map/cargo.h"
#include "map/fog_objects.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "pictures/palette_registry.h"
#include "pictures/shrink.h"
#include "rules/building_rules.h"
#include "rules/rule_lookups.h"
#include "rules/unit_create.h"

namespace kelm {

// Loads, shares out and frees the sprite sets and palettes that the object drawing finds in global
// tables. The nacti_ loaders of single sets replace an entry whatever it holds, while the priprav_
// ones fill only a nil entry and report a fresh, ready set, so that their callers register its
// palette once per load. Obstacle and weapon sets come in on demand, and init_gr empties their
// tables before it loads the shared sets. An Exception from reading a file ends as a log line and
// a nil entry. While PicSetsAsShells is set, the loaders that fill whole groups here return at
// once.
bool graphics_low_mode = false;

std::array<PPicSet, maxenviroments + 1> pg_prostredi, pg_prostredi_stin;
std::array<PPal, maxenviroments + 1> pp_prostredi;
std::array<PPicSet, maxweapons + 1> pg_zbrane;
// Weapon 12 on chassis 7 has index 1207. The size makes the last weapon on the last chassis the
// last valid index.
std::array<PPicSet, maxweapons * 100 + maxchassis + 1> pg_modzbrane;
PPicSet pg_kelmitovka_start;
std::array<PPicSet, maxfires + 1> pg_vystrely;
std::array<PPicSet, 4> pg_bed;
std::array<PPal, 4> pp_bed;
std::array<PPicSet, maxartefacts + 1> pg_artefact;
std::array<PPal, maxartefacts + 1> pp_artefact;
PPicSet pg_bud_flag, pg_bud_flag_tyc;
PPal pp_bud_flag_tyc;

namespace {

// A set file, or nil when it is missing or damaged (the damage is logged).
PPicSet load_set(const std::string& file, const std::string& fst) {
    try {
        auto set = std::make_unique<TPicSet>(file, 0, fst);
        // A set that comes back without a source file name counts as missing and gives nil with no
        // log line; only an Exception is logged.
        if (set->src_filename.empty()) return nullptr;
        return set;
    } catch (const Exception& e) {
        DebugLog(LOG_GRERROR, file + ": " + e.what());
        return nullptr;
    }
}

// The palette is read separately from the set, so either can be nil while the other is present.
PPal load_pal(const std::string& s) {
    try {
        return TPICSET_load_palfile(s + ".p16");
    } catch (const Exception& e) {
        DebugLog(LOG_GRERROR, s + ".p16: " + e.what());
        return nullptr;
    }
}

std::string fst_of(const std::string& s, bool try_skip_frame) {
    return try_skip_frame ? s + ".fst" : std::string();
}

bool is_ready(const PPicSet& set) {
    return set && set->ready;
}

} // namespace

void nacti_gmx(const std::string& s, PPicSet& set, PPal& pal) {
    // An empty name empties both entries instead of looking for a file called just ".gmx".
    if (s.empty()) {
        set.reset();
        pal.reset();
        return;
    }
    set = load_set(s + ".gmx", "");
    pal = load_pal(s);
}

void nacti_gmz(const std::string& s, PPicSet& set, PPal& pal, bool try_skip_frame) {
    set = load_set(s + ".gmz", fst_of(s, try_skip_frame));
    pal = load_pal(s);
}

void nacti_gms(const std::string& s, PPicSet& set, bool try_skip_frame) {
    set = load_set(s + ".gms", fst_of(s, try_skip_frame));
}

void nacti_gma(const std::string& s, PPicSet& set, bool try_skip_frame) {
    set = load_set(s + ".gma", fst_of(s, try_skip_frame));
}

void nacti_gm_file(const std::string& file, PPicSet& set, bool try_skip_frame) {
    // The frame link's name swaps the extension after the last dot: "misc\x.gmq" gives
    // "misc\x.fst". A name without a dot is used whole.
    const size_t dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    set = load_set(file, fst_of(stem, try_skip_frame));
}

void nacti_gmz_gms(const std::string& s, PPicSet& set, PPal& pal, PPicSet& shadow) {
    nacti_gmz(s, set, pal, graphics_low_mode);
    nacti_gms(s, shadow, graphics_low_mode);
}

bool priprav_gmx(const std::string& s, PPicSet& set, PPal& pal) {
    // False does not mean that the set is missing: an entry filled earlier also gives false. A
    // missing file leaves the entry nil, so the next call tries to read it again.
    if (set) return false;
    nacti_gmx(s, set, pal);
    return is_ready(set);
}

bool priprav_gmz(const std::string& s, PPicSet& set, PPal& pal) {
    if (set) return false;
    nacti_gmz(s, set, pal, graphics_low_mode);
    return is_ready(set);
}

bool priprav_gmz_gms(const std::string& s, PPicSet& set, PPal& pal, PPicSet& shadow) {
    if (set) return false;
    nacti_gmz_gms(s, set, pal, shadow);
    return is_ready(set);
}

void FreeTPicSetAndPal(PPicSet& set, PPal& pal) {
    set.reset();
    TPICSET_unload_palfile(pal);
}

void FreeTPicSet(PPicSet& set) {
    set.reset();
}

void priprav_obrazky_prekazky(const tprekazka& o) {
    if (PicSetsAsShells) return;
    const size_t k = o.sada;
    // Entry 0 is not used, and the range is checked before k indexes the rules and the tables.
    if (k < 1 || k > size_t(maxenviroments)) return;
    const tdefenviroment& e = defenviroments.enviroments[k];
    // Only types 2 to 4 have sets loaded here: 2 is registered as a single tree, 3 and 4 as
    // boulders.
    if (e.envtype < 2 || e.envtype > 4) return;
    const std::string s = "enviroment\\" + defenviroments.enviroment_symbol + "-" + e.name;
    if (priprav_gmz(s, pg_prostredi[k], pp_prostredi[k])) {
        registry_palette(pp_prostredi[k].get(),
                         e.envtype == 2 ? PALTYPE_SINGLE_TREE : PALTYPE_BOULDER, 1,
                         (e.envtype == 2 ? "STree: " : "Boulder: ") + e.name, int32_t(k));
        // The shadow is read only along with a fresh set, so later calls for the same obstacle do
        // not read it again.
        nacti_gms(s, pg_prostredi_stin[k], graphics_low_mode);
    }
}

namespace {

// A weapon's sets, then those of the extra weapon its base kind draws with (15 for kind 8, 55
// for kind 48). Each extra weapon is taken once per call: the rules may give 15 and 55 each
// other's kind, which would otherwise load them in turn without end.
void LoadWeaponSets(int32_t weapon, bool took15, bool took55) {
    if (weapon < 1 || weapon > maxweapons) return;
    const tdefweapon& w = defvehicles.weapons[size_t(weapon)];
    // A weapon without a symbol skips only its own load; the extra weapon of its base kind is
    // still looked up below.
    if (!w.symbol.empty() &&
        priprav_gmz("vehicles\\" + w.symbol, pg_zbrane[size_t(weapon)], pp_zbrane[size_t(weapon)]))
        registry_palette(pp_zbrane[size_t(weapon)].get(), PALTYPE_VEHICLE, weapon, w.symbol, 2);
    // The weapon asked for counts as taken too. If 15 has base kind 48 and 55 has base kind 8, a
    // call for 15 loads 15, then 55, and stops there because took15 is already true.
    took15 = took15 || weapon == 15;
    took55 = took55 || weapon == 55;
    const int32_t base = getBaseWeapon(weapon);
    if (base == 8 && !took15) LoadWeaponSets(15, true, took55);
    if (base == 48 && !took55) LoadWeaponSets(55, took15, true);
}

} // namespace

void priprav_obrazky_zbrane(int32_t weapon) {
    if (PicSetsAsShells) return;
    // Both flags start clear on each call; sets that are already loaded are skipped by
    // priprav_gmz.
    LoadWeaponSets(weapon, false, false);
}

void nacti_obrazky_vystrelu() {
    if (PicSetsAsShells) return;
    for (int32_t fire = 1; fire <= maxfires; ++fire) {
        const std::string& name = defvehicles.fires[size_t(fire)];
        if (!name.empty())
            nacti_gma("efects\\fires\\" + name, pg_vystrely[size_t(fire)], graphics_low_mode);
    }
}

void close_obrazky_vystrelu() {
    for (PPicSet& s : pg_vystrely)
        FreeTPicSet(s);
}

void nacti_obrazky_beden_a_vlajek() {
    if (PicSetsAsShells) return;
    for (int32_t b = 1; b <= 3; ++b) {
        const std::string name = "box" + std::to_string(b);
        nacti_gmz("misc\\" + name, pg_bed[size_t(b)], pp_bed[size_t(b)], graphics_low_mode);
        if (pp_bed[size_t(b)]) {
            prepare_fogpal(pp_bed[size_t(b)].get());
            registry_palette(pp_bed[size_t(b)].get(), PALTYPE_CRATE, 1, name, b);
        }
    }
    MaxArtifacts = 0;
    for (int32_t n = 1; n <= maxartefacts; ++n) {
        const std::string name = "art" + std::to_string(n);
        nacti_gmz("misc\\" + name, pg_artefact[size_t(n)], pp_artefact[size_t(n)],
                  graphics_low_mode);
        if (pp_artefact[size_t(n)]) {
            prepare_fogpal(pp_artefact[size_t(n)].get());
            // Artefacts share the crates' palette type, so their numbers follow the crates' 1 to
            // 3: art1 becomes 4 and art10 becomes 13.
            registry_palette(pp_artefact[size_t(n)].get(), PALTYPE_CRATE, 1, name, n + 3);
            // This is the highest number with a palette, not a count: with only art1 and art3
            // present it ends as 3.
            MaxArtifacts = n;
        }
    }
    // The flag's palette is read into a local first, so pp_bud_flag keeps what it holds when the
    // file gives no palette.
    PPal flag_pal;
    nacti_gmz("misc\\vlajka-vlajka", pg_bud_flag, flag_pal, graphics_low_mode);
    if (flag_pal) {
        prepare_fogpal(flag_pal.get());
        pp_bud_flag = std::move(flag_pal);
    }
    nacti_gmz("misc\\vlajka-zerd", pg_bud_flag_tyc, pp_bud_flag_tyc, graphics_low_mode);
    if (pp_bud_flag_tyc) prepare_fogpal(pp_bud_flag_tyc.get());
}

void close_obrazky_beden_a_vlajek() {
    for (size_t b = 1; b <= 3; ++b)
        FreeTPicSetAndPal(pg_bed[b], pp_bed[b]);
    for (size_t n = 1; n <= size_t(maxartefacts); ++n)
        FreeTPicSetAndPal(pg_artefact[n], pp_artefact[n]);
    // The artefact palettes are gone, so no number may be offered as the last one.
    MaxArtifacts = 0;
    FreeTPicSetAndPal(pg_bud_flag, pp_bud_flag);
    FreeTPicSetAndPal(pg_bud_flag_tyc, pp_bud_flag_tyc);
}

void init_nacteni_prekazek() {
    // Starting is the same as emptying: the priprav_ loaders skip an entry that still holds a set.
    close_nacteni_prekazek();
}

void close_nacteni_prekazek() {
    for (size_t k = 0; k < pg_prostredi.size(); ++k) {
        FreeTPicSetAndPal(pg_prostredi[k], pp_prostredi[k]);
        FreeTPicSet(pg_prostredi_stin[k]);
    }
}

void init_nacteni_zbrani() {
    close_nacteni_zbrani();
}

void close_nacteni_zbrani() {
    for (size_t w = 0; w < pg_zbrane.size(); ++w)
        FreeTPicSetAndPal(pg_zbrane[w], pp_zbrane[w]);
    // One index serves both tables, so pp_modzbrane must be at least as long as pg_modzbrane.
    for (size_t i = 0; i < pg_modzbrane.size(); ++i)
        FreeTPicSetAndPal(pg_modzbrane[i], pp_modzbrane[i]);
    // This set belongs to no single weapon but is emptied with them, also by init_nacteni_zbrani,
    // so it has to be loaded after that call.
    FreeTPicSet(pg_kelmitovka_start);
}

void init_gr() {
    init_vehicle_image_generator();
    init_nacteni_lidi();
    init_nacteni_budov();
    init_nacteni_vozidel();
    init_nacteni_prekazek();
    init_nacteni_zbrani();
    nacti_obrazky_objektu();
    nacti_obrazky_vystrelu();
    nacti_obrazky_explozi();
    nacti_obrazky_raket();
    nacti_obrazky_kurzoru();
    nacti_obrazky_znacek();
    nacti_obrazky_selekci();
    nacti_obrazky_travy();
    nacti_obrazky_lidi_doplnky();
}

void close_gr() {
    close_vehicle_image_generator();
    close_nacteni_lidi();
    close_nacteni_budov();
    close_nacteni_vozidel();
    close_nacteni_prekazek();
    close_nacteni_zbrani();
    close_obrazky_objektu();
    close_obrazky_vystrelu();
    close_obrazky_explozi();
    close_obrazky_kurzoru();
    close_obrazky_selekci();
    close_obrazky_znacek();
    close_obrazky_travy();
    close_obrazky_raket();
    close_obrazky_lidi_doplnky();
}

void SizePictureTables() {
    update_picture_tables(int32_t(defbuildings.buildings.size()), true);
}

// The unit's actual class picks the release procedure; a unit of none of the three classes is left
// as it is.
void free_unit_palettes(TQVUnit& u) {
    if (auto* h = dynamic_cast<TQVHuman*>(&u))
        zrus_paletu_cloveka(*h);
    else if (auto* v = dynamic_cast<TQVVehicle*>(&u))
        zrus_paletu_vozidla(*v);
    else if (auto* b = dynamic_cast<TQVBuilding*>(&u))
        zrus_paletu_budovy(*b);
}

void free_remembered_palette(TUnitPalette*& p) {
    // The raw pointer is taken over by an owner, so p must own its palette. Clearing p through the
    // reference keeps the caller from releasing the same palette twice.
    UPal owned(p);
    p = nullptr;
    disp_palette(owned);
}

} // namespace kelm
