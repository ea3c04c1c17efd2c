// The order texts the order built-ins write, as a mission script gives them.
#include "core/startup/global_init.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "session/orders/order_format.h"
#include "world_fixture.h"

#include <algorithm>

namespace kelm::test {
namespace {

using Texts = std::vector<std::string>;

// Runs short mission scripts at a chosen tick and compares the order texts they write with the
// exact expected form. RunAt compiles and runs a whole script and returns its DebugLog lines,
// Orders() gives the texts written, and errors collects the run-time errors; Eval serves where the
// answers of the built-ins matter. Some tests pass the text on to DecodeOrder, so writer and
// reader are held to one format. A change to a letter, a field width or even a space in an order
// text shows up here.
class OrderBuiltinsTest : public WorldScriptTest {};

TEST_F(OrderBuiltinsTest, OrderTextsAsTheyLeaveTheScript) {
    struct Case {
        const char* call;
        int32_t tick;
        Texts texts;
    };
    // A text is the tick in six digits, > or, for an appended order, +, then a letter, the number
    // of units in four digits, a colon, the units and the parameters. ComMoveXY([5, 7], 10, 20) at
    // tick 1234 thus gives 001234, >, M, 0002, the units 0005,0007 and the target. Numbers are
    // padded to four digits but not cut, as 20000 shows, and -1 is written as 65535, its unsigned
    // 16-bit value.
    const Case cases[] = {
        {"ComMoveXY([5, 7], 10, 20)", 1234, {"001234>M0002:0005,0007 to:0010,0020 "}},
        {"AddComStop([3, 4])", 12, {"000012+S0002:0003,0004"}},
        {"ComStop([3, 4])", 12, {"000012>S0002:0003,0004"}},
        {"ComWait([1], -1)", 5, {"000005>s0001:0001 wait:65535 "}},
        {"ComUpgrade([2])", 5, {"000005>b0001:0002 unitcr:0000 "}},
        {"ComPlaceRemoteCharge([2], 10, 20, 7)",
         5,
         {"000005>p0001:0002 unit:0007  x:0010  y:0020 1 "}},
        {"ComPlaceDelayedCharge([2], 10, 20, 7)",
         5,
         {"000005>p0001:0002 unit:0007  x:0010  y:0020 0 "}},
        {"ComTameXY([2], 10, 20)", 5, {"000005>T0001:0002 unit:0000  to:0010,0020 "}},
        {"ComTransport([2], 9, 3)", 5, {"000005><0001:0002 unit:0009  par:0003 "}},
        {"ComTeleportExit([2], 10, 20, 8)", 5, {"000005>e0001:0002 to:0010,0020  par:0008 "}},
        {"ComConstruct([2], 1, 2, 3, 4)", 5, {"000005>j0001:0002 comb:0001 0002 0003 0004 "}},
        {"AddComAttackPlace([2], 10, 20)", 5, {"000005+|0001:0002 to:0010,0020 "}},
        {"ComTurnUnit([2], 3)", 5, {"000005>\\0001:0002 unit:0003 "}},
        {"ComAnimCustom([2], 3)",
         5,
         {std::string("000005>") + char(164) + "0001:0002 a_type:0003 "}},
        {"AddComSelfDestruction([2])", 5, {"000005+K0001:0002"}},
        // Numbers outside 0..20000 are left out; a list without one writes nothing.
        {"ComHold([-1, 0, 20001, 20000])", 5, {"000005>H0002:0000,20000"}},
        {"ComHold([-1])", 5, {}},
        {"ComHold([])", 5, {}},
    };
    for (const Case& c : cases) {
        RunAt(std::string("starting\nbegin\n  ") + c.call + ";\nend;\n", c.tick);
        // An empty Texts means that no order was written at all, not one with an empty unit list.
        EXPECT_EQ(Orders(), c.texts) << c.call;
    }
    // Lists without a usable unit are passed over in silence; they are not run-time errors.
    EXPECT_TRUE(errors.empty());
}

TEST_F(OrderBuiltinsTest, ListsGoInMessagesOfThirtyOneUnits) {
    struct Case {
        int32_t units;
        // The number of units expected in each message. A list of 62 fills two messages exactly
        // and must not leave an empty third.
        std::vector<size_t> counts;
    } cases[] = {{31, {31}}, {32, {31, 1}}, {62, {31, 31}}, {1, {1}}};
    for (const Case& c : cases) {
        std::vector<int32_t> list;
        for (int32_t i = 1; i <= c.units; ++i)
            list.push_back(i);
        const Texts out = withlist_texts(list, "000007>S", " tail");
        ASSERT_EQ(out.size(), c.counts.size()) << c.units;
        for (size_t m = 0; m < out.size(); ++m) {
            // The head takes 8 characters, the count 4 and the colon 1, which makes 13. Each
            // message carries its own count, not that of the whole list.
            EXPECT_EQ(out[m].substr(0, 13), "000007>S" + w2s(uint16_t(c.counts[m])) + ":");
            // n units have n - 1 commas between them, so this holds the units really written
            // against the count in the head.
            EXPECT_EQ(std::count(out[m].begin(), out[m].end(), ','), int(c.counts[m]) - 1);
            // The parameters are repeated in each message, so each one is a complete order.
            EXPECT_EQ(out[m].substr(out[m].size() - 5), " tail");
        }
    }
}

TEST_F(OrderBuiltinsTest, CustomCommandGoesForTheLocalSideMarkedAsFromAScript) {
    const int32_t kept = ktery_hrac;
    ktery_hrac = 3;
    RunAt("starting\nbegin\n  SendCustomCommand(1, 2, 3, 4, -5);\nend;\n", 7);
    // The global is put back before the checks, so a failed ASSERT cannot leave side 3 to later
    // tests.
    ktery_hrac = kept;
    const Texts out = Orders();
    // The order has no units, hence 0000. After s: comes the local side, and after c: the five
    // parameters, where -5 keeps its sign, followed by a 1 that the script did not pass.
    EXPECT_EQ(out, (Texts{std::string("000007>") + char(155) + "0000 s:0003 c:1;2;3;4;-5;1; "}));
    ASSERT_EQ(out.size(), 1u);
    const TOrderDecode read = DecodeOrder(out[0]);
    ASSERT_TRUE(read.order) << read.error;
    // The reader returns the side in script and the parameters in body as one unsplit text, the
    // added 1 included.
    EXPECT_EQ(read.order->script, 3);
    EXPECT_EQ(read.order->body, "1;2;3;4;-5;1; ");
    EXPECT_TRUE(errors.empty());
}

TEST_F(OrderBuiltinsTest, FortyUnitsGoInTwoMessagesOfThirtyOneAndNine) {
    std::string list = "[1";
    for (int i = 2; i <= 40; ++i)
        list += ", " + std::to_string(i);
    list += "]";
    RunAt("starting\nbegin\n  ComMoveXY(" + list + ", 10, 20);\nend;\n", 3);
    const Texts out = Orders();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].substr(0, 12), "000003>M0031");
    EXPECT_EQ(out[1].substr(0, 12), "000003>M0009");
    // Splitting keeps the order of the list: the second message goes on with unit 32 and has the
    // same target.
    EXPECT_EQ(out[1], "000003>M0009:0032,0033,0034,0035,0036,0037,0038,0039,0040 to:0010,0020 ");
    // Eighteen characters cover the last unit's four digits and the target, so the first message
    // ends with unit 31.
    EXPECT_EQ(out[0].substr(out[0].size() - 18), "0031 to:0010,0020 ");
}

