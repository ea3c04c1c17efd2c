// The info panel's unit tables over the demo rules, read back by a Lua state: the unit chosen,
// the send only on a change, a human inside a vehicle, the factory and lab queues, and names that
// cannot break out of their literals.
#include "front/info_panel.h"
#include "front/info_panel_lua.h"
#include "front/interface_data.h"
#include "map/tests/creation_fixture.h"
#include "map/unit_info.h"
#include "rules/task_lists.h"
#include "session/command/selection.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::CreationTest;

// Evaluates a table text in Lua and reads fields of it by Lua expressions.
class LuaTable {
public:
    // Runs "T = <table>" in a Lua state of its own. A text that doesn't parse or run leaves ok()
    // false with Lua's message in error(), so tests assert ok() before reading fields.
    explicit LuaTable(const std::string& table) : L_(luaL_newstate()) {
        luaL_openlibs(L_);
        const std::string chunk = "T = " + table;
        ok_ = luaL_dostring(L_, chunk.c_str()) == LUA_OK;
        if (!ok_) error_ = lua_tostring(L_, -1);
    }
    ~LuaTable() { lua_close(L_); }
    // The destructor closes the state, so a copy would close it a second time.
    LuaTable(const LuaTable&) = delete;
    LuaTable& operator=(const LuaTable&) = delete;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // The expression's value as text ("nil" for none).
    std::string operator()(const std::string& expression) {
        const std::string chunk = "return tostring(" + expression + ")";
        // An expression that fails, such as one indexing a nil field, yields "error", so the
        // comparison fails and the test run goes on.
        if (luaL_dostring(L_, chunk.c_str()) != LUA_OK) return "error";
        // Copied before the pop, since Lua may free the string once it has left the stack.
        std::string value = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return value;
    }

private:
    lua_State* L_;
    bool ok_ = false;
    std::string error_;
};

struct InfoPanelTest : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        // Forgets what was last sent; otherwise the first refresh of a test could match the text
        // of the previous one and send nothing.
        reset_info_panel();
        ActiveUnit = nullptr;
        ktery_hrac = 1;
        sent.clear();
        InfoPanelHooks.Clock = [this] { return now; };
        InfoPanelHooks.RunLua = [this](const std::string& s) { sent.push_back(s); };
    }
    void TearDown() override {
        // The hooks capture this fixture, so they go before anything else is taken down.
        InfoPanelHooks = {};
        ActiveUnit = nullptr;
        reset_info_panel();
        CreationTest::TearDown();
    }
    // A column ten hexes right of the first one in row 15, the row where these tests place their
    // units; offsets from it keep units apart.
    int cx() const { return map->hminx[15] + 10; }
    TQVHuman* human(int x, const std::string& name = "Test") {
        thumancreate r = human_at(x, 15);
        r.njmeno = name;
        return create_human(r, false);
    }
    // Builds the table text of one unit directly, past the selection and the 50 ms wait of
    // RefreshInfoPanel. The call also sets KGUISwapID, which two tests rely on.
    static std::string Table(int32_t id) {
        std::string text;
        MakeInfoPanelData(id, true, -1, text, false);
        return text;
    }
    static void Task(TQVBuilding& b, ttaskkind kind, int32_t p1, int32_t p2 = 0) {
        auto task = std::make_shared<tukol>();
        task->druh = kind;
        task->param1 = p1;
        task->param2 = p2;
        // Appended, so the queue keeps the order given.
        if (!b.ukol) {
            b.ukol = task;
            return;
        }
        // A plain pointer is enough to walk the list: each task is owned by the dalsi before it,
        // and the first by the building.
        tukol* last = b.ukol.get();
        while (last->dalsi)
            last = last->dalsi.get();
        last->dalsi = task;
    }

    uint32_t now = 1000;
    std::vector<std::string> sent;
};

