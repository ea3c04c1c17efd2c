// The rules of the world around the units: the labels of the map-object fields (OBJECTS), the
// ten sides with their names, nations and colours (SIDES), the terrain grounds (GROUNDS), the
// grass kinds (GRASS) and the nations (NATIONS).
#pragma once

#include "rules/side_count.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct tdefobjects {
    std::string OBJECT_LABEL, XCOORD_LABEL, YCOORD_LABEL, DIRECTION_LABEL, FRAME_LABEL,
        RANDOM_LABEL;
};

// The side of spectators.
constexpr int32_t SpectatorSide = 9;

struct tdefside {
    std::string name;
    uint32_t color = 0; // 0x00BBGGRR
    uint32_t minimap_color = 0;
    uint32_t text_color = 0; // the minimap colour lightened for texts
    int32_t default_nation = 0;
};

struct tdefsides {
    std::string SIDE_LABEL;
    std::array<tdefside, maxsides + 1> sides;
};

constexpr int32_t maxgrounds = 20;

struct tdefground {
    std::string name;
    uint32_t dummy_color = 0;
    std::vector<uint8_t> actions;
};

struct tdefgrounds {
    std::string GROUND_LABEL;
    std::array<tdefground, maxgrounds + 1> grounds; // 1..20
};

constexpr int32_t maxgrasstypes = 10;
// Picture names per grass state, and their longest length.
constexpr int32_t maxgrasssymbols = 16;
constexpr size_t grass_symbol_length = 16;

struct tdefgrasstype {
    std::string name;
    std::array<uint8_t, 3> count{}; // 1 untrampled, 2 trampled
    std::array<std::array<std::string, maxgrasssymbols>, 3> symbols;
    uint8_t R = 0, G = 0, B = 0;
};

struct tdefgrass {
    std::array<tdefgrasstype, maxgrasstypes + 1> types; // 1..10
};

constexpr int32_t maxnations = 3;

struct tdefnation {
    std::string name;
    std::string symbol;
};

struct tdefnations {
    std::string NATION_LABEL;
    std::array<tdefnation, maxnations + 1> nations; // 0..3
};

extern tdefobjects defobjects;
extern tdefsides defsides;
extern int32_t nsides;
extern tdefgrounds defgrounds;
extern int32_t ngrounds;
extern tdefgrass defgrass;
extern int32_t ngrasstypes;
extern tdefnations defnations;
extern int32_t nnations;

// The cost multiplier of each terrain class for people on foot (1..20; 0 impassable). The
// movement costs read it; GROUNDS may overwrite entries.
extern std::array<int32_t, maxgrounds + 1> nartab;
// Its built-in values, before any GROUNDS section.
inline constexpr std::array<int32_t, maxgrounds + 1> kNartabStart = {
    0, 1, 1, 0, 0, 2, 0, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// The minimap colour lightened for texts: each channel c becomes c + (255 - c) x 0.7, rounded
// half to even.
uint32_t side_text_color(uint32_t minimap_color);

void read_defobjects();
void read_defsides();
void read_defgrounds();
void read_defgrass();
void read_defnations();

// Back to the state before any load (nartab to its built-in values).
void reset_world_rules();

} // namespace kelm