TEST_F(OrderBuiltinsTest, AppendModeIsRestoredAndFollowsComQueue) {
    RunAt("starting\nbegin\n  com_queue := true;\n  AddComStop([1]);\n  ComStop([1]);\n"
          "  com_queue := false;\n  AddComStop([1]);\n  ComStop([1]);\nend;\n",
          1);
    // With com_queue on, both calls append. Once it is off, AddComStop appends for itself alone
    // and ComStop after it writes > again; if the mode were not put back, the last text would have
    // a + too.
    EXPECT_EQ(Orders(), (Texts{"000001+S0001:0001", "000001+S0001:0001", "000001+S0001:0001",
                               "000001>S0001:0001"}));
}

TEST_F(OrderBuiltinsTest, ErrorsAreReportedAndTheScriptGoesOn) {
    const Log out = RunAt("starting\nbegin\n  ComMoveXY([1], -5, -5);\n"
                          "  DebugLog(ComBuild([], 0, 10, 20, 0));\n  DebugLog(1);\nend;\n",
                          1);
    // The 0 is the answer of ComBuild for an empty list; the 1 comes from the last statement and
    // shows that the thread outlived both errors.
    EXPECT_EQ(out, (Log{"0", "1"}));
    EXPECT_TRUE(Orders().empty());
    ASSERT_EQ(errors.size(), 2u);
    // The whole text reads as the message is quoted: one "!" after ": text", added by the report.
    const auto ends_with = [](const std::string& s, const std::string& tail) {
        // The size is compared first because the unsigned subtraction would wrap round for a text
        // shorter than the tail.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(ends_with(errors[0], ": Command to invalid hex!")) << errors[0];
    EXPECT_TRUE(ends_with(errors[1], ": Units is nil!")) << errors[1];
}

TEST_F(OrderBuiltinsTest, EnterAttackAndBuildLookAtTheUnits) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(h, nullptr);
    const std::string n = std::to_string(h->cislo);
    // A human as target is entered by walking to it; a unit that is not there writes nothing.
    RunAt("starting\nbegin\n  ComEnterUnit([2], " + n + ");\n  ComEnterUnit([2], 9999);\nend;\n",
          4);
    EXPECT_EQ(Orders(), (Texts{"000004>m0001:0002 unit:" + w2s(h->cislo) + " "}));
    // A vehicle as first unit builds nothing.
    const Log out =
        RunAt("starting\nbegin\n  DebugLog(ComBuild([9999], 0, 10, 20, 0));\nend;\n", 4);
    EXPECT_EQ(out, (Log{"0"}));
    EXPECT_TRUE(Orders().empty());
}

