// The stream's items and sections: packed values, the keyword bytes, the node file's layout, the
// reference fix-up, and the errors of streams that strangers wrote, each with its exact message.
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "map/map_areas.h"
#include "map/power.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/mission/nodes_file.h"
#include "session/mission/tests/mission_fixture.h"

#include <array>

namespace kelm::test {
namespace {

using MapStream = MissionTest;

// A small map: main definitions and nothing else, then `rest`.
std::string small_map(const std::string& rest, int w = 12, int h = 10) {
    return "MAIN_DEFINITIONS SIZE " + std::to_string(w) + " " + std::to_string(h) +
           " END_OF_MAIN_DEFINITIONS\n" + rest;
}

// A human record at (x, y) with a game state of `state`.
std::string human(int n, int x, int y, const std::string& state = "", const std::string& def = "") {
    return "UNIT " + std::to_string(n) + " HUMAN DEFINITION POS " + std::to_string(x) + " " +
           std::to_string(y) + " 0 SIDE 1 NATION 1 HP 900 " + def +
           " HUMAN NAME A SEX 1 CLASS 1 END_OF_DEFINITION GAME_STATE " + state +
           " END_OF_GAME_STATE\n";
}

TEST_F(MapStream, KeywordTableMatchesTheFileFormat) {
    EXPECT_EQ(ncidents, 247);
    const std::pair<int32_t, const char*> samples[] = {
        {1, "MAIN_DEFINITIONS"}, {98, "EXTERNAL_NODES"}, {153, "FOG_TYPE"},
        {200, "MC_COMMANDS"},    {236, "HIT"},           {239, "SORTNUM"},
        {240, "KOVRA_FLAG"},     {247, "END_OF_SEXTRA"}};
    for (const auto& [n, name] : samples) {
        EXPECT_STREQ(cidents[n], name);
        EXPECT_EQ(which_ident(name), n);
    }
    EXPECT_EQ(C_KOVRA_FLAG, 240);
}

TEST_F(MapStream, BinaryFormWritesKeywordBytesAndTheEndCode) {
    ASSERT_EQ(load_text(small_map("")), "");
    save_map_as(folder(), "map.bin2", true);
    const std::string b = read_file(folder() + "map.bin2");
    ASSERT_GT(b.size(), 10u);
    EXPECT_EQ(static_cast<uint8_t>(b[0]), C_MAIN_DEFINITIONS);
    EXPECT_EQ(static_cast<uint8_t>(b[1]), C_SIZE);
    EXPECT_EQ(b.substr(2, 8), std::string("\x0c\0\0\0\x0a\0\0\0", 8));
    EXPECT_EQ(static_cast<uint8_t>(b.back()), 255);
    // ".bin2" strings carry 4-byte lengths: "nodes.bin" after EXTERNAL_NODES.
    EXPECT_NE(b.find(std::string("\x62\x09\0\0\0nodes.bin", 14)), std::string::npos);
}

TEST_F(MapStream, PackedHexValues) {
    ASSERT_EQ(load_text(small_map("")), "");
    thex& h = hexes[3][4];
    h.fog = 300; // kept as its low 8 bits: 44
    h.vyska2 = 200;
    h.teren = 2;
    save_map_as(folder(), "map.txt", false);
    const std::string text = read_file(folder() + "map.txt");
    EXPECT_NE(text.find("r2v#C8fi"), std::string::npos) << "200 is # C 8, 44 is i";
    EXPECT_NE(text.find("\"\""), std::string::npos) << "a default hex is the empty word";
    prepare_session(1);
    load_map_as(folder(), "map.txt", false);
    EXPECT_EQ(hexes[3][4].fog, 44);
    EXPECT_EQ(hexes[3][4].vyska2, 200);
    EXPECT_EQ(hexes[3][4].teren, 2);
    EXPECT_EQ(hexes[3][5].teren, 1) << "the default terrain is written as nothing";
}

TEST_F(MapStream, NodeFileLayout) {
    ASSERT_EQ(load_text(small_map("")), "");
    tnode& n = nodes[map->nminy][map->nminx[map->nminy] + 1];
    n.vyska = 7;
    n.svetlost = -2;
    n.texture = 0x1FF;
    n.objektek = 5;
    n.trava2 = 0;
    save_map_as(folder(), "map.bin2", true);
    const std::string f = read_file(folder() + "nodes.bin");
    ASSERT_GE(f.size(), 18u + 16u);
    EXPECT_EQ(f.substr(0, 14), std::string("\x0c\0VySvOdT1T2Oj", 14));
    EXPECT_EQ(static_cast<uint8_t>(f[14]) | static_cast<uint8_t>(f[15]) << 8, map->nminy);
    EXPECT_EQ(static_cast<uint8_t>(f[16]) | static_cast<uint8_t>(f[17]) << 8, map->nmaxy);
    EXPECT_EQ(f.substr(18 + 8, 8), std::string("\x07\xfe\0\0\0\x05\0\xff", 8));
    int64_t records = 0;
    for (int y = map->nminy; y <= map->nmaxy; ++y)
        records += map->nmaxx[y] - map->nminx[y] + 1;
    EXPECT_EQ(f.size(), 18u + 8u * static_cast<size_t>(records));

    prepare_session(1);
    load_map_as(folder(), "map.bin2", true);
    const tnode& back = nodes[map->nminy][map->nminx[map->nminy] + 1];
    EXPECT_EQ(back.vyska, 7);
    EXPECT_EQ(back.objektek, 4) << "bit 0 of objektek is cleared";
    EXPECT_EQ(back.fobjektek, 4);
    EXPECT_EQ(back.texture, 0xFF);
}

TEST_F(MapStream, NodeFilesFromStrangers) {
    ASSERT_EQ(load_text(small_map("")), "");
    const std::string nodes_path = folder() + "nodes.bin";
    save_nodes_BIN(nodes_path);
    const std::string good = read_file(nodes_path);

    std::string other_size = good;
    other_size[16] = static_cast<char>(other_size[16] + 1);
    write_file(folder() + "other_size.bin", other_size);
    try {
        Load_Nodes_Bin(folder() + "other_size.bin");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nodes.bin has a different size to map");
    }

    std::string foreign = good;
    foreign[3] = 'x';
    write_file(folder() + "foreign.bin", foreign);
    EXPECT_FALSE(Load_Nodes_Bin(folder() + "foreign.bin"));
    EXPECT_FALSE(Load_Nodes_Bin(folder() + "missing.bin"));

    // Cut short: the records present are read, nothing beyond the end.
    write_file(folder() + "short.bin", good.substr(0, 18 + 8 * 3 + 5));
    nodes[map->nminy][map->nminx[map->nminy] + 3].vyska = 9;
    EXPECT_TRUE(Load_Nodes_Bin(folder() + "short.bin"));
    EXPECT_EQ(nodes[map->nminy][map->nminx[map->nminy] + 3].vyska, 9) << "record 4 is cut off";
}

TEST_F(MapStream, ErrorsOfStreamsFromStrangers) {
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"old unit section", small_map("UNITS"), "Unknown keyword found at line 2"},
        {"unknown word", small_map("\n\nBLAH"), "Unknown keyword found at line 4"},
        {"keyword out of place", small_map("LINE"), "Unexpected keyword 'LINE' at line 2"},
        {"no definition", small_map("NEW_UNITS UNIT 1 HUMAN GAME_STATE"),
         "Keyword 'DEFINITION' expected at line 2"},
        {"no game state", small_map("NEW_UNITS UNIT 1 HUMAN DEFINITION END_OF_DEFINITION POS"),
         "Keyword 'GAME_STATE' expected at line 2"},
        {"tick that would overflow", "MAIN_DEFINITIONS SIZE 12 10 TICK 2147483647",
         "Value 2147483647 out of range 0..1000000000 at line 1"},
        {"negative tick", "MAIN_DEFINITIONS SIZE 12 10 TICK -1",
         "Value -1 out of range 0..1000000000 at line 1"},
        {"map too large", "MAIN_DEFINITIONS SIZE 522 10",
         "Map size 522 x 10 out of range at line 1"},
        {"hexes without a map", "HEXES LINE 0 0 0", "Map size expected at line 1"},
        {"row outside the map", small_map("HEXES LINE 10 0 0"),
         "Value 10 out of range 0..9 at line 2"},
        {"too many inside",
         small_map("NEW_UNITS " + human(1, 3, 3, "HUMAN INSIDE 0") +
                   "UNIT 2 VEHICLE DEFINITION END_OF_DEFINITION GAME_STATE "
                   "IS_INSIDE 17"),
         "Value 17 out of range 0..16 at line 3"},
        {"plan too long", small_map("NEW_UNITS " + human(1, 3, 3, "REQUEST 101")),
         "Value 101 out of range 0..100 at line 2"},
        {"hits", small_map("NEW_UNITS " + human(1, 3, 3, "HIT 4 1 1 1 1")),
         "Load hits error. at line 2"},
        {"crate offsets", small_map("NEW_UNITS " + human(1, 3, 3, "CRATERS 3 1 1 1")),
         "Load crate(rs) error. at line 2"},
        {"other", small_map("NEW_UNITS " + human(1, 3, 3, "HUMAN OTHER 5")),
         "Load \"other\" error. at line 2"},
        {"unit number", small_map("NEW_UNITS " + human(1, 3, 3, "TRANSPORT 20001")),
         "Unit number 20001 out of range 0..20000 at line 2"},
        {"human under the crates' number", small_map("NEW_UNITS " + human(-1, 3, 3)),
         "Unit number -1 out of range 0..20000 at line 2"},
        {"vehicle under the crates' number",
         small_map("NEW_UNITS UNIT -1 VEHICLE DEFINITION END_OF_DEFINITION GAME_STATE "
                   "END_OF_GAME_STATE"),
         "Unit number -1 out of range 0..20000 at line 2"},
        {"sextra unit", small_map("SEXTRA 1 0"), "SEXTRA_UNIT invalid unit ID0 at line 2"},
        {"sextra marker", small_map("SEXTRA 7"), "SEXTRA unknown keyword:7 at line 2"},
        {"sextra without end", small_map("SEXTRA"), "SEXTRA unknown keyword:255 at line 2"},
        {"random stream", small_map("RANDOMS RANDOM_SEED 23 5"),
         "Value 23 out of range 1..22 at line 2"},
        {"section without end", small_map("TECHS PARAMS 1 1 T T T T T T"),
         "Unexpected keyword '255' at line 2"},
        {"artifact use", small_map("RESTRICTS ARTIFACT 1 1 3 0 0"),
         "Load artifact_use error! at line 2"},
        {"unowned section with entries", small_map("MISSILES ONE_MISSILE"),
         "Unexpected keyword 'ONE_MISSILE' at line 2"},
        {"wave tint divisor 0",
         "MAIN_DEFINITIONS SIZE 12 10 WATER_COLORS 60E8E8 0 FFE0D0 3 FFE0D0 "
         "END_OF_MAIN_DEFINITIONS\n",
         "Value 0 out of range 1..2147483647 at line 1"},
    };
    for (const auto& c : cases) {
        prepare_session(1);
        EXPECT_EQ(load_text(c.text), c.message) << c.name;
    }
}

