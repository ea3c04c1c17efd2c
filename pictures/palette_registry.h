// The palette adjustment registry: every palette loaded for something on the map is registered
// with what it belongs to (type, subtype, identifier, index) and its colours as loaded. Applying
// the colour profiles (the global one, then the mission's) recomputes each registered palette
// from those colours, so profiles never compound. Also here: the fog and placement tints that
// fill the second half of a palette record.
#pragma once

#include "pictures/color_profile.h"
#include "pictures/palette.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// Registration types.
enum : int32_t {
    PALTYPE_TERRAIN = 1,
    PALTYPE_GRASS = 2,
    PALTYPE_TREE = 3,
    PALTYPE_SINGLE_TREE = 4,
    PALTYPE_BOULDER = 5,
    PALTYPE_HUMAN = 6,
    PALTYPE_VEHICLE = 7,
    PALTYPE_BUILDING = 8,
    PALTYPE_WEATHER = 9,
    PALTYPE_CRATE = 10,
};

struct tpalrgb {
    double r = 0, g = 0, b = 0;
};

struct tpalreg {
    bool reg = false;
    int32_t typ = 0;
    int32_t subtyp = 0;
    int32_t index = 0;
    tpal* pal = nullptr; // owned by its loader
    tpal orig{};
    std::array<tpalrgb, 256> palrgb{};
    std::string ident; // at most 40 characters
};

// The registrations in order; nil while the registry does not exist (before the unit's start and
// after its end).
extern std::unique_ptr<std::vector<std::unique_ptr<tpalreg>>> palregs;
// The unit's start and end (tests call both to begin afresh).
void palette_registry_init();
void palette_registry_done();

void registry_palette(tpal* pal, int32_t typ, int32_t subtyp, const std::string& ident,
                      int32_t index);
// Drops every registration of the palette; with DoFree also frees it.
void FreePalette(PPal& pal, bool DoFree);
void FreePaletteRegs(const tpal* pal);
void reset_changes(tpal* pal);
void reapply_changes(int32_t n);
void apply_changes_to_palette(int32_t n);
void copy_orig_to_palrgb(tpalreg& reg);
bool test_cond(const tpalreg& reg, const tcolorrule& rule);
void apply_commands(tpalreg& reg, const tcolorrule& rule);

uint16_t prepare_fogpal_tofog(uint16_t colour);
void prepare_fogpal(tpal* pal);
void prepare_placepal(tpal* pal);

} // namespace kelm