TEST_F(InfoPanelTest, NothingShownIsSentOnceAndAnUnchangedUnitOnlyWhenItChanges) {
    RefreshInfoPanel();
    ASSERT_EQ(sent, (std::vector<std::string>{"FROMQV_INFOPANEL_UPDATE({ID=0,SORTINDEX=-1})"}));
    now += 200;
    RefreshInfoPanel();
    EXPECT_EQ(sent.size(), 1u) << "rebuilt after 50 ms, but the same text is not sent again";

    TQVHuman* h = human(cx());
    h->selected = 1;
    // The clock has not moved since the last build, yet the new unit is sent: a change of the unit
    // shown does not wait for the 50 ms.
    RefreshInfoPanel();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("ID=" + std::to_string(h->cislo) + ","), std::string::npos);
    now += 10;
    h->health = 500;
    RefreshInfoPanel();
    EXPECT_EQ(sent.size(), 2u) << "within 50 ms of the last build nothing changed is noticed";
    // Now 70 ms after the last build, so the health set earlier is picked up.
    now += 60;
    RefreshInfoPanel();
    ASSERT_EQ(sent.size(), 3u) << "the health change reaches the panel at the next build";
    EXPECT_NE(sent[2].find("HEALTH=500,"), std::string::npos);
    now += 60;
    RefreshInfoPanel();
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(InfoPanelTest, TheActiveUnitElseTheFirstVehicleOrBuildingElseTheLastHuman) {
    TQVHuman* a = human(cx());
    TQVHuman* b = human(cx() + 2);
    a->selected = b->selected = 1;
    // With only humans selected the last one wins, here b.
    zjisti_info();
    EXPECT_EQ(ipdata.number, b->cislo);
    tvehiclecreate vr = vehicle_at(cx() + 4, 15);
    TQVVehicle* v = create_vehicle(vr);
    ASSERT_NE(v, nullptr);
    v->selected = 1;
    // The vehicle wins although two humans with lower numbers are selected too.
    zjisti_info();
    EXPECT_EQ(ipdata.number, v->cislo);
    // The active unit goes before all of these, even a human before a selected vehicle.
    ActiveUnit = a;
    zjisti_info();
    EXPECT_EQ(ipdata.number, a->cislo);
}

TEST_F(InfoPanelTest, AHumanInAVehicleCarriesTheVehiclesTableAndSwapsToIt) {
    tvehiclecreate vr = vehicle_at(cx() + 4, 15);
    TQVVehicle* v = create_vehicle(vr);
    ASSERT_NE(v, nullptr);
    {
        LuaTable t(Table(v->cislo));
        ASSERT_TRUE(t.ok()) << t.error();
        EXPECT_EQ(t("T.TYP"), "2");
        // No driver yet, so the second number is 0; further down, with a driver, it is the human's
        // number.
        EXPECT_EQ(t("T.ID2"), "0");
        EXPECT_EQ(t("T.HEALTH2"), "1000");
        EXPECT_EQ(t("T.MAXHEALTH2"), "1000");
        EXPECT_EQ(t("T.TEXTURE2"), "0");
        EXPECT_EQ(t("#T.VALUES"), "5");
        EXPECT_EQ(t("T.VALUESTEXT[5][4].TEXT ~= nil"), "true");
    }
    TQVHuman* h = human(cx());
    // The link is made by hand in both directions: the human knows its vehicle and the vehicle its
    // driver.
    h->jeuvnitr = v;
    v->driver = h;
    LuaTable t(Table(h->cislo));
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t("T.TYP"), "1");
    EXPECT_EQ(t("T.INSIDEUNIT.ID"), std::to_string(v->cislo));
    EXPECT_EQ(t("T.INSIDEUNIT.ID2"), std::to_string(h->cislo));
    EXPECT_EQ(t("T.INSIDEUNIT.INSIDEUNIT"), "nil") << "a vehicle's table has no inside unit";
    EXPECT_EQ(t("T.CANATTACK"), "true");
    EXPECT_EQ(t("T.SKILLSTEXT[4][4].VALUE ~= nil"), "true");
    // Building the human's table also records the vehicle as the target of the swap button.
    EXPECT_EQ(KGUISwapID, v->cislo);
    EXPECT_EQ(t("T.SORTINDEX"), "-1");
}