TEST_F(MapStream, TheLatestStartTickLoads) {
    prepare_session(1);
    ASSERT_EQ(load_text("MAIN_DEFINITIONS SIZE 12 10 TICK 1000000000 END_OF_MAIN_DEFINITIONS\n"),
              "");
    EXPECT_EQ(tick, 1000000000);
}

// The birds are the map's own: a map that names none has none, with the small birds' share at
// its default of a half, whatever the map before asked for.
TEST_F(MapStream, BirdsComeWithTheirMapOnly) {
    prepare_session(1);
    ASSERT_EQ(load_text("MAIN_DEFINITIONS SIZE 12 10 EAGLES 4 30 END_OF_MAIN_DEFINITIONS\n"), "");
    EXPECT_EQ(eagles_requested, 4);
    EXPECT_EQ(small_bird_probability, 30);
    prepare_session(1);
    ASSERT_EQ(load_text(small_map("")), "");
    EXPECT_EQ(eagles_requested, 0);
    EXPECT_EQ(small_bird_probability, 50);
}

TEST_F(MapStream, MissingTextMapIsAnError) {
    EXPECT_THROW(load_map_as(folder(), "nothing.txt", false), std::exception);
    EXPECT_THROW(load_map_as(folder(), "nothing.bin2", true), std::exception);
}