TEST_F(OrderBuiltinsTest, AGarrisonIsAttackedThroughItsOccupants) {
    // A factory made by the script stands in for a barracks: its type's kind is made 5 while
    // the order is written.
    const std::string x = std::to_string(world->cx()), y = std::to_string(world->cy());
    const Log made = RunAt("var b, h1, h2, h3;\nstarting\nbegin\n  InitUc;\n  InitBc;\n"
                           "  bc_type := b_factory;\n  b := CreateAndPlaceBuildingXYD(" +
                               x + ", " + y +
                               ", 0);\n  InitHc;\n  h1 := CreateHuman;\n  h2 := CreateHuman;\n"
                               "  h3 := CreateHuman;\n  DebugLog([b, PlaceHumanInUnit(h1, b), "
                               "PlaceHumanInUnit(h2, b), PlaceHumanInUnit(h3, b)]);\n"
                               "  DebugLog([h1, h2, h3]);\nend;\n",
                           2);
    ASSERT_EQ(made.size(), 2u);
    // From the first comma on, the log holds the three answers of PlaceHumanInUnit; all must be 1,
    // or the places read below would not be filled.
    ASSERT_EQ(made[0].substr(made[0].find(',')), ",1,1,1]") << made[0];
    // For a log of "[4,1,1,1]" the first comma is at index 2, so substr(1, 1) takes "4", the
    // building's number.
    const std::string b = made[0].substr(1, made[0].find(',') - 1);
    TQVBuilding* building = as_building(unit_by_number(std::stoi(b)));
    ASSERT_NE(building, nullptr);
    // A reference into the shared rules table: the change holds for all buildings of this type
    // until kept is written back, which happens before the comparison.
    auto& kind = defbuildings.buildings[building->druh].kind;
    const auto kept = kind;
    kind = 5;
    const std::vector<int32_t> h = {building->uvnitr[1]->cislo, building->uvnitr[2]->cislo,
                                    building->uvnitr[3]->cislo};
    RunAt("starting\nbegin\n  ComAttackUnit([" + b + ", " + std::to_string(h[0]) + "], 9);\nend;\n",
          7);
    const Texts texts = Orders();
    kind = kept;
    // The building's number is replaced by its occupants. The first occupant is also named in the
    // script's list and appears once, at the end where the list names it, so the count is 3 and
    // not 4.
    EXPECT_EQ(texts, (Texts{"000007>A0003:" + w2s(h[1]) + "," + w2s(h[2]) + "," + w2s(h[0]) +
                            " unit:0009 "}));
}

