// OBJECTS, SIDES, GROUNDS, GRASS and NATIONS sections.
#include "rules/world_rules.h"

#include "rules/rule_reader.h"

namespace kelm {

// Reads five separate sections of the rules, each through its own keyword table and read function.
// Apart from OBJECTS, which only has labels, a section works on a current record: the line with
// its number selects it and resets some fields, and the following keywords fill it. The read
// functions restart the current number and the highest number but do not empty the tables;
// reset_world_rules does that.
tdefobjects defobjects;
tdefsides defsides;
int32_t nsides = 0;
tdefgrounds defgrounds;
int32_t ngrounds = 0;
tdefgrass defgrass;
int32_t ngrasstypes = 0;
tdefnations defnations;
int32_t nnations = 0;

namespace {

// Red 144, green 112, blue 80.
constexpr uint32_t kGroundDummyColor = 5271696;

// Starts at 0 because side 0 is a valid side, unlike grounds and grass types, which begin at 1.
int32_t g_side = 0;
int32_t g_ground = 1;
int32_t g_grass = 1;
int32_t g_nation = 1;

// Integer arithmetic only, for one channel of 0..255. The result is at most 255, as 255 gives 2550
// tenths.
uint32_t lighten(uint32_t c) {
    // c + (255 - c) * 7 / 10 in tenths, rounded half to even.
    const uint32_t tenths = 10 * c + 7 * (255 - c);
    uint32_t q = tenths / 10;
    const uint32_t r = tenths % 10;
    // A remainder of 5 goes up only when q is odd: 0 gives 1785 tenths and stays at 178, while 10
    // gives 1815 and becomes 182.
    if (r > 5 || (r == 5 && (q & 1))) ++q;
    return q;
}

// State is 1 for untrampled and 2 for trampled. Names are stored from index 0 and cut to 16
// characters; those beyond the new count keep their old text, so readers must go by count.
void read_symbols(tdefgrasstype& t, int state) {
    const int32_t n = read_int_in(0, maxgrasssymbols);
    t.count[state] = static_cast<uint8_t>(n);
    for (int32_t i = 0; i < n; ++i)
        t.symbols[state][i] = read_word().substr(0, grass_symbol_length);
}

constexpr TRuleKeyword kObjects[] = {
    {"OBJECT_LABEL", [] { defobjects.OBJECT_LABEL = read_word(); }},
    {"XCOORD_LABEL", [] { defobjects.XCOORD_LABEL = read_word(); }},
    {"YCOORD_LABEL", [] { defobjects.YCOORD_LABEL = read_word(); }},
    {"DIRECTION_LABEL", [] { defobjects.DIRECTION_LABEL = read_word(); }},
    {"FRAME_LABEL", [] { defobjects.FRAME_LABEL = read_word(); }},
    {"RANDOM_LABEL", [] { defobjects.RANDOM_LABEL = read_word(); }},
};

constexpr TRuleKeyword kSides[] = {
    {"SIDE_LABEL", [] { defsides.SIDE_LABEL = read_word(); }},
    {"SIDE",
     [] {
         g_side = read_int_in(0, maxsides);
         // The highest side number, not a count: sides 0 to 7 leave nsides at 7.
         if (g_side > nsides) nsides = g_side;
         defsides.sides[g_side].name.clear();
         defsides.sides[g_side].default_nation = -1;
     }},
    {"NAME", [] { defsides.sides[g_side].name = read_word(); }},
    {"DEFAULT_NATION", [] { defsides.sides[g_side].default_nation = read_int(); }},
    {"COLOR", [] { defsides.sides[g_side].color = static_cast<uint32_t>(read_hexint()); }},
    {"MINIMAP_COLOR",
     [] {
         tdefside& s = defsides.sides[g_side];
         s.minimap_color = static_cast<uint32_t>(read_hexint());
         // Derived only here, so the text colour follows MINIMAP_COLOR and a COLOR line does not
         // change it.
         s.text_color = side_text_color(s.minimap_color);
     }},
};

constexpr TRuleKeyword kGrounds[] = {
    {"GROUND_LABEL", [] { defgrounds.GROUND_LABEL = read_word(); }},
    {"GROUND",
     [] {
         g_ground = read_int_in(1, maxgrounds);
         if (g_ground > ngrounds) ngrounds = g_ground;
         tdefground& g = defgrounds.grounds[g_ground];
         g.name.clear();
         g.dummy_color = kGroundDummyColor;
         g.actions.clear();
     }},
    {"NAME", [] { defgrounds.grounds[g_ground].name = read_word(); }},
    {"DUMMY_COLOR",
     [] { defgrounds.grounds[g_ground].dummy_color = static_cast<uint32_t>(read_hexint()); }},
    {"NARTAB", [] { nartab[g_ground] = read_int(); }},
    // The ground picture actions are not used by this game: the block is passed over.
    {"ACTIONS", [] { skip_to("END_OF_ACTIONS"); }},
};

constexpr TRuleKeyword kGrass[] = {
    {"GRASS_TYPE",
     [] {
         g_grass = read_int_in(1, maxgrasstypes);
         if (g_grass > ngrasstypes) ngrasstypes = g_grass;
         tdefgrasstype& t = defgrass.types[g_grass];
         // With both counts at 0 the old picture names no longer count, so the strings need no
         // clearing.
         t.count[1] = t.count[2] = 0;
         t.R = 80;
         t.G = 112;
         t.B = 8;
     }},
    {"NAME", [] { defgrass.types[g_grass].name = read_word(); }},
    {"UNTRAMPLED", [] { read_symbols(defgrass.types[g_grass], 1); }},
    {"TRAMPLED", [] { read_symbols(defgrass.types[g_grass], 2); }},
    {"COLOR",
     [] {
         tdefgrasstype& t = defgrass.types[g_grass];
         t.R = read_byte();
         t.G = read_byte();
         t.B = read_byte();
     }},
};

constexpr TRuleKeyword kNations[] = {
    {"NATION_LABEL", [] { defnations.NATION_LABEL = read_word(); }},
    {"NATION",
     [] {
         // Nation 0 is accepted too, though the current number starts at 1.
         g_nation = read_int_in(0, maxnations);
         if (g_nation > nnations) nnations = g_nation;
         defnations.nations[g_nation].name.clear();
     }},
    {"NAME", [] { defnations.nations[g_nation].name = read_word(); }},
    {"SYMBOL", [] { defnations.nations[g_nation].symbol = read_word(); }},
};

} // namespace

// Defined outside the unnamed namespace because the header declares it for other code; the NARTAB
// keyword above reaches it through that declaration.
std::array<int32_t, maxgrounds + 1> nartab = kNartabStart;

uint32_t side_text_color(uint32_t c) {
    // Red sits in the lowest byte. Each channel is lightened alone and stays within 8 bits, so the
    // parts can be joined with OR; bits above the lower 24 are dropped.
    return lighten(c & 0xFF) | lighten((c >> 8) & 0xFF) << 8 | lighten((c >> 16) & 0xFF) << 16;
}

void read_defobjects() {
    read_section(kObjects, "END_OF_OBJECTS", "OBJECTS");
}

void read_defsides() {
    nsides = 0;
    g_side = 0;
    read_section(kSides, "END_OF_SIDES", "SIDES");
}

void read_defgrounds() {
    // nartab is not restored here, so NARTAB values from an earlier load last until
    // reset_world_rules.
    ngrounds = 0;
    g_ground = 1;
    read_section(kGrounds, "END_OF_GROUNDS", "GROUNDS");
}

void read_defgrass() {
    ngrasstypes = 0;
    g_grass = 1;
    read_section(kGrass, "END_OF_GRASS", "GRASS");
}

void read_defnations() {
    nnations = 0;
    g_nation = 1;
    read_section(kNations, "END_OF_NATIONS", "NATIONS");
}

void reset_world_rules() {
    defobjects = {};
    defsides = {};
    nsides = 0;
    defgrounds = {};
    ngrounds = 0;
    defgrass = {};
    ngrasstypes = 0;
    defnations = {};
    nnations = 0;
    // The table cannot simply be emptied like the others, because 0 stands for impassable ground.
    nartab = kNartabStart;
}

} // namespace kelm