TEST_F(MapStream, TruncatedBinaryStreamsFailCleanly) {
    ASSERT_EQ(load_text(small_map("NEW_UNITS " + human(1, 3, 3) + "END_OF_NEW_UNITS")), "");
    save_map_as(folder(), "map.bin2", true);
    const std::string whole = read_file(folder() + "map.bin2");
    // Every cut ends in an error (never a hang or a read past the end) or, at the end code
    // itself, a complete load.
    for (size_t cut = 0; cut < whole.size(); cut += 29) {
        const std::string name = "cut" + std::to_string(cut) + ".bin2";
        write_file(folder() + name, whole.substr(0, cut));
        prepare_session(1);
        EXPECT_THROW(load_map_as(folder(), name, true), std::exception) << cut;
    }
}

TEST_F(MapStream, ReferencesResolveAfterTheStream) {
    // The human names the vehicle it sits in before the vehicle exists; the vehicle names its
    // driver; a task names a unit created later.
    const std::string text =
        small_map("NEW_UNITS " +
                  human(1, 3, 3,
                        "TASKS TASK M 5 5 3 PARAMS 1 2 PATROL T TASK A 6 6 0 PATROL F "
                        "END_OF_TASKS HUMAN INSIDE 2",
                        "UNPLACED") +
                  "UNIT 2 VEHICLE DEFINITION POS 5 5 0 SIDE 1 NATION 1 HP 1000 VEHICLE CHASSIS 1 "
                  "COMBINATION 1 1 1 END_OF_DEFINITION GAME_STATE VEHICLE IS_DRIVER 1 F "
                  "END_OF_GAME_STATE\n" +
                  human(3, 7, 7) + "END_OF_NEW_UNITS");
    ASSERT_EQ(load_text(text), "");
    auto* h = static_cast<TQVHuman*>(jednotky[1]);
    auto* v = static_cast<TQVVehicle*>(jednotky[2]);
    ASSERT_TRUE(h && v && jednotky[3]);
    EXPECT_EQ(h->jeuvnitr, v);
    EXPECT_EQ(v->driver, h);
    ASSERT_TRUE(h->ukol);
    EXPECT_EQ(h->ukol->druh, 'M');
    EXPECT_EQ(h->ukol->cilobj, jednotky[3]);
    EXPECT_EQ(h->ukol->param1, 1);
    EXPECT_TRUE(h->ukol->patrol);
    ASSERT_TRUE(h->ukol->dalsi);
    EXPECT_EQ(h->ukol->dalsi->druh, 'A');
    EXPECT_EQ(h->ukol->dalsi->param1, 0);
    EXPECT_EQ(h->ukol->dalsi->cilobj, nullptr);
    EXPECT_EQ(hexes[3][3].jedn, nullptr) << "a human inside a unit stays off the map";
}