TEST_F(OrderBuiltinsTest, EveryHexOrderRefusesAHexOffTheMap) {
    // Each built-in that takes a hex, and a twin, writes its order for a hex on the map and
    // nothing but the run-time error for one off it; the build orders answer 0 then.
    const std::string x = std::to_string(world->cx()), y = std::to_string(world->cy());
    // This text begins with a space. Orders that put a space of their own before the target, such
    // as ComTameXY, therefore show two.
    const std::string to = " to:" + w2s(uint16_t(world->cx())) + "," + w2s(uint16_t(world->cy()));
    struct Case {
        std::string call; // "@" stands for the hex
        std::string text; // the order at a hex on the map ("" when none is written there)
    };
    const Case cases[] = {
        {"ComMoveXY([2], @)", "000005>M0001:0002" + to + " "},
        {"AddComMoveXY([2], @)", "000005+M0001:0002" + to + " "},
        {"ComAgressiveMove([2], @)", "000005>a0001:0002" + to + " "},
        {"ComAttackPlace([2], @)", "000005>|0001:0002" + to + " "},
        {"ComCollect([2], @)", "000005>c0001:0002" + to + " "},
        {"ComTurnXY([2], @)", "000005>/0001:0002" + to + " "},
        {"ComTameXY([2], @)", "000005>T0001:0002 unit:0000 " + to + " "},
        {"ComPlaceDelayedCharge([2], @, 7)",
         "000005>p0001:0002 unit:0007  x:" + w2s(uint16_t(world->cx())) +
             "  y:" + w2s(uint16_t(world->cy())) + " 0 "},
        {"ComPlaceRemoteCharge([2], @, 7)",
         "000005>p0001:0002 unit:0007  x:" + w2s(uint16_t(world->cx())) +
             "  y:" + w2s(uint16_t(world->cy())) + " 1 "},
        {"ComSpaceShift([2], @)", "000005>%0001:0002" + to + " "},
        {"ComTimeShift([2], @)", "000005>&0001:0002" + to + " "},
        {"AddComTimeShift([2], @)", "000005+&0001:0002" + to + " "},
        {"ComTeleportExit([2], @, 8)", "000005>e0001:0002" + to + "  par:0008 "},
        {"ComHiddenCamera([2], @)", "000005>g0001:0002" + to + " "},
        {"ComContaminate([2], @)", "000005>G0001:0002" + to + " "},
        {"ComGet([2], @)", "000005>N0001:0002" + to + " "},
        {"AddComGet([2], @)", "000005+N0001:0002" + to + " "},
        // No unit 2 stands in this world: a build order writes nothing even on the map.
        {"DebugLog(ComBuild([2], b_depot, @, 0))", ""},
        {"DebugLog(ComBuildBehemoth([2], b_depot, @, 0))", ""},
        {"DebugLog(ComCraneBuild([2], b_depot, @, 0))", ""},
        {"DebugLog(AddComCraneBuild([2], b_depot, @, 0))", ""},
    };
    // The call is taken by value, so the case keeps its "@" for the next hex; one "@" is replaced,
    // and each call has exactly one.
    const auto with_hex = [](std::string call, const std::string& hex) {
        return call.replace(call.find('@'), 1, hex);
    };
    // One coordinate at a time is wrong, below 0 or far beyond the map, so x and y are each tested
    // at both ends.
    const std::string off_map[] = {"-1, " + y, x + ", -1", "1000, " + y, x + ", 1000"};
    for (const Case& c : cases) {
        // Errors pile up over runs; without clearing them, the counts below would include those of
        // earlier hexes.
        errors.clear();
        const Log on =
            RunAt("starting\nbegin\n  " + with_hex(c.call, x + ", " + y) + ";\nend;\n", 5);
        EXPECT_EQ(Orders(), c.text.empty() ? Texts{} : Texts{c.text}) << c.call;
        EXPECT_TRUE(errors.empty()) << c.call;
        for (const std::string& hex : off_map) {
            errors.clear();
            const Log off = RunAt("starting\nbegin\n  " + with_hex(c.call, hex) + ";\nend;\n", 5);
            EXPECT_TRUE(Orders().empty()) << c.call << " at " << hex;
            ASSERT_EQ(errors.size(), 1u) << c.call << " at " << hex;
            EXPECT_NE(errors[0].find(": Command to invalid hex!"), std::string::npos) << errors[0];
            // The log must not depend on the hex: the build orders log 0 in both runs, and the
            // other calls log nothing.
            EXPECT_EQ(off, on) << c.call << " at " << hex;
        }
    }
}

