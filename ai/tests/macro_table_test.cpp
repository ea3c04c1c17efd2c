// The macro table and manager, the shared tools and the saved form: the worked values of ids,
// tick order, strength and masks, ownership between macros, and the "MC_COMMANDS" section
// written, read and written again.
#include "ai/macros.h"
#include "core/diag/assertion.h"
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"
#include "map/map_areas.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/unit_table.h"
#include "sail/runtime/values.h"
#include "units/testing/sim_world.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelm::test {
namespace {

// Shared ground for the tests that use the global macro table. A test changes mc, nmc and the unit
// owners directly, so each one has to start from, and leave behind, a freshly initialised table.
class MacroTableTest : public ::testing::Test {
protected:
    // The table is process-wide state. It is reset both before and after a test, so neither a test
    // that stopped at a failed ASSERT nor another suite that ran earlier can shift the slot
    // numbers expected below.
    void SetUp() override { init_mc(); }
    void TearDown() override { init_mc(); }

    // A live macro of the kind in the next free slot.
    static tmc& Open(int8_t kind, int32_t priority) {
        // The id only names a free slot. The slot counts as taken once typ is set, so the fields
        // must be filled in before the next call asks for an id. Tests keep the returned reference
        // while they open more macros, so table entries must not move in memory.
        const int32_t id = get_new_mc_id();
        EXPECT_GT(id, 0);
        tmc& m = mc[static_cast<size_t>(mc_slot(id))];
        m.id = id;
        m.typ = kind;
        m.prior = static_cast<int8_t>(priority);
        return m;
    }
};

TEST_F(MacroTableTest, IdsNameTheirSlotAndChangeWhenTheSlotIsReused) {
    std::vector<int32_t> ids;
    ids.reserve(6);
    // Slot 0 yields 256 and not 0, because 0 stands for "no macro" (see exist_mc(0) below and the
    // macro field of an unowned unit). Slots 1 to 5 start with ids equal to their number.
    for (int i = 0; i < 6; ++i)
        ids.push_back(Open(mc_custom, 0).id);
    EXPECT_EQ(ids, (std::vector<int32_t>{256, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(close_mc(5));
    EXPECT_FALSE(exist_mc(5));
    EXPECT_FALSE(close_mc(5));
    // The reused slot 5 adds 256 to its last id: 5 + 256 = 261. An old holder of id 5 therefore
    // finds no macro, although the slot is live again.
    EXPECT_EQ(Open(mc_custom, 0).id, 261);
    EXPECT_FALSE(exist_mc(5));
    EXPECT_TRUE(exist_mc(261));
    EXPECT_FALSE(exist_mc(0));
    // Six and not seven: the reopened macro went into the freed slot, so the table did not grow.
    EXPECT_EQ(nmc, 6);
    // A full table refuses a new macro.
    while (get_new_mc_id() > 0)
        mc[static_cast<size_t>(nmc - 1)].typ = mc_custom;
    EXPECT_EQ(get_new_mc_id(), -1);
}

TEST_F(MacroTableTest, TickRunsRegistriesFirstThenByDescendingPriority) {
    // Ten macros fill slots 0 to 9 so that the kinds below can be set by slot number. Slots 0, 5,
    // 6 and 8 stay custom and are absent from the expected order, so custom macros get no tick.
    for (int slot = 0; slot < 10; ++slot)
        Open(mc_custom, 0);
    struct {
        int slot;
        int8_t kind;
        int prior;
    } live[] = {{2, mc_base, 10}, {7, mc_base, 10},       {4, mc_base, 10},
                {9, mc_base, 20}, {1, mc_registry, -128}, {3, mc_registry, -128}};
    for (auto& l : live) {
        mc[static_cast<size_t>(l.slot)].typ = l.kind;
        mc[static_cast<size_t>(l.slot)].prior = static_cast<int8_t>(l.prior);
    }
    // Registries 3 and 1 lead despite priority -128, then slot 9 with priority 20. Among equals
    // the higher slot goes first, which gives 7, 4, 2 for priority 10.
    EXPECT_EQ(mc_tick_order(), (std::vector<int32_t>{3, 1, 9, 7, 4, 2}));
    // A kind the order does not know must raise an assertion and not be skipped silently.
    mc[0].typ = 11;
    EXPECT_THROW(mc_tick_order(), EAssertionFailed);
}

TEST(MacroStrength, WorkedValuesOfOneUnitAndOfTwoForces) {
    // The last three arguments weight the three parts: a base of 71 times 1, 2 and 3 gives 71, 142
    // and 213.
    const tstrength3 s = spocti_silu_z_vlastnosti(1000, 10, 100, 10, 10, 1, 2, 3);
    EXPECT_EQ(std::vector<int32_t>({s.s1, s.s2, s.s3}), (std::vector<int32_t>{71, 142, 213}));
    // The same unit with 250 in place of 1000 as the first argument adds no strength at all.
    const tstrength3 down = spocti_silu_z_vlastnosti(250, 10, 100, 10, 10, 1, 2, 3);
    EXPECT_EQ(down.s1 + down.s2 + down.s3, 0);
    // Speed, range and sight below 5 count as 5: sqrt(sqrt(0.5) * 0.25 * 0.5) * 100 = 29.7,
    // rounded 30.
    EXPECT_EQ(spocti_silu_z_vlastnosti(1000, 1, 100, 1, 1, 1, 0, 0).s1, 30);
    tsila none, some;
    pricti_silu(some, 1, 1, 1, 1000, 10, 100, 10, 10, 1, 2, 3);
    EXPECT_EQ(some.c, 71 + 142 + 213);
    EXPECT_EQ(some.ceff[1], 426);
    // The comparison is a ratio of first to second, with the zero cases fixed by hand: two empty
    // forces are equal (1.0), and an opponent without strength gives 99999.0 where a division
    // would fail.
    EXPECT_EQ(porovnej_sily(none, none), 1.0);
    EXPECT_EQ(porovnej_sily(none, some), 0.0);
    EXPECT_EQ(porovnej_sily(some, none), 99999.0);
    EXPECT_DOUBLE_EQ(porovnej_sily(some, some), 1.0);
    // Adding the same unit to a copy accumulates, so the force is 852 against 426 and the ratio is
    // 2.
    tsila twice = some;
    pricti_silu(twice, 1, 1, 1, 1000, 10, 100, 10, 10, 1, 2, 3);
    EXPECT_DOUBLE_EQ(porovnej_sily(twice, some), 2.0);
}

TEST(MacroTools, SetsListsAndMaskDigits) {
    tsezn s;
    // The result tells whether the value was already in the set. The first call returns false and
    // inserts 7, the second returns true and leaves the count at 1.
    EXPECT_FALSE(incl_sezn(7, s));
    EXPECT_TRUE(incl_sezn(7, s));
    EXPECT_EQ(s.n, 1);
    // With the 7 already there, 251 values are offered. The set stops at maxmcunits and drops the
    // rest without an error, and incl_sezn on the full set likewise returns false without
    // inserting.
    for (int i = 0; i < 250; ++i)
        additem(s, 100 + i);
    EXPECT_EQ(s.n, maxmcunits);
    EXPECT_FALSE(incl_sezn(5, s));
    EXPECT_EQ(s.n, maxmcunits);
    // Removal closes the gap. 7 was the first entry, so 100 moves down into items[1]; the entries
    // count from 1, which is also why index 0 is refused below.
    EXPECT_TRUE(excl_sezn(7, s));
    EXPECT_EQ(s.items[1], 100);
    EXPECT_FALSE(excl_sezn_index(0, s));
    tplist l{3, 4};
    // A new unit goes to the front of the list. Taking out a unit that is not in the list is an
    // error here, unlike excl_sezn, which has a false result for it.
    zarad_jednotku(5, l);
    EXPECT_EQ(l, (tplist{5, 3, 4}));
    EXPECT_THROW(seber_jednotku(9, l), EAssertionFailed);
    struct {
        const char* text;
        // At most two characters are read, so "123" is 0x12 = 18. A character that is no hex digit
        // counts as 0, so "G7" is 0 * 16 + 7 = 7. Both letter cases are accepted, while dec2hex
        // writes two upper-case digits.
        int value;
    } digits[] = {{"1F", 31}, {"0a", 10}, {"ff", 255}, {"G7", 7}, {"", 0}, {"123", 18}};
    for (auto& d : digits)
        EXPECT_EQ(hex2dec(d.text), d.value) << d.text;
    EXPECT_EQ(dec2hex(10), "0A");
    EXPECT_EQ(dec2hex(255), "FF");
}

// Adds a simulated world for tests that need real units.
class MacroUnitsTest : public MacroTableTest {
protected:
    // Built with the fixture and destroyed after TearDown, so the macro table is reset while the
    // units it may refer to still exist.
    std::unique_ptr<TSimWorld> world = std::make_unique<TSimWorld>(20, 20, 5);
};

TEST_F(MacroUnitsTest, HigherPriorityTakesAUnitAndTheOwnerRemembersIt) {
    TQVHuman* h = world->AddHuman(5, 5);
    tmc& a = Open(mc_custom, 5);
    tmc& b = Open(mc_custom, 5);
    EXPECT_GT(set_unit_macro(h, a), 0);
    // An equal priority is not enough to take a unit: 5 against 5 returns 0 and h stays with a.
    // The refused macro still notes the unit in susp, which gives it a claim once the owner lets
    // go.
    EXPECT_EQ(set_unit_macro(h, b), 0);
    EXPECT_EQ(h->macro, a.id);
    EXPECT_EQ(b.susp, (std::vector<int16_t>{h->cislo}));
    tmc& c = Open(mc_base, 6);
    // Priority 6 beats 5, so the unit changes hands. The loser drops it from units and moves it to
    // susp, so both a and b now remember it.
    EXPECT_EQ(set_unit_macro(h, c), 1);
    EXPECT_EQ(h->macro, c.id);
    EXPECT_EQ(a.susp, (std::vector<int16_t>{h->cislo}));
    EXPECT_TRUE(a.units.empty());
    // The owner closing: the remembering macro of highest priority, the lowest slot among equals.
    EXPECT_TRUE(close_mc(c.id));
    EXPECT_EQ(h->macro, a.id);
    EXPECT_TRUE(a.susp.empty());
    // Remembered only by priority -128: no owner.
    tmc& low = Open(mc_custom, -128);
    EXPECT_EQ(set_unit_macro(h, low), 0);
    // b has priority 5 and would inherit the unit when a closes. Clearing its memory leaves low as
    // the only candidate.
    b.susp.clear();
    EXPECT_TRUE(close_mc(a.id));
    EXPECT_EQ(h->macro, 0);
}

TEST_F(MacroUnitsTest, ADefendMacroHandsItsUnitsBackWhenClosedInsideItsBracket) {
    TQVHuman* h = world->AddHuman(5, 5);
    tmc& base = Open(mc_base, 0);
    EXPECT_EQ(set_unit_macro(h, base), 1);
    tmc& def = Open(mc_defend, 5);
    // The get-unit calls take a slot, while close_mc and the owner field of a unit take the id.
    // The two differ for slot 0, whose id is 256.
    const int32_t slot = mc_slot(def.id);
    // One tick takes the unit from the base macro, which remembers it.
    init_get_unit(slot);
    reg_get_unit(h);
    done_get_unit(slot);
    EXPECT_EQ(h->macro, def.id);
    EXPECT_EQ(base.susp, (std::vector<int16_t>{h->cislo}));
    // The next tick releases it for the moment; a handler closing the macro now must still hand
    // it back to the macro that remembers it.
    init_get_unit(slot);
    EXPECT_EQ(h->macro, 0);
    EXPECT_TRUE(close_mc(def.id));
    // No done_get_unit follows the close, so the test ends the bracket that init_get_unit opened
    // by resetting this shared variable itself.
    act_mc = -1;
    EXPECT_EQ(h->macro, base.id);
    EXPECT_EQ(base.units, (std::vector<int16_t>{h->cislo}));
    EXPECT_TRUE(base.susp.empty());
}

TEST_F(MacroUnitsTest, MoveMacroKeepsAZeroPlaceUntilCompacted) {
    TQVHuman* h1 = world->AddHuman(5, 5);
    TQVHuman* h2 = world->AddHuman(6, 5);
    tmc& move = Open(mc_move, 0);
    move.unitprops.assign(maxmcunits, {});
    set_unit_macro(h1, move);
    set_unit_macro(h2, move);
    tmc& base = Open(mc_base, 9);
    set_unit_macro(h1, base);
    // Losing h1 to the base macro leaves a 0 in its place, so h2 keeps index 1. Only setrep_units
    // removes the gap and moves h2 to the front.
    EXPECT_EQ(move.units, (std::vector<int16_t>{0, h2->cislo}));
    setrep_units(move);
    EXPECT_EQ(move.units, (std::vector<int16_t>{h2->cislo}));
    bool none = false;
    // The macro's own units come first, followed by those it only remembers: h2 is still held, h1
    // is in susp since the base macro took it.
    EXPECT_EQ(GetMcUnits(mc_slot(move.id), 0, none), (std::vector<int32_t>{h2->cislo, h1->cislo}));
}

TEST_F(MacroUnitsTest, OptionListSetsIndexesInRangeAndDefaultsTheValue) {
    tmc& m = Open(mc_move, 0);
    tvalue list, a, b, c;
    empty_list(list);
    // Each entry is an index with an optional value. {3, 7} sets option 3 to 7, {12, 1} lies
    // outside the options and is ignored, and {5} without a value sets option 5 to 1.
    for (auto [v, items] :
         {std::pair{&a, std::vector<int32_t>{3, 7}}, std::pair{&b, std::vector<int32_t>{12, 1}},
          std::pair{&c, std::vector<int32_t>{5}}}) {
        empty_list(*v);
        for (int32_t i : items)
            add_int_at_end(*v, i);
        add_item_at_end(list, *v);
    }
    make_options(m, &list);
    EXPECT_EQ(m.options[3], 7);
    EXPECT_EQ(m.options[5], 1);
    // The total of 7 + 1 = 8 shows that the entry for index 12 did not end up in another option.
    int32_t sum = 0;
    for (int8_t o : m.options)
        sum += o;
    EXPECT_EQ(sum, 8);
}

// The section body written to a file in the form given, and its text.
std::string WriteSection(const std::string& file, bool binary) {
    // The form is a shared flag that reader and writer consult, so it is put back to false for the
    // code that follows.
    bin = binary;
    openwr(file);
    save_macros();
    // Must come before the file is read back, so that everything written has reached the disk.
    closewr();
    bin = false;
    // Opened in binary mode in both forms, so that the bytes are compared as written, without
    // line-end translation.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes body to file and loads it as a section through the real stream. An error from the loader
// passes on to the caller, but only after the stream, the form flag and the file hooks are
// restored, so the next read in the same test starts clean.
void ReadSection(const std::string& file, bool binary, const std::string& body) {
    {
        // The inner block destroys the stream, and so flushes it, before openrd opens the same
        // file.
        std::ofstream out(file, std::ios::binary);
        out << body;
    }
    // The stream reads the file from disk, not from the world's archives.
    const TGameFileHooks archives = GameFileHooks;
    ResetGameFileHooks();
    bin = binary;
    auto done = [&] {
        closerd();
        bin = false;
        GameFileHooks = archives;
    };
    openrd(file);
    try {
        // load_macros expects the section keyword to have been consumed already, so it is read and
        // checked here.
        if (rdc() != C_MC_COMMANDS) throw EAssertionFailed("no section");
        load_macros();
    } catch (...) {
        done();
        throw;
    }
    done();
}

// Counts the words on each line and does not look at their values. 1 + 19 + 20 + 6 = 46 words are
// the count and the 45 entries.
TEST_F(MacroUnitsTest, AWrittenSetBreaksItsLinesAfterTheCountAndBeforeEveryTwentiethEntry) {
    TempFolder temp;
    const std::string file = (temp.Path() / "set.txt").string();
    tsezn s;
    for (int32_t i = 1; i <= 45; ++i)
        additem(s, 100 + i);
    bin = false;
    openwr(file);
    save_sezn(s);
    closewr();
    std::ifstream in(file);
    std::vector<size_t> counts;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        size_t n = 0;
        for (std::string w; words >> w;)
            ++n;
        counts.push_back(n);
    }
    // The count, entries 1..19, 20..39, 40..45.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 19, 20, 6}));
}

TEST_F(MacroUnitsTest, AreaDefinitionsTestTheHexAUnitCountsAt) {
    TQVHuman* here = world->AddHuman(5, 5);
    TQVHuman* next = world->AddHuman(6, 5);
    TQVHuman* driver = world->AddHuman(9, 9);
    tvehiclecreate r;
    r.unitcr.x = 5;
    r.unitcr.y = 7;
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.chas = r.eng = r.weap = 1;
    r.con = 1;
    TQVVehicle* car = create_vehicle(r);
    ASSERT_NE(car, nullptr);
    // The driver was placed at (9, 9), outside both areas. Only by counting at the vehicle's hex
    // (5, 7) can it pass the area test below.
    enter_vehicle(*driver, *car);
    // Map area 1 holds the hexes (5, 7) and (5, 5) only.
    areas[1] = std::make_unique<tarea>();
    areas[1]->sel = std::make_unique<tselection>();
    *areas[1]->sel = {5, 5, 1, 3, {1, 0, 1}, {}};
    // The selection starts at (5, 5), one hex wide and three high, with mask 1, 0, 1: row 5 is in,
    // row 6 is out, row 7 is in.
    nareas = 1;
    tvalue centre, origin, shortlist;
    empty_list(centre);
    empty_list(shortlist);
    // The form of the value chooses the definition: a list of three numbers is a circle of x, y
    // and radius (typ 2), a plain integer is a map area number (typ 1), and a list of two numbers
    // is no area (typ 0), which contains no unit.
    for (int32_t v : {5, 5, 0})
        add_int_at_end(centre, v);
    add_int_at_end(shortlist, 5);
    add_int_at_end(shortlist, 5);
    set_int(origin, 1);
    tareadef circle, area, none;
    get_areadef(circle, centre);
    get_areadef(area, origin);
    get_areadef(none, shortlist);
    EXPECT_EQ(circle.typ, 2);
    EXPECT_EQ(area.typ, 1);
    EXPECT_EQ(none.typ, 0);
    struct {
        const TQVUnit* unit;
        const tareadef* def;
        bool inside;
    } cases[] = {
        // A circle of radius 0 holds its centre only.
        {here, &circle, true},
        {next, &circle, false},
        {here, &area, true},
        {next, &area, false},
        // The driver counts at its vehicle's hex, off the map as it is.
        {driver, &area, true},
        {car, &area, true},
        {here, &none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_in_areadef(c.unit, *c.def), c.inside) << c.unit->cislo;
    delete_areas();
}

TEST_F(MacroUnitsTest, SectionRoundTripsInBothForms) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    TQVHuman* h1 = world->AddHuman(5, 5, 1);
    TQVHuman* h2 = world->AddHuman(6, 5, 1);
    world->AddHuman(12, 12, 2);
    tmc& reg = Open(mc_registry, -128);
    // The registry has to be running first, since the defend, attack and patrol macros below are
    // started with its id and work on its record.
    StartMcRegistry(mc_slot(reg.id), 1, nullptr);
    reg.reg->area_to_guard = {2, 0, 10, 10, 9};
    reg.reg->ignore_fog = true;
    additem(reg.reg->units_to_guard, h1->cislo);
    additem(reg.reg->units_to_protect, h2->cislo);
    // Registers the side 2 human at (12, 12), which lies in the circle of radius 9 around (10,
    // 10). The saved section then holds a registered enemy and not just an empty list.
    McReg_registry_enemies(*reg.reg);
    EXPECT_EQ(reg.reg->nregunits, 1);
    tmc& def = Open(mc_defend, 3);
    tvalue units;
    empty_list(units);
    add_int_at_end(units, h1->cislo);
    StartMcDefend(mc_slot(def.id), &units, reg.id, nullptr);
    tmc& att = Open(mc_attack, 4);
    tvalue attackers;
    empty_list(attackers);
    add_int_at_end(attackers, h2->cislo);
    make_units(att, &attackers, false);
    StartMcAttack(mc_slot(att.id), &attackers, reg.id, nullptr);
    tmc& pat = Open(mc_patrol, 2);
    StartMcPatrol(mc_slot(pat.id), nullptr, reg.id, nullptr);
    tmc& move = Open(mc_move, 1);
    move.waypoints = {{3, 4}, {7, 8}};
    move.unitprops.assign(maxmcunits, {});
    move.options[1] = 1;
    tmc& base = Open(mc_base, -5);
    base.builds = {{0, 4, 4, -1}};
    base.researchs = {48, 3};
    Open(mc_custom, 0);
    // Opens and closes slot 7 so that the section also has to carry a free slot.
    EXPECT_TRUE(close_mc(Open(mc_custom, 0).id));
    for (bool binary : {false, true}) {
        const std::string first = WriteSection(file, binary);
        ReadSection(file, binary, first);
        // Writing again after loading must give the same bytes, which exposes state that is lost
        // or altered on load. State that is never written would pass unnoticed, so the checks
        // below look at fields directly. The binary pass starts from what the text pass loaded.
        EXPECT_EQ(WriteSection(file, binary), first) << binary;
        ASSERT_TRUE(exist_mc(def.id));
        // The section stores the registry as an id. Loading has to turn it back into a pointer to
        // the record now in the table, not to the one from before the load.
        EXPECT_EQ(mc[static_cast<size_t>(mc_slot(def.id))].def->Registry,
                  mc[static_cast<size_t>(mc_slot(reg.id))].reg.get());
        EXPECT_EQ(mc[static_cast<size_t>(mc_slot(att.id))].att->units, (tplist{h2->cislo}));
        EXPECT_EQ(mc[static_cast<size_t>(mc_slot(base.id))].researchs,
                  (std::vector<uint8_t>{48, 3}));
        // The freed slot keeps its id, so the next macro there gets a new one.
        EXPECT_EQ(mc[7].id, 7);
        EXPECT_EQ(mc[7].typ, mc_none);
    }
    const std::string text = WriteSection(file, false);
    EXPECT_NE(text.find("REGID"), std::string::npos);
    EXPECT_NE(text.find("AREAS"), std::string::npos);
    // A custom macro and a move macro without state write no kind block: six blocks here.
    size_t blocks = 0;
    for (size_t at = text.find("END_OF_SPECS"); at != std::string::npos;
         at = text.find("END_OF_SPECS", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 6u);
}

TEST_F(MacroUnitsTest, ARegisteredEnemyKeepsItsCountdownThroughASavedGame) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    // Unit 1 is the registry's own side; the enemy has a higher number than the count of
    // registered units, so its countdown is not the one of unit 1.
    world->AddHuman(3, 3, 1);
    world->AddHuman(4, 3, 1);
    TQVHuman* enemy = world->AddHuman(12, 12, 2);
    ASSERT_GT(enemy->cislo, 1);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        // Each form starts from an empty table, so the second pass does not inherit the shortened
        // countdown of the first.
        init_mc();
        tmc& reg = Open(mc_registry, -128);
        StartMcRegistry(mc_slot(reg.id), 1, nullptr);
        reg.reg->ignore_fog = true;
        reg.reg->area_to_guard = {2, 0, 12, 12, 2};
        McReg_registry_enemies(*reg.reg);
        ASSERT_EQ(reg.reg->nregunits, 1);
        // regtime is indexed by unit number, not by place in the list of registered units. With
        // one registered enemy, a save that mixed the two up would restore the 70 at index 1,
        // which the last check excludes.
        EXPECT_EQ(reg.reg->regtime[static_cast<size_t>(enemy->cislo)], 70);
        const std::string saved = WriteSection(file, binary);
        ReadSection(file, binary, saved);
        TMcReg& loaded = *mc[static_cast<size_t>(mc_slot(reg.id))].reg;
        EXPECT_EQ(loaded.regtime[static_cast<size_t>(enemy->cislo)], 70);
        // Out of the guarded area the enemy stays registered while its countdown lasts: 70 - 35.
        loaded.area_to_guard = {};
        McReg_registry_enemies(loaded);
        EXPECT_EQ(loaded.nregunits, 1);
        EXPECT_EQ(loaded.regtime[static_cast<size_t>(enemy->cislo)], 35);
        // Units that are not registered have no countdown to carry.
        EXPECT_EQ(loaded.regtime[1], 0);
    }
}

TEST_F(MacroUnitsTest, AnAggressivePatrolStaysAggressiveThroughASavedGame) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    for (bool aggressive : {true, false})
        for (bool binary : {false, true}) {
            SCOPED_TRACE(aggressive * 10 + binary);
            init_mc();
            tmc& reg = Open(mc_registry, -128);
            StartMcRegistry(mc_slot(reg.id), 1, nullptr);
            reg.reg->area_to_guard = {2, 0, 10, 10, 3};
            tmc& pat = Open(mc_patrol, 2);
            tvalue options;
            empty_list(options);
            // The sign of the option switches it: 11 makes the patrol aggressive, -11 makes it not
            // aggressive. Both are tried, so a loader that always restored one value would fail.
            add_int_at_end(options, aggressive ? 11 : -11);
            StartMcPatrol(mc_slot(pat.id), nullptr, reg.id, &options);
            finalize_var(options);
            ASSERT_EQ(pat.pat->agressive, aggressive);
            // The argument is evaluated first, so the section is written and read into a string
            // before ReadSection rewrites the same file and loads it.
            ReadSection(file, binary, WriteSection(file, binary));
            ASSERT_TRUE(mc[static_cast<size_t>(mc_slot(pat.id))].pat);
            EXPECT_EQ(mc[static_cast<size_t>(mc_slot(pat.id))].pat->agressive, aggressive);
        }
}

TEST_F(MacroUnitsTest, DamagedSectionsAreRefusedWithTheirErrors) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    // After IDENT come the id and the kind. Ids 7 and 263 collide because 263 - 256 = 7 names the
    // same slot. Kind 8 is the custom macro, which has no block of its own and so must not meet
    // END_OF_SPECS. The move case lists one unit but gives a count of 2 in its block. Kinds 3, 4,
    // 9 and 10 refuse REMEMBER, and kind 3 refuses UNITS as well.
    struct {
        std::string body;
        std::string error;
    } cases[] = {
        {"MC_COMMANDS IDENT 7 7 SPECS VEHICLE 3 3", "Load error."},
        {"MC_COMMANDS IDENT 7 7 SPECS TURRET_WEAPON 1 3", "Load error."},
        {"MC_COMMANDS IDENT 7 7 SPECS CRATE 8 0", "Load error."},
        {"MC_COMMANDS IDENT 7 7 SPECS AREA 1 0", "Load error."},
        {"MC_COMMANDS IDENT 7 8 SPECS END_OF_SPECS LAST END_OF_MC_COMMANDS",
         "Unexpected keyword 'END_OF_SPECS'"},
        {"MC_COMMANDS IDENT 7 2 UNITS 1 5 SPECS UNITS 2 END_OF_SPECS LAST END_OF_MC_COMMANDS",
         "mcmoveload: units count mismatch"},
        {"MC_COMMANDS IDENT 7 1 UNITS 900 LAST END_OF_MC_COMMANDS", "900"},
        {"MC_COMMANDS IDENT 7 1 IDENT", "IDENT"},
        // A patrol mask must be closed by its own end keyword.
        {"MC_COMMANDS IDENT 7 6 SPECS AREAS 0 0 2 1 \"0102\" LAST", "Unexpected keyword 'LAST'"},
        {"MC_COMMANDS IDENT 7 6 SPECS AREAS 0 0 2 1 \"0102\" NOWORD", "Unknown keyword found"},
        {"MC_COMMANDS IDENT 7 8 LAST IDENT 263 8 LAST END_OF_MC_COMMANDS", "Mc load error."},
        {"MC_COMMANDS UNITS", "UNITS"},
        {"MC_COMMANDS IDENT 7 4 REMEMBER 1 5 LAST END_OF_MC_COMMANDS", "'REMEMBER'"},
        {"MC_COMMANDS IDENT 7 9 REMEMBER 1 5 LAST END_OF_MC_COMMANDS", "'REMEMBER'"},
        {"MC_COMMANDS IDENT 7 10 REMEMBER 1 5 LAST END_OF_MC_COMMANDS", "'REMEMBER'"},
        {"MC_COMMANDS IDENT 7 3 REMEMBER 1 5 LAST END_OF_MC_COMMANDS", "'REMEMBER'"},
        {"MC_COMMANDS IDENT 7 3 UNITS 1 5 LAST END_OF_MC_COMMANDS", "'UNITS'"},
    };
    int32_t n = 0;
    for (auto& c : cases) {
        try {
            // A numbered file for each case keeps a damaged body apart from the others.
            ReadSection(file + std::to_string(++n), false, c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const std::exception& e) {
            // Only part of the message is compared, because the loader may put more text around
            // it. Checking it at all makes sure that the body was refused for the intended reason.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.body << " -> " << e.what();
        }
    }
}

TEST_F(MacroUnitsTest, ACustomMacroReadsAnEmptyKindBlock) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    // The counterpart of the refused custom block above: SPECS is followed directly by LAST, with
    // no END_OF_SPECS between them.
    ReadSection(file, false, "MC_COMMANDS IDENT 7 8 IMPORTANCE 3 SPECS LAST END_OF_MC_COMMANDS");
    EXPECT_TRUE(exist_mc(7));
    EXPECT_EQ(mc[7].typ, mc_custom);
    EXPECT_EQ(mc[7].prior, 3);
}

TEST_F(MacroUnitsTest, RepairAndWithdrawRecordsRoundTripInBothForms) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    TQVHuman* h1 = world->AddHuman(5, 5, 1);
    TQVHuman* h2 = world->AddHuman(6, 5, 1);
    tmc& rep = Open(mc_repair, 3);
    tvalue workers, others;
    empty_list(workers);
    empty_list(others);
    add_int_at_end(workers, h1->cislo);
    add_int_at_end(others, h2->cislo);
    StartMcRepair(mc_slot(rep.id), &workers, &others);
    TMcRepair& r = *rep.rep;
    // These places must be set before StartMcWithdraw runs, because it derives its own areas from
    // them: place 2 becomes map area 2 (typ 1), and -1 becomes no area (typ 0).
    r.hum_place = 2;
    r.veh_place = -1;
    r.place_only = true;
    r.safety = 5;
    r.hum_limit = 450;
    r.capb_place = 7;
    r.internal = 4;
    // h1 is already a worker through the list given at the start. The 2 puts it into extras as
    // well, so the same unit has to survive in both lists.
    EXPECT_TRUE(AddMcUnit(mc_slot(rep.id), h1->cislo, 2));
    tmc& wit = Open(mc_withdraw, -2);
    StartMcWithdraw(mc_slot(wit.id), &others, rep.id);
    TMcWithdraw& w = *wit.wit;
    // The areas default from the repair macro's places.
    EXPECT_EQ(w.area_hum.typ, 1);
    EXPECT_EQ(w.area_hum.ar, 2);
    EXPECT_EQ(w.area_veh.typ, 0);
    w.area_corpse = {2, 0, 9, 8, 3};
    w.hum_lo = 350;
    additem(w.oldies, h2->cislo);
    for (bool binary : {false, true}) {
        const std::string first = WriteSection(file, binary);
        ReadSection(file, binary, first);
        EXPECT_EQ(WriteSection(file, binary), first) << binary;
        // The record is looked up anew after each load, since r and w refer to the records from
        // before it.
        const TMcRepair& r2 = *mc[static_cast<size_t>(mc_slot(rep.id))].rep;
        EXPECT_EQ(r2.units, (tplist{h1->cislo}));
        EXPECT_EQ(r2.extras, (tplist{h1->cislo}));
        // veh_limit was not set above, so its 1000 is the default, and it has to come back like
        // the values that were set. The same holds for hum_hi, veh_hi and veh_lo of the withdraw
        // macro.
        EXPECT_EQ(std::vector<int32_t>({r2.hum_place, r2.veh_place, r2.safety, r2.hum_limit,
                                        r2.veh_limit, r2.capb_place, r2.internal}),
                  std::vector<int32_t>({2, -1, 5, 450, 1000, 7, 4}));
        EXPECT_TRUE(r2.place_only);
        const TMcWithdraw& w2 = *mc[static_cast<size_t>(mc_slot(wit.id))].wit;
        EXPECT_EQ(w2.repid, rep.id);
        EXPECT_EQ(w2.oldies.n, 1);
        EXPECT_EQ(std::vector<int32_t>({w2.hum_hi, w2.hum_lo, w2.veh_hi, w2.veh_lo}),
                  std::vector<int32_t>({800, 350, 1000, 400}));
        EXPECT_EQ(std::vector<int32_t>({w2.area_corpse.typ, w2.area_corpse.x, w2.area_corpse.r}),
                  std::vector<int32_t>({2, 9, 3}));
    }
    struct {
        std::string specs;
        int8_t kind;
    } damaged[] = {
        {"UNITS 3 0", mc_repair},        {"AREA 7 0", mc_repair},    {"LIMITS 2 1 1", mc_repair},
        {"AREA 0 0", mc_repair},         {"UNITS 2 0", mc_withdraw}, {"AREA 3 0", mc_withdraw},
        {"LIMITS 3 1 1 1", mc_withdraw},
    };
    int32_t n = 0;
    for (const auto& c : damaged) {
        // std::to_string promotes the int8_t kind to int and writes its number; streaming it
        // directly would write a character.
        const std::string body = "MC_COMMANDS IDENT 7 " + std::to_string(c.kind) + " SPECS " +
                                 c.specs + " END_OF_SPECS LAST END_OF_MC_COMMANDS";
        try {
            ReadSection(file + std::to_string(++n), false, body);
            ADD_FAILURE() << "accepted: " << body;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Load error."), std::string::npos)
                << body << " -> " << e.what();
        }
    }
}