TEST_F(MapStream, TheHomesicknessCountTravelsInTheUnitsExtraData) {
    // A unit away from home turns back once its count passes the rules' delay; the count read
    // back goes on from where it stood, in either form of the stream.
    const std::string text =
        small_map("NEW_UNITS " + human(1, 3, 3) + human(2, 6, 6) +
                  "UNIT 3 VEHICLE DEFINITION POS 5 8 0 SIDE 1 NATION 1 HP 1000 VEHICLE CHASSIS 1 "
                  "COMBINATION 1 1 1 END_OF_DEFINITION GAME_STATE END_OF_GAME_STATE\n"
                  "END_OF_NEW_UNITS");
    const std::array<int32_t, 4> counts{0, 262, 0, 41}; // by unit number
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        prepare_session(1);
        ASSERT_EQ(load_text(text), "");
        for (int32_t n = 1; n <= 3; ++n) {
            ASSERT_TRUE(jednotky[n]);
            jednotky[n]->stesk = counts[static_cast<size_t>(n)];
        }
        const std::string name = binary ? "again.bin2" : "again.txt";
        save_map_as(folder(), name, binary);
        prepare_session(1);
        load_map_as(folder(), name, binary);
        for (int32_t n = 1; n <= 3; ++n) {
            ASSERT_TRUE(jednotky[n]);
            EXPECT_EQ(jednotky[n]->stesk, counts[static_cast<size_t>(n)]) << n;
        }
    }
}