TEST_F(OrderBuiltinsTest, TheBuildOrdersReserveTheFutureBuildingsNumber) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(h, nullptr);
    const std::string n = std::to_string(h->cislo), x = std::to_string(world->cx()),
                      y = std::to_string(world->cy());
    const std::string hex = w2s(uint16_t(world->cx())) + "," + w2s(uint16_t(world->cy()));
    // The end of the unit table before any order; the number reserved below is the one after it.
    const int32_t before = njednotek;
    // The first order takes a new number at the end of the table and leaves its slot empty; the
    // second keeps it, so both answer the same.
    const Log built = Eval({"ComBuild([" + n + "], b_depot, " + x + ", " + y + ", 2)",
                            "AddComBuild([" + n + "], b_depot, " + x + ", " + y + ", 2)",
                            "ComBuildBehemoth([" + n + "], b_depot, " + x + ", " + y + ", -1)"});
    const std::string reserved = std::to_string(before + 1);
    EXPECT_EQ(built, (Log{reserved, reserved, reserved}));
    // The builder keeps the reserved number in cislo_stavby, which is how the later orders come to
    // the same one. The table grows by one in all, not by one for each order.
    EXPECT_EQ(h->cislo_stavby, before + 1);
    EXPECT_EQ(njednotek, before + 1);
    // The reserved slot is empty although it lies within njednotek, so code that walks the table
    // must expect a null entry.
    EXPECT_EQ(jednotky[before + 1], nullptr);
    const Texts texts = Orders();
    ASSERT_EQ(texts.size(), 3u);
    const std::string head = "0001:" + w2s(uint16_t(h->cislo)) + " to:" + hex + " unitcr:";
    // The 8 characters before the shared head are the tick, the > or + and the letter.
    EXPECT_EQ(texts[0].substr(0, 8 + head.size()), "000000>B" + head) << texts[0];
    // The last six characters are the final parameter of the call, 2, with its comma and closing
    // space.
    EXPECT_EQ(texts[0].substr(texts[0].size() - 6), ",0002 ") << texts[0];
    EXPECT_EQ(texts[1].substr(0, 8 + head.size()), "000000+B" + head) << texts[1];
    // A Behemoth order has its own letter and a par: field in place of unitcr:, and a last
    // argument of -1 is written there as 65535.
    EXPECT_EQ(texts[2], "000000>X0001:" + w2s(uint16_t(h->cislo)) + " to:" + hex + "  par:65535 ");

    // A kind the nation has no building for, or a human where a crane is wanted: 0, no order.
    const Log refused = Eval({"ComBuild([" + n + "], 99, " + x + ", " + y + ", 0)",
                              "ComBuildBehemoth([" + n + "], 99, " + x + ", " + y + ", 0)",
                              "ComCraneBuild([" + n + "], b_depot, " + x + ", " + y + ", 0)",
                              "ComBuild([0, " + n + "], b_depot, " + x + ", " + y + ", 0)"});
    // The fourth call shows that the first unit of the list decides: it is 0, so the human after
    // it is not used as the builder. All four refusals are silent, as the empty errors list shows.
    EXPECT_EQ(refused, (Log{"0", "0", "0", "0"}));
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(errors.empty());

    // In multiplayer nothing is reserved: the answer is the table's end as it stands.
    h->cislo_stavby = 0;
    Texts sent;
    // The hook captures the local sent by reference, so it has to be taken out again before the
    // test returns.
    OrderQueueHooks.MultiMsgAdd = [&sent](const std::string& m) { sent.push_back(m); };
    Multiplayer = true;
    const Log multi = Eval({"ComBuild([" + n + "], b_depot, " + x + ", " + y + ", 0)"});
    Multiplayer = false;
    OrderQueueHooks.MultiMsgAdd = nullptr;
    // The answer is njednotek itself, not the number after it; the table does not grow and the
    // builder's cislo_stavby stays 0. The order still goes out, through the hook.
    EXPECT_EQ(multi, (Log{std::to_string(njednotek)}));
    EXPECT_EQ(njednotek, before + 1);
    EXPECT_EQ(h->cislo_stavby, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 8 + head.size()), "000000>B" + head) << sent[0];
}