// The swap button selects the vehicle a shown human sits in; a click on a building's occupant
// slot selects that occupant, and slots outside the occupants do nothing.
TEST_F(InfoPanelTest, SwapAndOccupantClicksSelect) {
    lua_State* L = luaL_newstate();
    lua_register(L, "QV_INFO_SWAPUNIT", QV_INFO_SWAPUNIT);
    lua_register(L, "QV_INFO_SELUNITINSIDE", QV_INFO_SELUNITINSIDE);
    tvehiclecreate vr = vehicle_at(cx() + 4, 15);
    TQVVehicle* v = create_vehicle(vr);
    TQVHuman* h = human(cx());
    ASSERT_TRUE(v && h);
    h->jeuvnitr = v;
    v->driver = h;
    // Called for its side effect only: it sets KGUISwapID, which QV_INFO_SWAPUNIT then selects.
    Table(h->cislo);
    ASSERT_EQ(KGUISwapID, v->cislo);
    ShiftState = 0;
    ASSERT_EQ(luaL_dostring(L, "QV_INFO_SWAPUNIT()"), LUA_OK);
    EXPECT_EQ(v->selected, 1);

    tbuildingcreate br = building_at(cx() + 8, 15, 1);
    TQVBuilding* b = create_building(br);
    TQVHuman* inside = human(cx() + 2);
    ASSERT_TRUE(b && inside);
    b->nuvnitr = 1;
    // Occupants count from 1, so slot 1 is the first and nuvnitr the last valid one.
    b->uvnitr[1] = inside;
    const std::string n = std::to_string(b->cislo);
    // A slot past the count, slot 0, and a number that belongs to a human instead of a building:
    // each must return without a Lua error and select nothing.
    for (const std::string& call :
         {"QV_INFO_SELUNITINSIDE(" + n + ", 2)", "QV_INFO_SELUNITINSIDE(" + n + ", 0)",
          "QV_INFO_SELUNITINSIDE(" + std::to_string(h->cislo) + ", 1)"})
        ASSERT_EQ(luaL_dostring(L, call.c_str()), LUA_OK);
    EXPECT_EQ(inside->selected, 0);
    ASSERT_EQ(luaL_dostring(L, ("QV_INFO_SELUNITINSIDE(" + n + ", 1)").c_str()), LUA_OK);
    EXPECT_EQ(inside->selected, 1);
    // Only the building's side of this link was set, so it is undone here by hand.
    b->uvnitr[1] = nullptr;
    b->nuvnitr = 0;
    lua_close(L);
    reset_selection();
}

TEST_F(InfoPanelTest, NamesReachLuaExactlyWhateverTheyHold) {
    // Holds the end of a long bracket with five equals signs, a call, a comment start and both
    // kinds of quote. LuaTable opens the standard libraries, so a name that broke out of its
    // literal would really run os.exit and end the test process.
    const std::string name = "a]=====]..os.exit()--[[\"'";
    TQVHuman* h = human(cx(), name);
    LuaTable t(Table(h->cislo));
    ASSERT_TRUE(t.ok()) << t.error();
    // The true asks for a plain search, so the dot is not taken as a pattern.
    EXPECT_EQ(t("T.INFO[1]:find('os.exit', 1, true) ~= nil"), "true");
    EXPECT_EQ(t("T.INFO[3]"), "");
    EXPECT_EQ(t("type(T.INFO[5])"), "string");
}

