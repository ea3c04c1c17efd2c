// The palettes each unit, corpse, flag, cursor and projectile draws with, built from the base
// palettes of the sprite sets and the colours of its side, skin and hair. Every unit owns private
// copies; recolouring (a side change, a vehicle losing its driver) rewrites the ramps in place.
//
// The builders here take what they read of a unit as plain values; unit_recolour.h wraps them for
// the unit records, corpses, battle flags, cursors, projectiles and grass.
#pragma once

#include "pictures/palette.h"
#include "pictures/side_colours.h"
#include "rules/people_rules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// A palette a unit record (or a corpse, a battle flag) owns; the records hold it by a plain
// pointer and hand it to the drawing as a palette.
struct TUnitPalette : tpal {};
using UPal = std::unique_ptr<TUnitPalette>;

// A new copy of src (nil for nil), and the release of one (dropping any registrations).
UPal copy_unit_palette(const tpal* src);
void disp_palette(UPal& pal);

constexpr uint32_t HeadFirstColour = 0x303060;

// The side whose colour a human of `side` wears: in campaign 1, mission 15, side 5 wears
// side 7's colour; everywhere else its own.
int32_t side_worn_by_human(int32_t side, int32_t campaign, int32_t mission);
// The side colour a human wears (side_worn_by_human).
uint32_t barva_strany_pro_cloveka(int32_t side, int32_t campaign, int32_t mission,
                                  const std::array<uint32_t, 10>& sideColours);

struct THumanPaletteInput {
    const tpal* body = nullptr;  // pp_lidi [nation, profession, sex]
    const tpal* dying = nullptr; // pp_smrti [same]
    const tpal* head = nullptr;  // pp_hlavy [sex, head]
    const tpal* dummy = nullptr; // pp_dummy_people
    uint32_t side_colour = 0;    // S
    uint32_t skin = 0;           // K
    uint32_t hair = 0;           // H
    int32_t side = 0;
    TClassType class_type{};
    int32_t profession = 0; // the class, for the apeman ramps
    int32_t head_number = 1;
    std::string colorkod;
    bool important = false;
    bool has_tamer = false;
    uint32_t tamer_side_colour = 0;
};

struct THumanPalettes {
    UPal telopal, padpal, hlavapal, dummypal;
};

// Builds the four palettes of a human (the old ones are released first).
void priprav_paletu_pro_cloveka(const THumanPaletteInput& in, THumanPalettes& out);
void zrus_paletu_cloveka(THumanPalettes& p);
void prebarvi_cloveka(THumanPalettes& p, uint32_t side_colour);
void prebarvi_tigra(THumanPalettes& p, bool has_tamer, uint32_t tamer_side_colour);
// "neznamej class opicaka pri prebarveni" for a class other than 12, 15, 16 and 17.
void prebarvi_opicaka(tpal* pal, int32_t profession, int32_t side, uint32_t side_colour,
                      uint32_t skin);

struct TVehiclePaletteInput {
    const tpal* chassis = nullptr; // pp_npodv [chassis]
    const tpal* weapon = nullptr;  // pp_modzbrane [w, chassis] or pp_zbrane [w], when it exists
    const tpal* engine = nullptr;  // pp_motory [chassis, engine]
    const tpal* control = nullptr; // pp_rizeni [chassis, control]
    int32_t vehicle_type = 1;      // 1 normal, 2 large special, 3 animal
    int32_t side = 0;
    uint32_t side_colour = 0;
    bool occupied = true;
    bool important_driver = false;
};

struct TVehiclePalettes {
    UPal podvpal, zbranpal, motorpal, rizenipal;
};

void priprav_paletu_pro_vozidlo(const TVehiclePaletteInput& in, TVehiclePalettes& out);
void prebarvi_vozidlo(const TVehiclePaletteInput& in, TVehiclePalettes& out);
void zrus_paletu_vozidla(TVehiclePalettes& p);

// A copy of a base palette with ramp 1 in the side colour and its fog half prepared (building
// parts, building weapons and animation palettes, vehicle weapons, flags).
UPal side_palette(const tpal* base, uint32_t side_colour);

// Corpses: a human corpse from the dying palette with the head ramps (hair first), a vehicle
// corpse from its chassis; both darkened to 70 %.
UPal priprav_paletu_pro_mrtvolu_cloveka(const tpal* dying, uint32_t skin, uint32_t hair,
                                        const std::string& colorkod, int32_t head_number);
UPal priprav_paletu_pro_mrtvolu_vozidla(const tpal* chassis, int32_t side, uint32_t side_colour);

// Cursors: four copies with ramp 1 grey, green, red and yellow (none, friend, enemy, neutral).
std::array<PPal, 4> priprav_paletu_pro_kurzor(const tpal* base);

} // namespace kelm

namespace kelm {

// Projectiles: the five base palettes get ramp 1 in side 0's colour (in place); out[s] holds,
// for sides 1..9, five copies with ramp 1 in that side's colour (out[0] stays empty).
using TProjectilePalettes = std::array<std::array<PPal, 5>, 10>;
void priprav_palety_projektilu(const std::array<tpal*, 5>& bases,
                               const std::array<uint32_t, 10>& sideColours,
                               TProjectilePalettes& out);

// The grid of one grass variant: the cells around the centre are owned here. The centre is the
// variant's palette as loaded; the grass loader keeps it in cells[4][4], which the release below
// leaves alone.
struct TGrassPalettes {
    std::array<std::array<PPal, 8>, 8> cells;
    tpal* centre = nullptr;
    TGrassGrid Grid() const;
};
// (Re)builds the grid of a variant: the centre back to its colours as loaded and registered for
// colour profiles (kind 2, level 4), every other cell a copy of it, the cells of column 4
// registered at their level, then the darker and lighter versions. The names are the type's
// name, ": " (", trampled: " for the trampled state), the variant's name and " (level)".
void priprav_paletu_travy(TGrassPalettes& g, tpal* centre, const std::string& typeName,
                          const std::string& variantName, bool trampled);
void zrus_paletu_travy(TGrassPalettes& g);

} // namespace kelm

namespace kelm {

struct TBuildingPaletteInput {
    const tpal* body = nullptr;  // pp_budovy_new [kind, direction]
    const tpal* part1 = nullptr; // the two extra parts of a multi-part building, or nil
    const tpal* part2 = nullptr;
    const tpal* weapon = nullptr; // pp_zbrane [w], or nil without a weapon
    uint32_t side_colour = 0;
    // The animation numbers of every phase in the building's direction: a negative number -e is
    // the depth-picture animation e (1..3), whose base palette anim(e) gives.
    std::vector<int32_t> animations;
    std::function<const tpal*(int32_t e)> anim;
};

struct TBuildingPalettes {
    UPal budpal, budpal1, budpal2, budzbranpal;
    std::array<UPal, 4> budpalanim; // 1..3
};

// "efekt animace neni 1..3, pri priprave Z-kovych animaci budovy" for an effect outside 1..3.
void priprav_paletu_pro_budovu(const TBuildingPaletteInput& in, TBuildingPalettes& out);
void prebarvi_budovu(TBuildingPalettes& out, uint32_t side_colour);
void zrus_paletu_budovy(TBuildingPalettes& out);

} // namespace kelm