TEST_F(OrderBuiltinsTest, LinkAndEnterWriteNothingWithoutTheirTarget) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(h, nullptr);
    const Log out =
        Eval({"0"}, "  ComLinkTo([2], 0);\n  ComLinkTo([2], -1);\n  ComLinkTo([2], 20001);\n"
                    "  ComLinkTo([2], 19999);\n  ComEnterUnit([2], 0);\n"
                    "  ComEnterUnit([2], -3);\n  ComEnterUnit([2], 20001);\n"
                    "  ComAttackUnit([], 5);\n  ComAttackUnit([0, -1, 20001, 19999], 5);\n");
    // The targets are 0, a negative number, one above 20000 and, with 19999, a number in range
    // that no unit has. The logged 0 shows that the script ran through all of these calls.
    EXPECT_EQ(out, (Log{"0"}));
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(OrderBuiltinsTest, EveryOrderTextReadsBackAsTheOrderGiven) {
    // What the order built-ins write, the order reader takes back with the same units and
    // parameters, so no script order is lost on its way to the executor.
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(h, nullptr);
    const std::string hx = std::to_string(world->cx()), hy = std::to_string(world->cy());
    const std::string n = std::to_string(h->cislo);
    // The "@" is replaced by a hex on the map. Calls that look at the unit itself, such as
    // ComBuild and ComAttackUnit, get the number of the human made above; the others take a number
    // with no unit behind it, which is enough for a text to be written.
    const std::string calls[] = {
        "ComMoveXY([2, 3], @)",
        "ComMoveUnit([2], 9)",
        "ComMoveToArea([2], 4)",
        "ComAgressiveMove([2], @)",
        "ComAttackUnit([" + n + "], 9)",
        "ComAttackPlace([2], @)",
        "ComCollect([2], @)",
        "ComTurnXY([2], @)",
        "ComTurnUnit([2], 9)",
        "ComEnterUnit([2], " + n + ")",
        "ComExitVehicle([2])",
        "ComExitBuilding([2])",
        "ComChangeProfession([2], 3)",
        "ComResearch([2], 17)",
        "ComConstruct([2], 1, 2, 3, 4)",
        "ComPause([2])",
        "ComCancel([2])",
        "ComHeal([2], 9)",
        "ComRepairVehicle([2], 9)",
        "ComRepairBuilding([2], 9)",
        "ComTameXY([2], @)",
        "ComPlaceDelayedCharge([2], @, 9)",
        "ComPlaceRemoteCharge([2], @, 9)",
        "ComFireExplosives([2])",
        "ComUnlink([2])",
        "ComCrawl([2])",
        "ComWalk([2])",
        "ComFree([2])",
        "ComHold([2])",
        "ComStop([2])",
        "ComWait([2], 30)",
        "ComRemember([2])",
        "ComReturn([2])",
        "ComBuild([" + n + "], b_depot, @, 2)",
        "ComUpgrade([2])",
        "ComUpgradeLab([2], 3)",
        "ComPlaceWeapon([2], 5)",
        "ComAnim([2], 6)",
        "ComRefuel([2], 9)",
        "ComTransport([2], 9, 2)",
        "ComInvisible([2])",
        "ComSpaceShift([2], @)",
        "ComTimeShift([2], @)",
        "ComHack([2], 9)",
        "ComTeleportExit([2], @, 9)",
        "ComHiddenCamera([2], @)",
        "ComContaminate([2], @)",
        "ComUnload([2])",
        "ComGet([2], @)",
        "ComGive([2], 9)",
        "ComCarabine([2])",
        "ComSabre([2])",
        "ComSailEvent([2], 12)",
        "ComStand([2])",
        "ComAttackSoporific([2], 9)",
        "ComDismantle([2], 9)",
        "ComRecycle([2], 9)",
        "ComLinkToBase([2], 9)",
        "ComBuildBehemoth([" + n + "], b_depot, @, 2)",
        "ComSelfDestruction([2])",
        "ComAnimCustom([2], 6)",
        "AddComMoveXY([2], @)",
    };
    for (std::string call : calls) {
        // Noted before the replacement, since the "@" is gone afterwards and the coordinates are
        // to be checked just for these calls.
        const bool at_hex = call.find('@') != std::string::npos;
        if (const size_t at = call.find('@'); at != std::string::npos)
            call.replace(at, 1, hx + ", " + hy);
        RunAt("starting\nbegin\n  " + call + ";\nend;\n", 9);
        const Texts texts = Orders();
        ASSERT_EQ(texts.size(), 1u) << call;
        const TOrderDecode read = DecodeOrder(texts[0]);
        // An ASSERT, because the lines below reach through read.order; on failure it prints the
        // call, the text and the reader's reason.
        ASSERT_TRUE(read.order) << call << ": " << texts[0] << ": " << read.error;
        EXPECT_EQ(read.order->tick, 9) << call;
        EXPECT_FALSE(read.order->units.empty()) << call;
        if (at_hex) {
            EXPECT_EQ(read.order->x, world->cx()) << call;
            EXPECT_EQ(read.order->y, world->cy()) << call;
        }
    }
    // Checked once for the whole list: none of the calls may raise a run-time error.
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace kelm::test