TEST_F(MacroUnitsTest, SkirmishRecordRoundTripsInBothForms) {
    TempFolder temp;
    const std::string file = (temp.Path() / "mc.txt").string();
    tmc& m = Open(mc_skirmish, 7);
    StartMcSkirmish(mc_slot(m.id));
    TMcSkirmish& k = *m.ski;
    k.side = 2;
    k.nation = 3;
    k.depot = 14;
    k.internal = 11;
    k.defb[0][1] = {10, 12, 3};
    // Position 2 is left empty on purpose. A gap before the last used position has to be written,
    // or position 3 would come back as position 2.
    k.defb[0][3] = {11, 15, 0};
    k.defb[11][15] = {1, 0, 0};
    k.vehgroup[2] = {{1, 2}, {1}, {3}, {11, 12}, {1, 5, 0, 0, 0}, {}, true};
    additem(k.vehgroup[2].vehnumbers, 40);
    // This group gets a chassis but is not enabled, so a loader that enabled every group with
    // content would fail the check below.
    k.vehgroup[20].chassis = {4};
    k.deftur[10] = {{32}, {2, 3}};
    k.mainlist = {{titemtype::i_building, 0, 2, 0, 0},    {titemtype::i_turret, 0, 0, 10, 1},
                  {titemtype::i_turret_upg, 0, 0, 10, 2}, {titemtype::i_vehicle, 0, 0, 2, 4},
                  {titemtype::i_research, 0, 48, 0, 0},   {titemtype::i_material, 0, 0, 30, 0},
                  {titemtype::i_blank, 0, 0, 2, 0}};
    additem(k.park, 40);
    k.parking = {1, 6, 0, 0, 0};
    // Two numbers packed into one: 10 + 1024 * 12 = 12298. It does not fit in a byte, so a saved
    // form that narrowed set entries to one would lose it.
    additem(k.crates[3], 10 + 1024 * 12);
    additem(k.crates[7], 5);
    k.nejsoubedny = true;
    for (bool binary : {false, true}) {
        const std::string first = WriteSection(file, binary);
        ReadSection(file, binary, first);
        EXPECT_EQ(WriteSection(file, binary), first) << binary;
        const TMcSkirmish& r = *mc[static_cast<size_t>(mc_slot(m.id))].ski;
        EXPECT_EQ(std::vector<int32_t>({r.side, r.nation, r.depot, r.internal}),
                  std::vector<int32_t>({2, 3, 14, 11}));
        EXPECT_TRUE(r.defb[0][2].empty());
        EXPECT_EQ(r.defb[0][3].y, 15);
        EXPECT_EQ(r.defb[11][15].x, 1);
        EXPECT_TRUE(r.vehgroup[2].enabled);
        EXPECT_EQ(r.vehgroup[2].weapon, (tplist{11, 12}));
        EXPECT_EQ(r.vehgroup[2].vehnumbers.n, 1);
        EXPECT_FALSE(r.vehgroup[20].enabled);
        EXPECT_EQ(r.deftur[10].weapon, (tplist{2, 3}));
        ASSERT_EQ(r.mainlist.size(), 7u);
        // The entry types are written and read as part of each item, so the order of the list has
        // to hold as well: index 2 is the turret upgrade and index 6 the blank entry.
        EXPECT_EQ(r.mainlist[2].itemtype, titemtype::i_turret_upg);
        EXPECT_EQ(r.mainlist[6].deft, 2);
        EXPECT_EQ(r.crates[3].items[1], 10 + 1024 * 12);
        EXPECT_TRUE(r.nejsoubedny);
    }
    // Trailing empty positions are not written: group 0 writes three, group 11 fifteen.
    const std::string text = WriteSection(file, false);
    // The keyword is followed by the group and the number of positions written. Positions count
    // from 1, so the last used one is also the count: 3 for group 0, and 15 for group 11, whose
    // first fourteen are empty.
    EXPECT_NE(text.find("BUILDING 0 3"), std::string::npos) << text;
    EXPECT_NE(text.find("BUILDING 11 15"), std::string::npos);
}

} // namespace
} // namespace kelm::test
