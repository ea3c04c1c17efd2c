// The BUILDINGS and BUILDINGS_EFECTS sections and the growable building table.
#include "rules/building_rules.h"

#include "rules/gameinit.h"
#include "rules/rule_reader.h"
#include "rules/sight_inputs.h"

namespace kelm {

// Parses the building sections of the rules into one global table and keeps that table's size in
// step with the type numbers used. read_defbuildings clears the table, lets read_section run the
// keyword handlers, and then links the upgrades once all types are known. The handlers share
// g_building, the type that the last BUILDING line chose. Clearing the table also drops the
// animation phases, so the animation file has to be loaded after this section.
tdefbuildings defbuildings;
int32_t maxbuildings = 100;
int32_t nbuildings = 0;
std::function<void(int32_t size, bool FillAll)> UpdatePictureArraysHook;

namespace {

int32_t g_building = 0;

// Looks the entry up by number on each call, because growing the table can move the entries and
// would leave a kept reference dangling.
tdefbuilding& bld() {
    return defbuildings.buildings[g_building];
}

// Sets the values a type has when its block leaves them out. Some differ from those of a fresh
// tdefbuilding, such as defend 1, repair 100 and -1 for no upgrade. The phases are not touched.
void building_defaults(tdefbuilding& b) {
    b.NAME.clear();
    b.upgraded_from = b.upgraded_to = -1;
    b.nation = 0;
    b.kind = 0;
    b.pristavek = false;
    b.size = 0;
    b.shape = {};
    b.entrances = {};
    b.material.fill(0);
    b.energy = 0;
    b.defend = 1;
    b.humans = 0;
    b.canattack = false;
    b.tech = 0;
    b.sel_ox = 0;
    b.sel_oy = -30;
    b.SingleDirection = false;
    b.sight = 0;
    b.height = 0;
    b.spawnondeath = 0;
    b.spawnondeathcount = 0;
    b.weapon = 0;
    b.icon.clear();
    b.repair = 100;
    b.commbuttonpage = -1;
}

int16_t read_i16() {
    return static_cast<int16_t>(read_int_in(-32768, 32767));
}

// The handlers capture nothing and reach their type through bld(), so a line ahead of the first
// BUILDING goes to entry 0.
constexpr TRuleKeyword kBuildings[] = {
    {"BUILDING_LABEL", [] { defbuildings.BUILDING_LABEL = read_word(); }},
    {"BUILDING_SYMBOL", [] { defbuildings.symbol = read_word(); }},
    {"BUILDING",
     [] {
         // The limit keeps type numbers within one byte.
         const int32_t n = read_int_in(0, max_building_number);
         // Grows when n is the last index or beyond it. With 101 entries, number 99 leaves the
         // table alone, 100 keeps the size but clears the last entry, and 150 extends it to 151
         // entries. maxbuildings therefore does not shrink here.
         if (static_cast<int32_t>(defbuildings.buildings.size()) - 1 < n + 1) {
             maxbuildings = n;
             UpdateArrays(false);
         }
         g_building = n;
         if (n > nbuildings) nbuildings = n;
         building_defaults(bld());
     }},
    {"IDENT", [] { bld().ident = read_word(); }},
    {"NAME", [] { bld().NAME = read_word(); }},
    {"NATION", [] { bld().nation = read_byte(); }},
    {"SINGLEDIRECTION", [] { bld().SingleDirection = read_int() == 1; }},
    {"SPAWNONDEATH",
     [] {
         bld().spawnondeath = read_i16();
         bld().spawnondeathcount = read_byte();
     }},
    {"SIGHT", [] { bld().sight = read_byte(); }},
    {"REPAIR", [] { bld().repair = read_byte(); }},
    {"HEIGHT", [] { bld().height = read_i16(); }},
    {"WEAPON", [] { bld().weapon = read_i16(); }},
    {"ICON", [] { bld().icon = read_word(); }},
    {"COMMBUTTONPAGE", [] { bld().commbuttonpage = read_int(); }},
    {"KIND",
     [] {
         const int32_t k = read_int();
         bld().kind = k;
         // Sets a default successor for this kind; an UPGRADED_TO line that comes later in the
         // block replaces it.
         if (k == bud_lab1) bld().upgraded_to = bud_lab2;
         // True for kinds 16 to 25, so the order of the enum between these two names matters.
         bld().pristavek = k >= bud_etrack && k <= bud_elaser;
     }},
    {"OBSTACLE", [] { bld().obstacle = read_int() == 0; }},
    {"SHAPE", [] { read_shape(bld().shape); }},
    {"ENTRANCES", [] { read_shape(bld().entrances); }},
    {"PHASE",
     [] {
         // The three numbers are read and dropped to keep the word stream aligned; the phases
         // themselves come from the animation file.
         for (int i = 0; i < 3; ++i)
             read_int();
     }},
    {"UPGRADED_FROM", [] { bld().upgraded_from = read_int(); }},
    {"UPGRADED_TO", [] { bld().upgraded_to = read_int(); }},
    {"CANS", [] { bld().material[1] = read_int(); }},
    {"MATERIAL", [] { bld().material[1] = read_int(); }},
    {"OIL", [] { bld().material[2] = read_int(); }},
    {"KELMIUM", [] { bld().material[3] = read_int(); }},
    {"POWER", [] { bld().energy = read_int(); }},
    {"DEFENSE", [] { bld().defend = read_int(); }},
    {"ATTACK", [] { read_int(); }},
    {"ATTACK_QUIRN",
     [] {
         bld().canattack = true;
         read_defattack(bld().attack, "BUILDINGS");
     }},
    {"TIME", [] { bld().time = read_int(); }},
    {"HUMANS", [] { bld().humans = read_byte(); }},
    {"TECHNOLOGY", [] { bld().tech = read_byte(); }},
    {"FLEK_TYPE", [] { bld().flek_type = read_int(); }},
    {"SEL_XY",
     [] {
         bld().sel_ox = read_int();
         bld().sel_oy = read_int();
     }},
};

// Upgrades name kinds: 0 stands for none, and a type upgraded to kind k makes every type of kind
// k of its nation upgraded from its own kind.
void complete_upgrade_chain() {
    // A 0 in either field clears both. Entries that no BUILDING line defined hold 0 from their
    // construction, so they come out with no upgrade as well.
    for (tdefbuilding& b : defbuildings.buildings)
        if (b.upgraded_from == 0 || b.upgraded_to == 0) b.upgraded_from = b.upgraded_to = -1;
    for (int32_t b = 1; b <= nbuildings; ++b) {
        const tdefbuilding& from = defbuildings.buildings[b];
        if (from.upgraded_to == -1) continue;
        // For example, a type of nation 1 and kind 7 with upgraded_to 8 gives all types of nation
        // 1 and kind 8 an upgraded_from of 7. If several types match, the one with the highest
        // number wins.
        for (int32_t a = 1; a <= nbuildings; ++a) {
            tdefbuilding& to = defbuildings.buildings[a];
            if (to.nation == from.nation && to.kind == from.upgraded_to)
                to.upgraded_from = from.kind;
        }
    }
}

} // namespace

// Callers set maxbuildings first. The hook runs last and receives the number of entries, which is
// one more than the highest index.
void UpdateArrays(bool FillAll) {
    defbuildings.buildings.resize(static_cast<size_t>(maxbuildings) + 1);
    if (FillAll)
        for (tdefbuilding& b : defbuildings.buildings)
            b = tdefbuilding{};
    else
        defbuildings.buildings[maxbuildings] = tdefbuilding{};
    if (UpdatePictureArraysHook) UpdatePictureArraysHook(maxbuildings + 1, FillAll);
}

void read_defbuildings() {
    sight_inputs_changed(); // which buildings block sight
    UpdateArrays(true);
    nbuildings = 0;
    g_building = 0;
    read_section(kBuildings, "END_OF_BUILDINGS", "BUILDINGS");
    complete_upgrade_chain();
}

// Stores the effects in reading order, so an entry's position in the section is its index.
void read_defbuildings_efects() {
    size_t i = 0;
    for (;;) {
        const std::string letter = read_word();
        if (letter == "END_OF_BUILDINGS_EFECTS") return;
        int32_t mode;
        if (letter == "N")
            mode = 0;
        else if (letter == "P")
            mode = 1;
        else if (letter == "K")
            mode = 2;
        else
            unexpected_identifier(letter, "EFECTS");
        // The array has 301 places, 0 to 300, and the test comes before the store, so entry 302
        // raises the error.
        if (i >= defbuildings.efects.size())
            read_error("More than " + std::to_string(defbuildings.efects.size()) +
                           " building effects in " + GameInit_FileName,
                       rules_text_file.line);
        defbuildings.efects[i].efmode = mode;
        defbuildings.efects[i].filename = read_word();
        ++i;
    }
}

// Releases the shapes but keeps the rest of each type; the size test guards against a table
// shorter than nbuildings + 1.
void free_gameinit_building_shapes() {
    for (int32_t b = 1; b <= nbuildings && b < static_cast<int32_t>(defbuildings.buildings.size());
         ++b) {
        defbuildings.buildings[b].shape = {};
        defbuildings.buildings[b].entrances = {};
    }
}

void reset_building_rules() {
    sight_inputs_changed();
    defbuildings.BUILDING_LABEL.clear();
    defbuildings.symbol.clear();
    defbuildings.efects = {};
    nbuildings = 0;
    // maxbuildings keeps its grown value, so the table is emptied at its present size.
    UpdateArrays(true);
}

} // namespace kelm