// A vehicle is painted in its side's colours once the stream's references are resolved, so a
// driven one is painted with its driver in it; an empty one is painted too.
TEST_F(MapStream, VehiclesArePaintedWithTheirDriversLinked) {
    std::vector<std::pair<int32_t, bool>> painted; // vehicle, with a driver
    UnitPictureHooks.prebarvi_vozidlo = [&painted](TQVVehicle& v) {
        painted.emplace_back(v.cislo, v.driver != nullptr);
    };
    const std::string vehicle = " VEHICLE DEFINITION POS 5 5 0 SIDE 1 NATION 1 HP 1000 VEHICLE "
                                "CHASSIS 1 COMBINATION 1 1 1 END_OF_DEFINITION GAME_STATE ";
    const std::string text = small_map(
        "NEW_UNITS " + human(1, 3, 3, "HUMAN INSIDE 2", "UNPLACED") + "UNIT 2" + vehicle +
        "VEHICLE IS_DRIVER 1 F END_OF_GAME_STATE\nUNIT 3" +
        " VEHICLE DEFINITION POS 8 7 0 SIDE 1 NATION 1 HP 1000 VEHICLE CHASSIS 1 COMBINATION 1 1 "
        "1 END_OF_DEFINITION GAME_STATE END_OF_GAME_STATE\nEND_OF_NEW_UNITS");
    const std::string error = load_text(text);
    UnitPictureHooks.prebarvi_vozidlo = nullptr;
    ASSERT_EQ(error, "");
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), (std::pair<int32_t, bool>{3, false}));
    EXPECT_NE(std::find(painted.begin(), painted.end(), std::pair<int32_t, bool>{2, true}),
              painted.end())
        << "the driven vehicle is painted with its driver";
}

// After the stream the panel rebuilds the command lists of the active unit, or of the unit that
// holds it when the active unit is a human inside a building or vehicle.
TEST_F(MapStream, CommandListsOfTheActiveUnitOrItsHolder) {
    StateSectionHooks.user_interface.load = [] {
        ASSERT_EQ(rdc(), C_ACTIVE_UNIT);
        add_ref(rdi(), &ActiveUnit);
        ASSERT_EQ(rdc(), C_END_OF_USER_INTERFACE);
    };
    TQVUnit* listed = nullptr;
    MapFinishHooks.obnov_seznamy = [&listed](TQVUnit* u) { listed = u; };
    const std::string units =
        "NEW_UNITS UNIT 3 BUILDING DEFINITION POS 8 4 0 SIDE 1 NATION 1 HP 1000 BUILDING TYPE 1 "
        "LEVEL 1 BASE 0 END_OF_DEFINITION GAME_STATE BUILDING IS_INSIDE 1 5 END_OF_GAME_STATE\n" +
        human(5, 2, 2, "HUMAN INSIDE 3") + human(6, 4, 6) + "END_OF_NEW_UNITS\n";
    const std::pair<int, int> cases[] = {{5, 3}, {3, 3}, {6, 6}, {0, 0}};
    for (const auto& [active, expected] : cases) {
        SCOPED_TRACE(active);
        prepare_session(1);
        listed = reinterpret_cast<TQVUnit*>(&listed);
        ASSERT_EQ(load_text(small_map(units + "USER_INTERFACE ACTIVE_UNIT " +
                                      std::to_string(active) + " END_OF_USER_INTERFACE")),
                  "");
        ASSERT_TRUE(jednotky[3] && jednotky[5] && jednotky[6]);
        EXPECT_EQ(listed, expected ? jednotky[expected] : nullptr);
    }
    MapFinishHooks.obnov_seznamy = nullptr;
}

