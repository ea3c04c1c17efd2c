// Unit records: what the record keeps of each kind of unit when it is read back, including the
// values the reader mends (fuel above the maximum, the boarding mark, a crate's delay) and the
// reduced record of a building remembered under fog.
#include "core/text/keyword_stream.h"
#include "map/unit_creators.h"
#include "rules/game_constants.h"
#include "rules/task_lists.h"
#include "rules/vehicle_smoke.h"
#include "session/game_clock.h"
#include "session/mission/tests/mission_fixture.h"
#include "session/mission/unit_records.h"

namespace kelm::test {
namespace {

using UnitRecords = MissionTest;

// Start of the streams loaded in these tests: a map of 16 by 12 with the clock at 1000. Times that
// the reader counts from the load are therefore expected as 1000 plus a delay.
const std::string kMap = "MAIN_DEFINITIONS SIZE 16 12 TICK 1000 END_OF_MAIN_DEFINITIONS\n";

// One vehicle record with the given lines placed in its state block; an empty state is valid too.
// The number also sets the column, 2 + 4 * n, so unit 1 stands at 6 and unit 2 at 10 and they do
// not share a hex. Numbers above 3 would fall outside the 16 columns of kMap.
std::string vehicle(int n, const std::string& state) {
    return "UNIT " + std::to_string(n) + " VEHICLE DEFINITION POS " + std::to_string(2 + 4 * n) +
           " 6 0 SIDE 1 NATION 1 HP 1000 VEHICLE CHASSIS 1 COMBINATION 1 "
           "3 1 END_OF_DEFINITION GAME_STATE VEHICLE " +
           state + " END_OF_GAME_STATE\n";
}

TEST_F(UnitRecords, ValuesTheReaderMends) {
    const std::string text =
        kMap + "NEW_UNITS " + vehicle(1, "NEW_FUEL 999999 T IS_DRIVER 0 T CARGO 2 7 CARGO 3 4") +
        vehicle(2, "FUEL 7 F SMOKE_ELEMENTS 2 1 1 2 3 4 5 0") +
        "UNIT 3 BUILDING DEFINITION POS 10 4 0 SIDE 1 NATION 1 HP 1000 BUILDING TYPE 1 LEVEL 1 "
        "BASE 0 END_OF_DEFINITION GAME_STATE TRANSPORT 1 BUILDING CANS OIL END_OF_GAME_STATE\n"
        "UNIT 4 CRATE DEFINITION POS 12 8 0 SIDE 0 NATION 0 HP 200 CRATE SIZE 3 100 CRATE_TYPE "
        "1 END_OF_DEFINITION GAME_STATE END_OF_GAME_STATE\n"
        "UNIT 5 HUMAN DEFINITION POS 4 9 0 SIDE 1 NATION 1 HP 900 HUMAN NAME A SEX 1 CLASS 1 "
        "END_OF_DEFINITION GAME_STATE HUMAN OTHER 4 0 F 0 77 END_OF_GAME_STATE\n"
        "END_OF_NEW_UNITS";
    ASSERT_EQ(load_text(text), "");
    // The casts check nothing; they rely on the kind that the text above gives to each unit
    // number.
    auto* v1 = static_cast<TQVVehicle*>(jednotky[1]);
    auto* v2 = static_cast<TQVVehicle*>(jednotky[2]);
    ASSERT_TRUE(v1 && v2 && jednotky[3] && jednotky[4] && jednotky[5]);
    EXPECT_EQ(v1->fuel, v1->maxfuel) << "fuel above the maximum is the maximum";
    EXPECT_FALSE(v1->out_of_fuel);
    EXPECT_EQ(v1->nastup_vystup, 1000 + nvlimit) << "the boarding mark counts from the load";
    EXPECT_EQ(v1->Kolik_ceho_veze[2], 7);
    EXPECT_EQ(v1->Kolik_ceho_veze[3], 4);
    // Slot 0 is the total of the cargo and is not in the text: the two CARGO lines give 7 + 4 =
    // 11.
    EXPECT_EQ(v1->Kolik_ceho_veze[0], 11);
    ASSERT_GT(v2->maxfuel, 70) << "the vehicle must hold more than the old record gives";
    EXPECT_EQ(v2->fuel, 70) << "the old fuel is in tenths";
    // The material is a word in the text and a number in the unit: OIL becomes 5.
    EXPECT_EQ(static_cast<TQVBuilding*>(jednotky[3])->transport_mat, 5);
    // The record holds a unit number, which the reader turns into a pointer to that unit.
    EXPECT_EQ(jednotky[3]->transport, jednotky[1]);
    EXPECT_EQ(jednotky[4]->stav2, 1000 + 100) << "a crate's delay counts from the load";
    // The last field of the OTHER line.
    EXPECT_EQ(static_cast<TQVHuman*>(jednotky[5])->Slept, 77);
}

// Reads one human and one building and saves them in the text form, so that the lines can be
// searched for as written. The material and the carried unit, held as a number and a pointer after
// reading, have to come back as the word OIL and the unit number 1.
TEST_F(UnitRecords, TheWriterWritesWhatTheReaderKeeps) {
    const std::string text =
        kMap + "NEW_UNITS UNIT 1 HUMAN DEFINITION POS 4 9 0 SIDE 1 NATION 1 HP 900 HUMAN NAME A "
               "SEX 1 CLASS 1 END_OF_DEFINITION GAME_STATE HUMAN OTHER 4 0 F 0 77 "
               "END_OF_GAME_STATE\nUNIT 2 BUILDING DEFINITION POS 10 4 0 SIDE 1 NATION 1 HP 1000 "
               "BUILDING TYPE 1 LEVEL 1 BASE 0 END_OF_DEFINITION GAME_STATE TRANSPORT 1 BUILDING "
               "CANS OIL END_OF_GAME_STATE\nEND_OF_NEW_UNITS";
    ASSERT_EQ(load_text(text), "");
    save_map_as(folder(), "out.txt", false);
    const std::string out = read_file(folder() + "out.txt");
    EXPECT_NE(out.find("OTHER 4 0 F 0 77"), std::string::npos);
    EXPECT_NE(out.find("CANS OIL"), std::string::npos);
    EXPECT_NE(out.find("TRANSPORT 1"), std::string::npos);
}

// A damaged vehicle's smoke goes with it into the save: its rhythm, and its ring read back from
// the ring's start, oldest puff first, in either form of the stream.
TEST_F(UnitRecords, VehicleSmokeSurvivesTheSave) {
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Each pass starts from a new session, so the binary pass cannot see the unit left by the
        // text pass.
        prepare_session(1);
        ASSERT_EQ(load_text(kMap + "NEW_UNITS " + vehicle(1, "") + "END_OF_NEW_UNITS"), "");
        auto* v = static_cast<TQVVehicle*>(jednotky[1]);
        ASSERT_TRUE(v);
        // An undamaged vehicle may have no smoke yet, so the ring is made here when it is missing.
        if (!v->kour) v->kour = std::make_shared<tkour>();
        tkour& k = *v->kour;
        k.rand1 = 9;
        k.rand2 = 18;
        k.maxst = 12;
        // 14 elements from index 10 around the ring to index 9; every third one a waiting
        // emitter, which is written with its count alone.
        k.begi = 10;
        // The end index is the slot after the last element, so 10 to 9 holds (9 - 10 + 15) % 15 =
        // 14 elements. One of the 15 slots stays unused, because equal indexes mean an empty ring.
        k.endi = 9;
        for (int32_t j = 0; j < 14; ++j) {
            // Element 5 is the first to wrap, landing in slot 0.
            tkourprvek& p = k.prvky[static_cast<size_t>((10 + j) % 15)];
            p = tkourprvek{};
            // The sign tells the two sorts apart: j = 0 gives -1 and j = 3 gives -4, both waiting,
            // while j = 1 gives 2 and j = 2 gives 3.
            p.anim = static_cast<int8_t>(j % 3 == 0 ? -j - 1 : j + 1);
            // A waiting element keeps its other fields at their defaults. Values set here would
            // not be written and the comparison after loading would fail.
            if (p.anim <= 0) continue;
            p.typ = static_cast<uint8_t>(j % 3 + 1);
            // The positions go beyond 16 bits and below zero, and the speeds take both signs, so a
            // field stored too narrow or without its sign would show.
            p.xr = 100000 + j;
            p.yr = -200 * j;
            p.vxr = static_cast<int16_t>(j - 7);
            p.vyr = static_cast<int16_t>(3 * j);
        }
        // A copy by value, because k belongs to the vehicle of the session that is replaced before
        // the comparison.
        const std::array<tkourprvek, 15> saved = k.prvky;
        const std::string name = binary ? "smoke.bin2" : "smoke.txt";
        save_map_as(folder(), name, binary);
        prepare_session(1);
        load_map_as(folder(), name, binary);
        auto* back = static_cast<TQVVehicle*>(jednotky[1]);
        ASSERT_TRUE(back && back->kour);
        const tkour& b = *back->kour;
        EXPECT_EQ(b.rand1, 9);
        EXPECT_EQ(b.rand2, 18);
        EXPECT_EQ(b.maxst, 12);
        // The reader lays the elements out from slot 0, whatever slot they started from when
        // saved.
        EXPECT_EQ(b.begi, 0);
        EXPECT_EQ(b.endi, 14);
        for (size_t j = 0; j < 14; ++j) {
            // The two rings are compared by age and not by slot: for j = 5 the saved slot 0 is
            // matched with the loaded slot 5.
            const tkourprvek& want = saved[(10 + j) % 15];
            const tkourprvek& got = b.prvky[j];
            EXPECT_EQ(got.anim, want.anim) << j;
            EXPECT_EQ(got.typ, want.typ) << j;
            EXPECT_EQ(got.xr, want.xr) << j;
            EXPECT_EQ(got.yr, want.yr) << j;
            EXPECT_EQ(got.vxr, want.vxr) << j;
            EXPECT_EQ(got.vyr, want.vyr) << j;
        }
    }
}

// A stranger's smoke lines: values outside their fields are refused, and the old count 0 reads a
// whole ring of elements and leaves the ring empty.
TEST_F(UnitRecords, SmokeLinesFromStrangers) {
    struct Case {
        const char* name;
        std::string state;
        bool loads;
    };
    // Fifteen waiting elements, each a single 0 with no further fields.
    const std::string ring15 = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    // The refused values lie just past or well past a limit: 300 against 255, 128 against 127,
    // 40000 against 32767. A count of 15 is refused although the ring has 15 slots, since 14 is
    // the most it can hold. With the count 0 all fifteen zeros must be consumed, or the reader
    // would meet a number where it expects a keyword.
    const std::vector<Case> cases = {
        {"intensity above a byte", "SMOKE_INTENSITY 1 300 12", false},
        {"negative last picture", "SMOKE_INTENSITY 1 2 -1", false},
        {"count of a full ring", "SMOKE_ELEMENTS 15" + ring15, false},
        {"negative count", "SMOKE_ELEMENTS -1", false},
        {"picture beyond a signed byte", "SMOKE_ELEMENTS 1 128 1 0 0 0 0", false},
        {"speed beyond 16 bits", "SMOKE_ELEMENTS 1 1 1 0 0 40000 0", false},
        {"count 0 reads 15 elements", "SMOKE_ELEMENTS 0" + ring15, true},
    };
    for (const Case& c : cases) {
        prepare_session(1);
        const std::string error =
            load_text(kMap + "NEW_UNITS " + vehicle(1, c.state) + "END_OF_NEW_UNITS");
        EXPECT_EQ(error.empty(), c.loads) << c.name << ": " << error;
        // A refused stream leaves nothing to examine.
        if (!c.loads || !jednotky[1]) continue;
        const auto* v = static_cast<TQVVehicle*>(jednotky[1]);
        ASSERT_TRUE(v->kour) << c.name;
        EXPECT_EQ(v->kour->begi, v->kour->endi) << c.name;
    }
}

// The facings of the step's ends that are no byte leave the facing as it was and the line goes on;
// a hex beyond 16 bits is still an error.
TEST_F(UnitRecords, StepEndsWithAFacingThatIsNoByte) {
    // The first line sets the facings to 3 and 4, so that the second has earlier values to leave
    // in place. Its hexes 12 13 follow the bad 300 and must still be read from their proper
    // places.
    ASSERT_EQ(load_text(kMap + "NEW_UNITS " +
                        vehicle(1, "FROM_TO_POS 1 2 3 4 5 4 FROM_TO_POS 10 11 300 12 13 -5") +
                        "END_OF_NEW_UNITS"),
              "");
    const TQVUnit* u = jednotky[1];
    ASSERT_TRUE(u);
    EXPECT_EQ(u->b_hx, 10);
    EXPECT_EQ(u->b_hy, 11);
    EXPECT_EQ(u->b_s, 3) << "300 is no facing: the earlier one stays";
    EXPECT_EQ(u->e_hx, 12);
    EXPECT_EQ(u->e_hy, 13);
    EXPECT_EQ(u->e_s, 4) << "-5 is no facing: the earlier one stays";
    prepare_session(1);
    // 40000 is above 32767, the largest value of a signed 16-bit field. Any error text will do
    // here.
    EXPECT_NE(load_text(kMap + "NEW_UNITS " + vehicle(1, "FROM_TO_POS 40000 2 3 4 5 4") +
                        "END_OF_NEW_UNITS"),
              "");
}

TEST_F(UnitRecords, FogBuildingRoundTrip) {
    // The map alone is loaded, without units; the building below is held by the test through its
    // own pointer.
    ASSERT_EQ(load_text(kMap), "");
    tbuildingcreate r;
    r.unitcr.x = 5;
    r.unitcr.y = 5;
    r.unitcr.side = 2;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 700;
    r.ntyp = 1;
    r.nlevel = 1;
    std::unique_ptr<TQVBuilding> b = create_fogbuilding(r);
    // These two are set on the finished building, since the creation record above is filled
    // without them. They show that the saved record carries state as well as the definition.
    b->FActivity = 3;
    b->draw_x = 123;
    openwr(folder() + "fog.txt");
    // The marks around the record are the caller's work: the test writes both of them and reads
    // the opening one before it calls load_fogbuilding. The writer has to be closed before the
    // same file is opened for reading.
    wrcln(C_FOG_BUILDING);
    save_fogbuilding(*b);
    wrcln(C_END_OF_FOG_BUILDING);
    closewr();
    openrd(folder() + "fog.txt");
    ASSERT_EQ(rdc(), C_FOG_BUILDING);
    std::unique_ptr<TQVBuilding> back = load_fogbuilding();
    closerd();
    // The creation record and the building name the same values differently: ntyp is found again
    // in druh, side in strana and nhp in health.
    EXPECT_EQ(back->druh, 1);
    EXPECT_EQ(back->xs, 5);
    EXPECT_EQ(back->strana, 2);
    EXPECT_EQ(back->health, 700);
    EXPECT_EQ(back->FActivity, 3);
    EXPECT_EQ(back->draw_x, 123);
}

} // namespace
} // namespace kelm::test