TEST_F(InfoPanelTest, FactoryAndLabQueues) {
    tbuildingcreate fr = building_at(cx(), 15, 4); // the demo's factory
    TQVBuilding* f = create_building(fr);
    ASSERT_NE(f, nullptr);
    {
        LuaTable t(Table(f->cislo));
        ASSERT_TRUE(t.ok()) << t.error();
        // An empty queue still lists five slots with blank pictures; there is no sixth.
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(t("T.QUEUE[" + std::to_string(i) + "].IMG"), "");
            EXPECT_EQ(t("T.QUEUE[" + std::to_string(i) + "].IMG2"), "");
        }
        EXPECT_EQ(t("T.QUEUE[6]"), "nil");
        // Joined, the two entries are empty only if both are.
        EXPECT_EQ(t("T.FACTORYCURRENTBUILD[1]") + t("T.FACTORYCURRENTBUILD[3]"), "");
        EXPECT_EQ(t("#T.FACTORYCURRENTBUILD"), "3");
        EXPECT_EQ(t("T.QUEUECOUNT"), "0");
        EXPECT_EQ(t("T.TYP"), "3");
        EXPECT_EQ(t("T.KIND"), "3");
        EXPECT_EQ(t("#T.EXTENSIONS"), "5");
        EXPECT_EQ(t("T.EXTENSIONS[1].ID"), "-1");
    }
    // A queued turret weapon, then an American vehicle whose picture the interface lacks.
    Task(*f, ukolkonstruuj, 0, 0 + 256 * 11);
    // Each parameter packs two values, the first in the low byte and the second times 256: 3 + 256
    // * 1 is 259 and 2 + 256 * 11 is 2818. They are the same four numbers as in the TVehicleItem
    // below.
    Task(*f, ukolkonstruuj, 3 + 256 * 1, 2 + 256 * 11);
    f->narod = 1;
    {
        LuaTable t(Table(f->cislo));
        ASSERT_TRUE(t.ok()) << t.error();
        EXPECT_EQ(t("T.QUEUE[1].IMG"), "PLACEWEAPON");
        EXPECT_EQ(t("T.QUEUE[1].IMG2"), "PLACEWEAPON");
        EXPECT_EQ(t("T.QUEUE[2].IMG"), "InfoPanelFaces/None.png");
        EXPECT_EQ(t("T.QUEUE[2].IMG2"), "Faces/None.png");
        EXPECT_EQ(t("T.QUEUECOUNT"), "2");
    }
    TVehicleItem item{3, 1, 2, 11};
    // The name carries the item's four numbers with two digits each. Whether the interface data
    // holds this picture is left open, so the fallback is accepted too.
    const std::string wanted = "InfoPanelFaces/vehimg-u-03-01-02-11.png";
    EXPECT_TRUE(MakeVehicleQueueItem(*f, item) == wanted ||
                MakeVehicleQueueItem(*f, item) == "InfoPanelFaces/None.png");

    tbuildingcreate lr = building_at(cx() + 8, 15, 2); // the demo's laboratory
    TQVBuilding* lab = create_building(lr);
    ASSERT_NE(lab, nullptr);
    // Seven tasks against five slots: QUEUECOUNT reports all seven, while QUEUE stops after the
    // fifth.
    for (int32_t r = 1; r <= 7; ++r)
        Task(*lab, ukolzkoumej, r);
    LuaTable t(Table(lab->cislo));
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t("T.QUEUECOUNT"), "7");
    EXPECT_EQ(t("T.QUEUE[5].ID"), "5");
    EXPECT_EQ(t("T.QUEUE[6]"), "nil");
    // Without phases there is nothing to divide by, so the result must be a plain 0.
    lab->nfazi = 0;
    EXPECT_EQ(GetBuildingPhase(*lab), "0");
    lab->nfazi = 3;
    lab->faze = 1;
    // Phase 1 of 3, written with 15 significant digits.
    EXPECT_EQ(GetBuildingPhase(*lab), "0.333333333333333");
}

TEST_F(InfoPanelTest, NumbersWithoutAUnit) {
    // Zero, a negative number and large numbers without a unit all give the empty table, which
    // still carries the sort index passed in.
    for (const int32_t id : {0, -5, 20001, 19999}) {
        std::string text;
        MakeInfoPanelData(id, true, 7, text, false);
        EXPECT_EQ(text, "{ID=0,SORTINDEX=7}") << id;
    }
    // Building numbers run from 1 to nbuildings; just outside either end the kind is -1.
    EXPECT_EQ(GetBuildingKind(0), -1);
    EXPECT_EQ(GetBuildingKind(nbuildings + 1), -1);
    // A negative queue entry stands for a kind, not a research: -4 is named like kind 4.
    EXPECT_EQ(GetLabQueueName(-4), GetKindName(4));
    EXPECT_EQ(GetResearchName(201), u"");
}

} // namespace
} // namespace kelm