TEST_F(MapStream, ARefusedUnitIsReadPastWithItsState) {
    // Building type 99 does not exist: the unit is skipped, its state read and dropped, and the
    // unit after it loads; references to its number resolve to none.
    const std::string text = small_map(
        "NEW_UNITS UNIT 1 BUILDING DEFINITION POS 4 4 0 SIDE 1 NATION 1 HP 1000 BUILDING TYPE 99 "
        "LEVEL 1 BASE 0 END_OF_DEFINITION GAME_STATE ACTION 0 T 1 1 BUILDING IS_INSIDE 2 2 3 "
        "END_OF_GAME_STATE\n" +
        human(2, 6, 6, "TRANSPORT 1") + "END_OF_NEW_UNITS");
    ASSERT_EQ(load_text(text), "");
    EXPECT_EQ(jednotky[1], nullptr);
    ASSERT_NE(jednotky[2], nullptr);
    EXPECT_EQ(jednotky[2]->transport, nullptr);
}

// A game saved while a human is half-way through a step beside a vehicle that comes later in the
// stream: every unit loads, the human holds both its hexes, and the vehicle keeps no driver.
TEST_F(MapStream, AHalfSteppedHumanBesideALaterVehicleLeavesTheVehicleOnTheMap) {
    const std::string vehicle = "UNIT 2 VEHICLE DEFINITION POS 7 5 0 SIDE 1 NATION 1 HP 1000 "
                                "VEHICLE CHASSIS 1 COMBINATION 1 3 2 END_OF_DEFINITION "
                                "GAME_STATE END_OF_GAME_STATE\n";
    for (const std::string& control : {std::string("3"), std::string("1")}) {
        SCOPED_TRACE("control " + control);
        prepare_session(1);
        std::string v = vehicle;
        v.replace(v.find("1 3 2"), 5, "1 " + control + " 2");
        ASSERT_EQ(load_text(small_map("NEW_UNITS " + human(1, 5, 5, "MOVE 6 5 0 0 T") + v +
                                      "END_OF_NEW_UNITS")),
                  "");
        auto* h = static_cast<TQVHuman*>(jednotky[1]);
        auto* car = static_cast<TQVVehicle*>(jednotky[2]);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(car, nullptr) << "the vehicle was dropped";
        EXPECT_EQ(hexes[5][5].jedn, h);
        EXPECT_EQ(hexes[5][6].jedn, h) << "the hex the human steps into";
        EXPECT_EQ(hexes[5][7].jedn, car);
        EXPECT_EQ(car->driver, nullptr);
        EXPECT_EQ(h->jeuvnitr, nullptr);
    }
}

// A unit that the stream names on a place it cannot take is an error that names it, never a unit
// dropped in silence: a vehicle on a building, and a step into a hex that another unit holds.
TEST_F(MapStream, AUnitThatCannotBePlacedIsAnError) {
    const std::string building =
        "UNIT 1 BUILDING DEFINITION POS 6 5 0 SIDE 1 NATION 1 HP 1000 BUILDING TYPE 1 LEVEL 1 "
        "BASE 0 END_OF_DEFINITION GAME_STATE END_OF_GAME_STATE\n";
    const std::string on_building = "UNIT 2 VEHICLE DEFINITION POS 6 5 0 SIDE 1 NATION 1 HP 1000 "
                                    "VEHICLE CHASSIS 1 COMBINATION 1 3 2 END_OF_DEFINITION "
                                    "GAME_STATE END_OF_GAME_STATE\n";
    EXPECT_EQ(load_text(small_map("NEW_UNITS " + building + on_building + "END_OF_NEW_UNITS")),
              "Unit 2 cannot be placed: Cannot create on another object! at line 3");
    prepare_session(1);
    EXPECT_EQ(load_text(small_map("NEW_UNITS " + human(1, 5, 5, "MOVE 6 5 0 0 T") + human(2, 6, 5) +
                                  "END_OF_NEW_UNITS")),
              "Unit 1 cannot be placed: its step's hex 6 5 holds unit 2");
}

