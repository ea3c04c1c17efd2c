// Sprite sets by object kind: the global tables of the sets the object drawing uses, and the
// loaders that fill them from the archives' sprite set and palette files. File names are paths
// inside the archives without extension. A missing file leaves its entry nil, and the object is
// drawn without it. Every table entry owns its set (and palette); the close procedures free
// them.
#pragma once

#include "pictures/palette.h"
#include "pictures/picset.h"
#include "rules/env_rules.h"
#include "rules/vehicle_rules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

using PPicSet = std::unique_ptr<TPicSet>;

// Reduced graphics: the frame links (".fst") are read. The engine options switch it off.
extern bool graphics_low_mode;

// The loaders of one set.
void nacti_gmx(const std::string& s, PPicSet& set, PPal& pal);
void nacti_gmz(const std::string& s, PPicSet& set, PPal& pal, bool try_skip_frame);
void nacti_gms(const std::string& s, PPicSet& set, bool try_skip_frame);
void nacti_gma(const std::string& s, PPicSet& set, bool try_skip_frame);
void nacti_gmz_gms(const std::string& s, PPicSet& set, PPal& pal, PPicSet& shadow);
// A set named with its extension (".gma", ".gmq", ".gmt"); no palette.
void nacti_gm_file(const std::string& file, PPicSet& set, bool try_skip_frame);
// The same when the set is still nil; true only when it was loaded now and is ready.
bool priprav_gmx(const std::string& s, PPicSet& set, PPal& pal);
bool priprav_gmz(const std::string& s, PPicSet& set, PPal& pal);
bool priprav_gmz_gms(const std::string& s, PPicSet& set, PPal& pal, PPicSet& shadow);
void FreeTPicSetAndPal(PPicSet& set, PPal& pal);
void FreeTPicSet(PPicSet& set);

// Obstacles: environment sets 1..100 with palette and shadow.
extern std::array<PPicSet, maxenviroments + 1> pg_prostredi, pg_prostredi_stin;
extern std::array<PPal, maxenviroments + 1> pp_prostredi;

// Weapons 1..200 (palettes in kind_palettes.h), per weapon and chassis the mounted variants
// (index weapon x 100 + chassis), the rocket ignition flame and the ten muzzle-flash sets.
extern std::array<PPicSet, maxweapons + 1> pg_zbrane;
extern std::array<PPicSet, maxweapons * 100 + maxchassis + 1> pg_modzbrane;
extern PPicSet pg_kelmitovka_start;
extern std::array<PPicSet, maxfires + 1> pg_vystrely;

// Crates "misc\box1".."box3", artefacts "misc\art1".."art10" (the last one with a palette is
// MaxArtifacts of the cargo), the battle flag and its pole.
extern std::array<PPicSet, 4> pg_bed;
extern std::array<PPal, 4> pp_bed;
constexpr int32_t maxartefacts = 10;
extern std::array<PPicSet, maxartefacts + 1> pg_artefact;
extern std::array<PPal, maxartefacts + 1> pp_artefact;
extern PPicSet pg_bud_flag, pg_bud_flag_tyc;
extern PPal pp_bud_flag_tyc;

struct tprekazka;
class TQVUnit;
struct TUnitPalette;

// An obstacle's sets (single trees and boulders), registered with the palette registry.
void priprav_obrazky_prekazky(const tprekazka& o);
// "vehicles\" + the weapon's graphics name; base weapon 8 also loads weapon 15, 48 weapon 55.
void priprav_obrazky_zbrane(int32_t weapon);

// The engine-start loaders of the tables above, and their release.
void nacti_obrazky_vystrelu();
void close_obrazky_vystrelu();
void nacti_obrazky_beden_a_vlajek();
void close_obrazky_beden_a_vlajek();
void init_nacteni_prekazek();
void close_nacteni_prekazek();
void init_nacteni_zbrani();
void close_nacteni_zbrani();

// The engine's start: the on-demand tables emptied, then the shared sets loaded; and its close,
// which frees every set and palette of the tables.
void init_gr();
void close_gr();

// Sizes the building picture tables to the rules' building table (which may already be read: it
// is left alone).
void SizePictureTables();
// A unit's side-coloured palette copies go with the unit (FreeUnitPicturesHook), a remembered
// building's with the memory (FogObjectHooks.FreePalette).
void free_unit_palettes(TQVUnit& u);
void free_remembered_palette(TUnitPalette*& p);

} // namespace kelm