TEST_F(MapStream, ServingNobodysRequestGetsARequestOfItsOwn) {
    ASSERT_EQ(
        load_text(small_map("NEW_UNITS " + human(1, 3, 3, "SERVE_FOR 0") + "END_OF_NEW_UNITS")),
        "");
    const TQVUnit* u = jednotky[1];
    ASSERT_NE(u->plnena_zadost, nullptr);
    EXPECT_EQ(u->plnena_zadost->ci, nullptr);
    EXPECT_EQ(u->plnena_zadost->akceptovana, 1);
    EXPECT_EQ(u->plnena_zadost->plan_cesty[0].x, 3);
    zrus_zadost(jednotky[1]->plnena_zadost, true);
    jednotky[1]->plnena_zadost = nullptr;
}

TEST_F(MapStream, SpecialPlacesAboveTheByteMarkLoadAndSaveAgain) {
    std::string specs = "SPECS PARAMS 300 9\n";
    for (int i = 1; i <= 300; ++i)
        specs += std::to_string(1 + i % 8) + " " + std::to_string(1 + i / 40) +
                 " 1 F F F F F F F F F F\n";
    ASSERT_EQ(load_text(small_map(specs + "END_OF_SPECS")), "");
    EXPECT_EQ(nspecs, 300);
    save_map_as(folder("a"), "map.txt", false);
    prepare_session(1);
    load_map_as(folder("a"), "map.txt", false);
    EXPECT_EQ(nspecs, 300);
    EXPECT_EQ(hexes[7][8].spec, 255) << "entry 263 on the same hex leaves the mark of 255";
    save_map_as(folder("b"), "map.txt", false);
    EXPECT_EQ(read_file(folder("a") + "map.txt"), read_file(folder("b") + "map.txt"));
}

// Battle flags read back are made ready to be drawn, each once it is read, with its values.
TEST_F(MapStream, BattleFlagsAreMadeReadyToDraw) {
    std::vector<std::array<int32_t, 3>> prepared;
    const auto kept = UnitStateHooks.prepare_bflag_pictures;
    UnitStateHooks.prepare_bflag_pictures = [&](int32_t j) {
        const tBflag& f = bflags[static_cast<size_t>(j)];
        prepared.push_back({j, f.x, f.side});
    };
    const std::string text = small_map("SPECS PARAMS 0 9\nFLAG 2\n6 4 3 11\n56 71 100 17\n"
                                       "90\nFLAG 1\n2 7 5 12\n56 71 100 17\n100\n"
                                       "FLAG 0 12\nEND_OF_SPECS");
    const std::string error = load_text(text);
    UnitStateHooks.prepare_bflag_pictures = kept;
    ASSERT_EQ(error, "");
    EXPECT_EQ(nbflags, 2);
    EXPECT_EQ(bflagsid, 12);
    const std::vector<std::array<int32_t, 3>> want = {{2, 6, 3}, {1, 2, 5}};
    EXPECT_EQ(prepared, want);
}

// The state markers that the live units' power and work put at the end of the table are no part of
// the saved places: a deposit under a mine keeps its hex's mark through the save, and the game
// being saved keeps its markers.
TEST_F(MapStream, UnitStateMarkersStayOutOfTheSavedPlaces) {
    ASSERT_EQ(load_text(small_map("SPECS PARAMS 2 9\n5 5 1 F F F F F F F F F F\n"
                                  "7 3 10 F F F F F F F F F F\nEND_OF_SPECS")),
              "");
    ASSERT_EQ(nspecs, 2);
    ASSERT_EQ(hexes[5][5].spec, 1);
    // A mine on the oil shows that it has no power, and a depot beside it too.
    specs[3] = tspec{};
    specs[3].hx = 5;
    specs[3].hy = 5;
    specs[3].typ = spec_PowerZero;
    specs[4] = tspec{};
    specs[4].hx = 8;
    specs[4].hy = 2;
    specs[4].typ = spec_PowerZero;
    nspecs = 4;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string name = binary ? "map.bin2" : "map.txt";
        save_map_as(folder(), name, binary);
        EXPECT_EQ(nspecs, 4) << "saving leaves the game as it was";
        if (!binary) {
            EXPECT_NE(read_file(folder() + name).find("PARAMS 2 9"), std::string::npos);
        }
    }
    prepare_session(1);
    load_map_as(folder(), "map.bin2", true);
    EXPECT_EQ(nspecs, 2);
    EXPECT_EQ(hexes[5][5].spec, 1) << "the oil keeps its mark";
    EXPECT_EQ(specs[2].typ, spec_TeleportExit);
    EXPECT_EQ(hexes[2][8].spec, 0);
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

TEST_F(MapStream, AreasLoadWithTheirMasksAndSaveAgainInBothForms) {
    const std::string section = "AREAS ACTIVE 2 LAST 7\n"
                                "AREA 1 NAME \"North hill\" COLOR 0A0B0C VISIBLE SHORTCUT 3 "
                                "LINES 2 1 3 2 \"+-+\" \"-+\"\n"
                                "AREA 2 NAME B COLOR FF0000 COLOR_MINIMAP 4 LINES 0 0 0 0\n"
                                "END_OF_AREAS";
    ASSERT_EQ(load_text(small_map(section)), "");
    ASSERT_EQ(nareas, 2);
    EXPECT_EQ(active_area, 2);
    EXPECT_EQ(areanamenumber, 7);
    const tarea& a = *areas[1];
    EXPECT_EQ(a.name, "North hill");
    EXPECT_EQ(a.color, 0x0A0B0Cu);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(a.shortcut, '3');
    EXPECT_EQ(area_shortcuts[3], 1);
    ASSERT_NE(a.sel, nullptr);
    EXPECT_EQ(a.sel->data, (std::vector<uint8_t>{1, 0, 1, 0, 1, 0}));
    EXPECT_FALSE(is_nilrect(a.drawrect));
    EXPECT_FALSE(areas[2]->visible);
    EXPECT_EQ(areas[2]->index_minimap, 4);
    EXPECT_EQ(areas[2]->sel, nullptr);
    for (bool binary : {false, true}) {
        const std::string name = binary ? "map.bin2" : "map.txt";
        save_map_as(folder("a"), name, binary);
        prepare_session(1);
        delete_areas();
        load_map_as(folder("a"), name, binary);
        ASSERT_EQ(nareas, 2) << name;
        EXPECT_EQ(areas[1]->sel->data, (std::vector<uint8_t>{1, 0, 1, 0, 1, 0})) << name;
        EXPECT_EQ(areas[1]->name, "North hill") << name;
        save_map_as(folder("b"), name, binary);
        EXPECT_EQ(read_file(folder("a") + name), read_file(folder("b") + name)) << name;
    }
    // Strangers' streams: numbers out of range and values before an area are errors.
    for (const char* bad : {"AREAS AREA 201 END_OF_AREAS", "AREAS NAME x END_OF_AREAS",
                            "AREAS AREA 1 COLOR_MINIMAP 11 END_OF_AREAS",
                            "AREAS AREA 1 LINES 0 0 522 1 END_OF_AREAS"}) {
        prepare_session(1);
        EXPECT_NE(load_text(small_map(bad)), "") << bad;
    }
    // A gap in the numbers is filled, so that the table holds no hole.
    prepare_session(1);
    ASSERT_EQ(load_text(small_map("AREAS AREA 3 NAME c LINES 0 0 0 0 END_OF_AREAS")), "");
    EXPECT_EQ(nareas, 3);
    EXPECT_NE(areas[1], nullptr);
    delete_areas();
}

} // namespace
} // namespace kelm::test
