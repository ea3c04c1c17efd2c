// The command panel over the demo rules: the definition file and its refusals, page inheritance
// and history, shortcuts and pictures, the button states per kind of unit, the panel script's
// answers and failures, the factory part lists and what a press hands the key handler.
#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/comm_button_states.h"
#include "front/comm_panel.h"
#include "front/comm_panel_lua.h"
#include "front/icon_states.h"
#include "front/part_lists.h"
#include "lua/lua_register.h"
#include "map/bases.h"
#include "map/tests/creation_fixture.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_state_hooks.h"
#include "rules/vehicle_rules.h"
#include "sail/world/game_ui_defs.h"
#include "session/command/build_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::CreationTest;
using S = TIconStateState;

TCommButton Button(int32_t command, uint16_t next = 0, uint16_t lang = 0) {
    TCommButton b;
    b.Name = "b" + std::to_string(command);
    b.Command = uint16_t(command);
    b.Next = next;
    b.LangID = lang;
    return b;
}

// The process's own clipboard for the scope, and the desktop's access back after it.
class HeadlessClipboard {
public:
    HeadlessClipboard() : desktop_(platform::SetDesktopClipboardAccess(nullptr)) {}
    ~HeadlessClipboard() { platform::SetDesktopClipboardAccess(desktop_); }
    HeadlessClipboard(const HeadlessClipboard&) = delete;
    HeadlessClipboard& operator=(const HeadlessClipboard&) = delete;

private:
    const platform::DesktopClipboardAccess* desktop_;
};

TCommButtonPage Page(uint16_t id, uint16_t base = 0) {
    TCommButtonPage p;
    p.ID = id;
    p.Base = base;
    return p;
}

// Every nation's entry of a slot.
void Put(TCommButtonPage& p, int slot, int16_t b0, int16_t b1 = 0) {
    for (auto& nation : p.Buttons)
        nation[size_t(slot)] = {b0, b1};
}

struct CommPanelTest : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        std::vector<std::u16string> texts(1000, u"");
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            texts[i] = u"T" + std::u16string(n.begin(), n.end());
        }
        texts[0] = u"A|ttack";
        texts[TID_ui_comm_bt_cost - 1] = u". Cost %d/%d/%d";
        ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, texts)));
        ktery_hrac = 1;
        ActiveUnit = SelectedUnit = nullptr;
        K_SHIFT = false;
        ikony_zmeneny = false; // no icon change pending from an earlier game
        SetCursorState(CursorState_Normal);
        reset_part_lists();
        sent.clear();
        CommPanelHooks = {};
        CommPanelHooks.RunLua = [this](const std::string& s) { sent.push_back(s); };
        ButtonMenu = std::make_unique<TCommButtonMenu>();
        errors.clear();
        CommPanelErrorHandler = [this](const std::string& t) { errors.push_back(t); };
        CommPanelLastError.clear();
        for (auto& t : techs)
            t.fill({});
        // Every building allowed, as a mission starts.
        for (auto& r : restricts)
            r.fill(true);
    }
    void TearDown() override {
        reset_button_pass();
        CommPanelFree();
        CommPanelHooks = {};
        CommPanelErrorHandler = nullptr;
        InputHooks = {};
        ActiveUnit = SelectedUnit = nullptr;
        reset_part_lists();
        LangSetTable({});
        CreationTest::TearDown();
    }
    TCommButtonMenu& m() { return *ButtonMenu; }
    // A file whose button i gives command i, with the pages given.
    void Load(std::vector<TCommButtonPage> pages, int buttons = 248) {
        std::vector<TCommButton> bs;
        bs.reserve(size_t(buttons));
        for (int i = 0; i < buttons; ++i)
            bs.push_back(Button(i));
        m().Pages = std::move(pages);
        m().Buttons = std::move(bs);
    }
    TQVHuman* Human(int x, uint8_t cls, uint8_t nation = 1) {
        thumancreate r = human_at(x, 15, cls);
        r.unitcr.nnat = nation;
        return create_human(r, false);
    }
    TQVBuilding* Building(int x, int type) {
        tbuildingcreate r = building_at(x, 15, type);
        return create_building(r);
    }
    // The native state of command c for the unit, after a rebuild that chose it.
    TIconState State(TQVUnit* unit, int32_t c) {
        ActiveUnit = unit;
        zjisti_tlacitka();
        m().NewTechType(m().FMainTech, false);
        return m().NativeState(m().Buttons[size_t(c)]);
    }
    std::vector<std::string> sent, errors;
};

TEST(CommButtonsFile, ReadsWhatWasWrittenAndRefusesDamagedFiles) {
    std::vector<TCommButtonPage> pages{Page(2), Page(75, 1)};
    Put(pages[0], 4, 7, -1);
    pages[1].Name = std::string(60, 'n');
    std::vector<TCommButton> buttons{Button(3, 2, 302)};
    buttons[0].CommandStr = "12";
    buttons[0].Half = true;
    const std::string bytes = WriteCommButtons(pages, buttons);
    ASSERT_EQ(bytes.size(), 8 + 2 * kCommPageRecord + kCommButtonRecord);
    std::vector<TCommButtonPage> p;
    std::vector<TCommButton> b;
    std::string error;
    ASSERT_TRUE(ReadCommButtons(bytes, p, b, error)) << error;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].ID, 75);
    EXPECT_EQ(p[1].Base, 1);
    EXPECT_EQ(p[1].Name, std::string(50, 'n')) << "a short string keeps at most 50";
    EXPECT_EQ(p[0].Buttons[3][4][0], 7);
    EXPECT_EQ(p[0].Buttons[2][4][1], -1);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Command, 3);
    EXPECT_EQ(b[0].Next, 2);
    EXPECT_EQ(b[0].LangID, 302);
    EXPECT_EQ(b[0].CommandStr, "12");
    EXPECT_TRUE(b[0].Half);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string negative = bytes;
    negative[3] = char(0x80);
    std::string huge = bytes;
    huge[4] = huge[5] = huge[6] = char(0xFF);
    huge[7] = 0x7F;
    const Case cases[] = {
        {"shorter than the counts", bytes.substr(0, 7)},
        {"a negative count", negative},
        {"a count the bytes do not hold", huge},
        {"a record cut short", bytes.substr(0, bytes.size() - 1)},
        {"bytes after the records", bytes + "x"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadCommButtons(c.bytes, p, b, error)) << c.what;
        EXPECT_TRUE(p.empty() && b.empty()) << c.what;
        EXPECT_EQ(error.rfind("CommButtons.dat: ", 0), 0u) << c.what << ": " << error;
    }
}

// The records as the file lays them out, written byte by byte: every field at its offset,
// little-endian, and a length byte above 50 keeping the 50 characters there are.
TEST(CommButtonsFile, ReadsEachFieldAtItsOffset) {
    std::string bytes(8 + kCommPageRecord + kCommButtonRecord, '\0');
    const auto put16 = [&bytes](size_t at, uint16_t v) {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char(v >> 8);
    };
    bytes[0] = 1; // one page
    bytes[4] = 1; // one button
    const size_t page = 8;
    put16(page + 0, 0x0102);
    put16(page + 2, 3);
    bytes[page + 4] = 2;
    bytes.replace(page + 5, 2, "pg");
    put16(page + 55 + 2 * 36 + 5 * 4 + 1 * 2, 0xFFFF); // [nation 2][slot 5][half 1]
    put16(page + 55 + 1 * 36 + 8 * 4 + 0 * 2, 9);      // [nation 1][slot 8][half 0]
    put16(page + 55 + 3 * 36 + 8 * 4 + 1 * 2, 0x8001); // the last entry
    const size_t button = page + kCommPageRecord;
    bytes[button + 0] = char(0xFF);
    bytes.replace(button + 1, 50, std::string(50, 'n'));
    put16(button + 51, 25);
    put16(button + 53, 6);
    put16(button + 55, 7);
    put16(button + 57, 2);
    bytes[button + 59] = 1;
    put16(button + 60, 0x01F7);
    bytes[button + 62] = 3;
    bytes.replace(button + 63, 3, "abc");
    put16(button + 113, 302);
    put16(button + 115, 0x1234);

    std::vector<TCommButtonPage> p;
    std::vector<TCommButton> b;
    std::string error;
    ASSERT_TRUE(ReadCommButtons(bytes, p, b, error)) << error;
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].ID, 0x0102);
    EXPECT_EQ(p[0].Base, 3);
    EXPECT_EQ(p[0].Name, "pg");
    EXPECT_EQ(p[0].Buttons[2][5][1], -1);
    EXPECT_EQ(p[0].Buttons[1][8][0], 9);
    EXPECT_EQ(p[0].Buttons[3][8][1], int16_t(-32767));
    EXPECT_EQ(p[0].Buttons[0][0][0], 0);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Name, std::string(50, 'n'));
    EXPECT_EQ(b[0].BtnIndex, 25);
    EXPECT_EQ(b[0].TechReq, 6);
    EXPECT_EQ(b[0].LabTech, 7);
    EXPECT_EQ(b[0].Next, 2);
    EXPECT_TRUE(b[0].Half);
    EXPECT_EQ(b[0].Command, 0x01F7);
    EXPECT_EQ(b[0].CommandStr, "abc");
    EXPECT_EQ(b[0].LangID, 302);
    EXPECT_EQ(b[0].LangReqID, 0x1234);
}

TEST_F(CommPanelTest, BasePagesInheritAndMinusOneEmpties) {
    Load({Page(1), Page(2, 1), Page(3, 4), Page(4, 3)});
    Put(m().Pages[0], 0, 11);
    Put(m().Pages[0], 1, 12);
    Put(m().Pages[0], 2, 13);
    Put(m().Pages[1], 1, -1);
    Put(m().Pages[1], 2, 14, 15);
    TCommButtons layout{};
    m().BuildButtons(m().Pages[1], layout);
    EXPECT_EQ(layout[1][0][0], 11) << "0 inherits the base page's button";
    EXPECT_EQ(layout[1][1][0], 0) << "-1 empties the place";
    EXPECT_EQ(layout[1][2][0], 14);
    EXPECT_EQ(layout[1][2][1], 15);
    // Pages 3 and 4 name each other as base: the chain ends where it turns back.
    m().BuildButtons(m().Pages[2], layout);
    EXPECT_EQ(layout[0][0][0], 0);
}

TEST_F(CommPanelTest, TheHistoryHoldsThePagesLeftMostRecentFirst) {
    std::vector<TCommButtonPage> pages;
    pages.reserve(12);
    for (int i = 0; i < 12; ++i)
        pages.push_back(Page(uint16_t(i == 0 ? 2 : 69 + i)));
    Load(pages);
    m().FMainTech = 2;
    m().NewTechType(2, false);
    m().NewTechType(75, false);
    m().NewTechType(80, false);
    EXPECT_EQ(m().FPageOrders, "75;2;");
    EXPECT_EQ(CurrentComButtonPage, 11) << "page ID 80 is the page at index 11";
    m().PrevMenu();
    EXPECT_EQ(m().FActiveTech, 75);
    EXPECT_EQ(m().FPageOrders, "2;");
    m().NewTechType(2, false);
    EXPECT_EQ(m().FPageOrders, "") << "the main page empties the history";
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "FROMQV_INFO_COMMCOMBO_VISIBLITY(false,false);");
}

TEST(CommPanelShortcuts, TheMarkedLetterIsTheKey) {
    struct Case {
        std::u16string text;
        int slot;
        bool force;
        std::u16string hint;
        char key;
    } cases[] = {
        {u"A|ttack", 0, false, u"[T] Attack", 'T'},
        {u"Move (|m)", 0, false, u"[M] Move (m)", 'M'},
        {u"Go (|q) now", 0, false, u"[Q] Go  now", 'Q'},
        {u"A|ttack", 4, true, u"[S] Attack", 'S'},
        {u"Attack", 4, true, u"Attack", 0},
        {u"End|", 0, false, u"End", 0},
    };
    for (const Case& c : cases) {
        CommPanelForceShortcuts = c.force;
        uint16_t key = 1;
        std::u16string hint;
        GetShortcutOfText(c.text, c.slot, key, hint);
        EXPECT_EQ(hint, c.hint);
        EXPECT_EQ(key, uint16_t(c.key));
    }
    CommPanelForceShortcuts = false;
}

TEST(CommPanelPictures, RowsBeyondTheTextureCountColumnGroups) {
    uint16_t row = 0;
    std::array<uint16_t, 4> f{};
    ButtonPicture(25, 10, S::Disabled, false, row, f);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(f, (std::array<uint16_t, 4>{11, 12, 14, 10}));
    ButtonPicture(3, 10, S::Invented, true, row, f);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(f, (std::array<uint16_t, 4>{4, 2, 4, 3})) << "pressed shows the down frame";
}

TEST_F(CommPanelTest, StatesPerKindOfUnit) {
    std::vector<TCommButtonPage> pages{Page(uint16_t(TT_Human))};
    Load(pages);
    const int32_t teleport = 38, invis = 16;
    TQVHuman* rus = Human(10, 2, 3);
    ASSERT_EQ(rus->narod, 3);
    ASSERT_EQ(rus->povolani, 2);
    // A Russian engineer's teleport: hidden, then greyed with the technology's reason, then
    // shown; a restriction hides it again.
    EXPECT_EQ(State(rus, IT_B_Teleport).State, S::Hidden);
    techs[teleport][1].enab = true;
    const uint16_t lang = deftechs[teleport].LangID;
    deftechs[teleport].LangID = 148;
    TIconState st = State(rus, IT_B_Teleport);
    deftechs[teleport].LangID = lang;
    EXPECT_EQ(st.State, S::Disabled);
    EXPECT_EQ(st.DisReason, u"T148") << "the technology's own reason";
    techs[teleport][1].res = true;
    EXPECT_EQ(State(rus, IT_B_Teleport).State, S::Normal);
    restricts[34][1] = false;
    EXPECT_EQ(State(rus, IT_B_Teleport).State, S::Hidden);
    restricts[34][1] = true;
    // An American soldier can become invisible once researched, but needs an optics lab.
    TQVHuman* soldier = Human(14, 1, 1);
    techs[invis][1].res = true;
    MikroParams[1].OptoLab = false;
    st = State(soldier, IT_MakeInvisible);
    EXPECT_EQ(st.State, S::Disabled);
    EXPECT_EQ(st.DisReason, u"T437");
    MikroParams[1].OptoLab = true;
    EXPECT_EQ(State(soldier, IT_MakeInvisible).State, S::Normal);
    MikroParams[1].OptoLab = false;
    EXPECT_EQ(State(rus, IT_MakeInvisible).State, S::Hidden) << "not an American";
    // Waiting for a target leaves Stop and FortStop alone.
    SetCursorState(CursorState_WaitForTarget);
    EXPECT_EQ(State(soldier, IT_Move).State, S::Hidden);
    EXPECT_EQ(State(soldier, IT_Stop).State, S::Normal);
    EXPECT_EQ(State(soldier, IT_FortStop).State, S::Normal);
    SetCursorState(CursorState_Normal);
    // A building's artifact: state 0 hides, 1 greys with text 465, 2 shows.
    TQVBuilding* depot = Building(20, 1);
    ASSERT_TRUE(depot);
    artifact_use[1][3].state = 0;
    EXPECT_EQ(State(depot, IT_UseArtefact1 + 2).State, S::Hidden);
    artifact_use[1][3].state = 1;
    st = State(depot, IT_UseArtefact1 + 2);
    EXPECT_EQ(st.State, S::Disabled);
    EXPECT_EQ(st.DisReason, u"T465");
    artifact_use[1][3].state = 2;
    EXPECT_EQ(State(depot, IT_UseArtefact1 + 2).State, S::Normal);
    artifact_use[1][3].state = 0;
    // A technology the button needs: greyed with the button's own reason text.
    m().Buttons[IT_Move].TechReq = 6;
    m().Buttons[IT_Move].LangReqID = 98;
    techs[6][1].enab = true;
    st = State(soldier, IT_Move);
    EXPECT_EQ(st.State, S::Disabled);
    EXPECT_EQ(st.DisReason, u"T98");
    m().Buttons[IT_Move].TechReq = 0;
    EXPECT_EQ(State(soldier, IT_SelfDestruction).State, S::Hidden);
}

// A building with a weapon of its own attacks unless the weapon's base weapon is one of those
// that cannot attack (1, 11, 12, 13, 15, 30, 32, 49, 51, 52, 55); the weapon's can-attack flag
// does not decide it.
TEST_F(CommPanelTest, ABuildingAttacksUnlessItsBaseWeaponCannot) {
    Load({}, 250);
    TQVBuilding* b = Building(20, 1);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->strana, ktery_hrac);
    struct Case {
        int32_t weapon;
        bool flag;
        S attack;
    };
    for (const Case c : {Case{2, false, S::Normal}, Case{11, true, S::Hidden},
                         Case{31, false, S::Normal}, Case{55, true, S::Hidden}}) {
        ASSERT_LE(c.weapon, maxweapons);
        tdefweapon& def = defvehicles.weapons[size_t(c.weapon)];
        const tdefweapon saved = def;
        def.base_weapon = 0;
        def.canattack = c.flag;
        b->zbran = uint8_t(c.weapon);
        b->max_dosah_utoku = 5;
        b->typ_utoku = 1;
        EXPECT_EQ(State(b, IT_Attack).State, c.attack) << "weapon " << c.weapon;
        def = saved;
    }
    b->zbran = 0;
    b->max_dosah_utoku = 0;
}

// The priority buttons of a selected enemy: shown, and pressed by the target's unsuitability
// for the local side; the rules of a chosen unit's kind keep the state but start unpressed.
TEST_F(CommPanelTest, PriorityButtonsArePressedOnlyWithoutAChosenUnit) {
    Load({}, 250);
    TQVHuman* own = Human(10, 1);
    TQVHuman* enemy = Human(14, 1);
    enemy->strana = 2;
    struct Case {
        bool chosen;
        int32_t unsuitability, command;
        bool pressed;
    };
    const Case cases[] = {
        {false, 0, IT_AttackPrior, true}, {false, -1, IT_AttackPrior, false},
        {false, -2, IT_AttackNo, true},   {false, -1, IT_AttackNo, false},
        {true, 0, IT_AttackPrior, false}, {true, -2, IT_AttackNo, false},
    };
    for (const Case& c : cases) {
        enemy->Nevhodnost_cile[1] = c.unsuitability;
        ActiveUnit = c.chosen ? own : nullptr;
        SelectedUnit = enemy;
        zjisti_tlacitka();
        m().NewTechType(m().FMainTech, false);
        ASSERT_EQ(m().FCurUnit != nullptr, c.chosen);
        const TIconState st = m().NativeState(m().Buttons[size_t(c.command)]);
        EXPECT_EQ(st.State, S::Normal) << c.command << " " << c.unsuitability << " " << c.chosen;
        EXPECT_EQ(st.Pressed, c.pressed) << c.command << " " << c.unsuitability << " " << c.chosen;
    }
    SelectedUnit = nullptr;
}

TEST_F(CommPanelTest, TheRebuildShowsTheLayoutsButtonsWithHintsAndTags) {
    TQVHuman* soldier = Human(10, 1);
    ActiveUnit = soldier;
    zjisti_tlacitka();
    ASSERT_EQ(cpTechTypeKGUI, TT_Soldier) << "the soldier's page";
    std::vector<TCommButtonPage> pages{Page(uint16_t(cpTechTypeKGUI)), Page(70)};
    Put(pages[0], 0, IT_Attack + 1);
    Put(pages[0], 1, IT_Walk + 1, IT_Crawl + 1);
    Put(pages[0], 2, IT_SelfDestruction + 1);
    Put(pages[0], 3, 249);
    Put(pages[0], 8, 249 + 1);
    Load(pages, 250);
    m().Buttons[IT_Attack].LangID = 1;
    m().Buttons[248].Next = 2;
    m().Buttons[249] = Button(0);
    m().Idle(cpTechTypeKGUI, true);
    EXPECT_EQ(m().FMainTech, cpTechTypeKGUI);
    const TShownSlot& attack = m().Shown[0];
    ASSERT_TRUE(attack.Visible);
    EXPECT_EQ(attack.Buttons[0].Button, IT_Attack);
    EXPECT_EQ(attack.Buttons[0].Tag, IT_Attack);
    EXPECT_EQ(attack.Buttons[0].Hint, u"[T] Attack");
    EXPECT_EQ(attack.Buttons[0].Shortcut, 'T');
    EXPECT_TRUE(m().Shown[1].Half) << "a second half makes two half buttons";
    EXPECT_EQ(m().Shown[1].Buttons[1].Button, IT_Crawl);
    EXPECT_FALSE(m().Shown[2].Visible) << "self-destruction is hidden for humans";
    EXPECT_FALSE(m().Shown[5].Visible) << "no layout entry";
    // A press hands the key handler the command's key; a button with a page opens it.
    std::vector<uint32_t> keys;
    InputHooks.game_key_down = [&keys](uint32_t key, uint32_t) {
        keys.push_back(key);
        return true;
    };
    CommButtonClick(attack.Buttons[0].Tag);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], 0xBB00u + IT_Attack);
    CommButtonClick(m().Shown[3].Buttons[0].Tag);
    EXPECT_EQ(m().FActiveTech, 70) << "the button's page";
    EXPECT_EQ(m().FPageOrders, std::to_string(cpTechTypeKGUI) + ";");
    m().NewTechType(m().FMainTech, false);
    CommButtonClick(249);
    EXPECT_EQ(keys.size(), 1u) << "the back button gives no command";
}

// A layout number beyond the button list is no button: its slot is hidden, whichever half
// holds it, and the other slots show as they are.
TEST_F(CommPanelTest, AButtonBeyondTheListHidesItsWholeSlot) {
    TQVHuman* soldier = Human(10, 1);
    ActiveUnit = soldier;
    zjisti_tlacitka();
    std::vector<TCommButtonPage> pages{Page(uint16_t(cpTechTypeKGUI))};
    Put(pages[0], 0, IT_Walk + 1, 300);
    Put(pages[0], 1, 300, IT_Crawl + 1);
    Put(pages[0], 2, IT_Walk + 1, IT_Crawl + 1);
    Put(pages[0], 3, 300);
    Load(pages, 250);
    m().Idle(cpTechTypeKGUI, true);
    struct Case {
        int slot;
        bool visible;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}})
        EXPECT_EQ(m().Shown[size_t(c.slot)].Visible, c.visible) << "slot " << c.slot;
    EXPECT_EQ(LUAButtonData[0][1].ID, 299) << "the script sees the number the layout gives";
}

// A press hands the key handler 0xBB00 plus the command as a 16-bit key: a command beyond the
// icon types wraps round.
TEST_F(CommPanelTest, APressGivesTheCommandAsASixteenBitKey) {
    TQVHuman* soldier = Human(10, 1);
    ActiveUnit = soldier;
    zjisti_tlacitka();
    Load({Page(uint16_t(cpTechTypeKGUI))}, 250);
    std::vector<uint32_t> keys;
    InputHooks.game_key_down = [&keys](uint32_t key, uint32_t) {
        keys.push_back(key);
        return true;
    };
    struct Case {
        uint16_t command;
        uint32_t key;
    };
    for (const Case c :
         {Case{IT_Move, 47874}, Case{247, 48119}, Case{17729, 65}, Case{65535, 47871}}) {
        keys.clear();
        m().Buttons[248].Command = c.command;
        CommButtonClick(-248);
        ASSERT_EQ(keys.size(), 1u) << c.command;
        EXPECT_EQ(keys[0], c.key) << c.command;
    }
}

TEST_F(CommPanelTest, ThePanelScriptDecidesOrDeclines) {
    TQVHuman* soldier = Human(10, 1);
    ActiveUnit = soldier;
    zjisti_tlacitka();
    std::vector<TCommButtonPage> pages{Page(uint16_t(cpTechTypeKGUI))};
    for (int s = 0; s < 9; ++s)
        Put(pages[0], s, int16_t(IT_Move + 1 + s));
    Load(pages);
    m().Lua->Open();
    // A script that declines leaves every button to the game (the second result unread).
    m().Lua->ToLua("function getButtons(b, s, p) return -3, 5 end");
    m().NewTechType(cpTechTypeKGUI, false);
    EXPECT_EQ(m().Shown[0].Buttons[0].Tag, IT_Move);
    // A table whose third entry is no table: slots 1 and 2 are the script's, the rest stay as
    // the layout made them, in state Normal.
    m().Lua->ToLua("function getButtons(b, s, p) "
                   "return 0, {{{ID=50,STATE=2,DISREASON='no',PRESSED=true}}, {{ID=51}}, 7} end");
    m().NewTechType(cpTechTypeKGUI, false);
    EXPECT_EQ(LUAButtonData[0][0].ID, 50);
    EXPECT_EQ(LUAButtonData[0][0].State, S::Disabled);
    EXPECT_EQ(LUAButtonData[1][0].ID, 51);
    EXPECT_EQ(LUAButtonData[2][0].ID, IT_Move + 2);
    EXPECT_EQ(LUAButtonData[2][0].State, S::Normal);
    EXPECT_EQ(m().Shown[0].Buttons[0].Tag, -50) << "the script's button needs no substitution";
    EXPECT_EQ(m().Shown[0].Buttons[0].State.DisReason, u"no");
    EXPECT_TRUE(m().Shown[0].Buttons[0].State.Pressed);
    // The helper functions' edges.
    lua_State* L = m().Lua->Lua();
    const auto eval = [L](const std::string& e) {
        luaL_dostring(L, ("return " + e).c_str());
        std::string r = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
        lua_pop(L, 1);
        return r;
    };
    EXPECT_EQ(eval("next(GET_TECH(0, 1))"), "nil");
    EXPECT_EQ(eval("next(GET_TECH(201, 1))"), "nil");
    EXPECT_EQ(eval("next(GET_TECH(6, 10))"), "nil");
    EXPECT_EQ(eval("tostring(GET_TECH(6, 1).enabled)"), "false");
    EXPECT_EQ(eval("GET_BUTTON(-1).ID .. GET_BUTTON(-1).STATE .. GET_BUTTON(-1).COMMAND"), "-110");
    EXPECT_EQ(eval("tostring(GET_BUTTON(-1).HALF) .. GET_BUTTON(-1).COMMANDSTR"), "false");
    EXPECT_EQ(eval("GET_BUTTON(3).COMMAND"), "3");
    EXPECT_EQ(m().Lua->canChangeProfession(nullptr, nullptr, 2), -1);
    EXPECT_TRUE(errors.empty());

    // A script that fails is reported with its task, and the game's own states apply. No
    // display here, whatever an earlier test of the process brought up.
    const HeadlessClipboard headless;
    const platform::ScopedDialogScript boxes;
    const std::string clipboard = platform::GetClipboardText();
    m().Lua->ToLua("function getButtons(b, s, p) error('broken panel') end");
    m().NewTechType(cpTechTypeKGUI, false);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the player is told";
    EXPECT_EQ(boxes.Boxes()[0].text, "ERROR EXECUTING LUA. ERROR STORED IN CLIPBOARD!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "CommPanelLUA");
    EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OK);
    m().NewTechType(cpTechTypeKGUI, false);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "the failure at the next rebuild is not told again";
    EXPECT_EQ(errors[0].rfind("LUAError (", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("broken panel"), std::string::npos);
    EXPECT_NE(errors[0].find("Task: <TCommPanelLUA.getButtons>"), std::string::npos);
    EXPECT_EQ(m().Shown[0].Buttons[0].Tag, IT_Move) << "the native states";
    ASSERT_FALSE(platform::DesktopClipboard());
    EXPECT_EQ(platform::GetClipboardText(), clipboard) << "no display, no clipboard";
    // A state without the script's function fails the same way, and the panel goes on.
    m().Lua->ToLua("getButtons = nil");
    m().NewTechType(cpTechTypeKGUI, false);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "one box for the state, whatever fails after it";
    EXPECT_TRUE(m().Shown[0].Visible);
}

TEST_F(CommPanelTest, AMissingFileGivesAnEmptyPanel) {
    TQVHuman* soldier = Human(10, 1);
    ActiveUnit = soldier;
    zjisti_tlacitka();
    m().Idle(cpTechTypeKGUI, true);
    for (const TShownSlot& s : m().Shown)
        EXPECT_FALSE(s.Visible);
    EXPECT_FALSE(m().Lua->IsOpen());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "FROMQV_INFO_COMMCOMBO_VISIBLITY(false,false);");
}

TEST_F(CommPanelTest, AFactorysPartListsChooseTheVehicle) {
    TQVBuilding* factory = Building(20, 4);
    ASSERT_TRUE(factory);
    obnov_seznamy(factory);
    EXPECT_EQ(Seznamf, factory);
    EXPECT_TRUE(combo_shown[1] && combo_shown[5]);
    ASSERT_GE(SeznamN[1], 1);
    ASSERT_GE(SeznamN[4], 1);
    EXPECT_EQ(factory->conchassis, Seznam[1][1].i);
    EXPECT_EQ(factory->conweapon, Seznam[4][1].i);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind("FROMQV_COMMCOMBOS_UPDATE({[1]={ITEMS={[1]={NAME=", 0), 0u)
        << sent.back();
    EXPECT_NE(sent.back().find(",ID=" + std::to_string(Seznam[1][1].i) + ",}"), std::string::npos);
    EXPECT_NE(sent.back().find("},COUNT=" + std::to_string(SeznamN[1]) + ",SEL=0}"),
              std::string::npos);
    // The player's choice stays while the same factory is shown; another unit and back
    // resets it to the factory's stored parts.
    ASSERT_GE(SeznamN[1], 2);
    SeznamI[1] = 2;
    Vypis_CV();
    EXPECT_EQ(factory->conchassis, Seznam[1][2].i);
    obnov_seznamy(factory);
    EXPECT_EQ(SeznamI[1], 2);
    factory->conchassis = Seznam[1][1].i;
    TQVHuman* h = Human(10, 1);
    obnov_seznamy(h);
    EXPECT_EQ(Seznamf, nullptr);
    EXPECT_FALSE(combo_shown[1]);
    obnov_seznamy(factory);
    EXPECT_EQ(SeznamI[1], 1);
    EXPECT_EQ(CommComboText(1).rfind("{ITEMS={[1]={NAME=", 0), 0u);

    // Without an engine the factory can make, one row says so and stands for none.
    const int32_t saved = defvehicles.engines[1].produced_in;
    for (auto& e : defvehicles.engines)
        e.produced_in += 1000;
    obnov_seznamy(h);
    obnov_seznamy(factory);
    ASSERT_EQ(SeznamN[2], 1);
    EXPECT_EQ(Seznam[2][1].i, -1);
    EXPECT_EQ(Seznam[2][1].s, "T359");
    EXPECT_EQ(factory->conengine, -1);
    EXPECT_NE(CommComboText(2).find("ID=0,"), std::string::npos) << "negative numbers as 0";
    for (auto& e : defvehicles.engines)
        e.produced_in -= 1000;
    EXPECT_EQ(defvehicles.engines[1].produced_in, saved);
    EXPECT_EQ(CS2IS(factory, true).State, S::Disabled) << "no vehicle without an engine";

    // A weapon building whose base makes nothing: an empty list.
    TQVBuilding* bunker = Building(30, 7);
    ASSERT_TRUE(bunker);
    bunker->base = 0;
    obnov_seznamy(bunker);
    EXPECT_EQ(CommComboText(5), "{ITEMS={},COUNT=0,SEL=0}");
}

TEST_F(CommPanelTest, AComboIndexOutsideTheFiveListsIsRefused) {
    std::vector<std::string> channel;
    static std::vector<std::string>* into = nullptr;
    into = &channel;
    const auto saved = SError_Callback;
    SError_Callback = [](const std::string& type, const std::string& message, void*) {
        into->push_back(type + ": " + message);
    };
    const bool allowed = SError_Allowed;
    SError_Allowed = true;
    BindCommPanelLuaFunctions();
    m().Lua->Open();
    lua_State* L = m().Lua->Lua();
    lua_register(L, "QV_COMMCOMBOS_INDEXCHANGE", GetLuaApiFunction("QV_COMMCOMBOS_INDEXCHANGE"));
    luaL_dostring(L, "QV_COMMCOMBOS_INDEXCHANGE(5) QV_COMMCOMBOS_INDEXCHANGE(-1)");
    luaL_dostring(L, "QV_COMMCOMBOS_INDEXCHANGE(4)");
    SError_Callback = saved;
    SError_Allowed = allowed;
    ASSERT_EQ(channel.size(), 2u);
    EXPECT_EQ(channel[0], "QV_COMMCOMBOS_INDEXCHANGE: Index needs to be within 0..4");
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// A factory of the demo rules chosen in the game: its part lists give the vehicle, the
// construct button sends it through the game's key handler, and the order gives the factory
// its construction task.
TEST_F(CommPanelTest, TheConstructButtonOrdersTheVehicleOfThePartLists) {
    TQVBuilding* factory = Building(20, 4);
    ASSERT_TRUE(factory);
    SetSelected(factory, 1);
    ActiveUnit = factory;
    zjisti_tlacitka();
    std::vector<TCommButtonPage> pages{Page(uint16_t(cpTechTypeKGUI))};
    ASSERT_EQ(cpTechTypeKGUI, TT_Factory);
    Put(pages[0], 0, IT_ConstructVehicle + 1);
    Load(pages);
    obnov_seznamy(factory);
    ASSERT_GE(SeznamN[1], 2);
    SeznamI[1] = 2;
    Vypis_CV();
    m().NewTechType(cpTechTypeKGUI, false);
    const TShownButton& construct = m().Shown[0].Buttons[0];
    ASSERT_TRUE(m().Shown[0].Visible);
    EXPECT_EQ(construct.State.State, S::Normal);
    EXPECT_TRUE(m().FConstructVehicleVisible);
    EXPECT_EQ(sent.back(), "FROMQV_INFO_COMMCOMBO_VISIBLITY(false,true);");
    tcost cost{};
    cena_vozidla(factory->conchassis, factory->conengine, factory->concontrol, cost,
                 factory->conweapon);
    const std::string c = "\r(Cost " + std::to_string(cost[1]) + "/" + std::to_string(cost[2]) +
                          "/" + std::to_string(cost[3]) + ")";
    EXPECT_NE(construct.Hint.find(std::u16string(c.begin(), c.end())), std::u16string::npos)
        << "the vehicle's cost, without the text's first two characters";
    msg_init();
    InputHooks.game_key_down = [](uint32_t key, uint32_t shift) {
        return game_key_down(key, uint8_t(shift));
    };
    CommButtonClick(construct.Tag);
    ASSERT_EQ(order_queue.size(), 1u);
    const std::string order = order_queue.front().body;
    char parts[64];
    std::snprintf(parts, sizeof parts, "%c0001:%04d comb:%04d %04d %04d %04d ",
                  char(prikaz_construct), factory->cislo, Seznam[1][2].i, factory->conengine,
                  factory->concontrol, factory->conweapon);
    EXPECT_NE(order.find(parts), std::string::npos) << order << " for " << parts;
    zpracuj_novy_prikaz(order);
    ASSERT_TRUE(factory->ukol) << "the factory's queue holds the vehicle";
    EXPECT_EQ(factory->ukol->param1 != 0 || factory->ukol->param2 != 0, true);
    msg_init();
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The substitutions of the file's fixed buttons: the research chain's next levels, a laboratory
// at work, Stop under Shift with a queued task; and a vehicle's kind rules.
TEST_F(CommPanelTest, SubstitutionsAndVehicleStates) {
    Load({}, 260);
    TQVBuilding* lab = Building(20, 2);
    ASSERT_TRUE(lab);
    techs[48][1].res = true;
    techs[49][1].enab = true;
    State(lab, IT_Stop);
    const TCommButton* tech1 = &m().Buttons[IT_LR_Tech1];
    EXPECT_EQ(m().HandleButtonOverrides(tech1), &m().Buttons[126]);
    m().Buttons[126].Command = IT_LR_Tech2;
    // The demo rules have fewer technologies than the chain; the pass copies those there are.
    const uint8_t saved_ntechs = ntechs;
    ntechs = 60;
    techs[49][1].res = true;
    techs[50][1].enab = true;
    State(lab, IT_Stop);
    EXPECT_EQ(m().HandleButtonOverrides(tech1), &m().Buttons[127]) << "both levels in one pass";
    ntechs = saved_ntechs;
    const TCommButton* upgrade = &m().Buttons[ITG_UpgradeLab1];
    lab->FActivity = 26;
    State(lab, IT_Stop);
    EXPECT_EQ(m().HandleButtonOverrides(upgrade), &m().Buttons[200]) << "researching";
    lab->FActivity = 30;
    State(lab, IT_Stop);
    EXPECT_EQ(m().HandleButtonOverrides(upgrade), &m().Buttons[201]) << "paused";
    lab->FActivity = 0;

    TQVHuman* h = Human(10, 1);
    h->ukol = std::make_shared<tukol>();
    K_SHIFT = true;
    State(h, IT_Stop);
    EXPECT_EQ(m().HandleButtonOverrides(&m().Buttons[IT_Stop]), &m().Buttons[232]);
    K_SHIFT = false;
    State(h, IT_Stop);
    EXPECT_EQ(m().HandleButtonOverrides(&m().Buttons[IT_Stop]), &m().Buttons[IT_Stop]);
    h->ukol = nullptr;

    // A driverless cargo vehicle of the demo: no exit, its transport group shown, nothing to
    // unload.
    tvehiclecreate r = vehicle_at(30, 15);
    for (int32_t w = 1; w <= nweapons; ++w)
        if (IsWeaponCargo(w) && defvehicles.weapons[size_t(w)].nation == 1) r.weap = w;
    TQVVehicle* v = create_vehicle(r);
    ASSERT_TRUE(v);
    ASSERT_TRUE(IsWeaponCargo(v->zbran));
    EXPECT_EQ(State(v, IT_ExitVehicle).State, S::Hidden);
    EXPECT_EQ(State(v, ITG_VehTransport).State, S::Normal);
    EXPECT_EQ(State(v, IT_CargoUnload).State, S::Hidden);
    EXPECT_EQ(State(v, IT_Attack).State, S::Hidden) << "a cargo bay cannot attack";
    EXPECT_EQ(m().HandleButtonOverrides(&m().Buttons[IT_AttackGround]), &m().Buttons[175]);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

S Row(int32_t icon) {
    return IconNames[size_t(GetIconTypeIndex(IconType(icon)))].State.State;
}

// The button pass's icon table: nothing shown without a unit, an enemy's priority buttons, the
// cursor waiting for a target, and the rows of an engineer and of a building.
TEST_F(CommPanelTest, TheButtonPassSetsEveryIcon) {
    zjisti_tlacitka();
    for (int32_t icon = 0; icon < kIconRows; ++icon)
        EXPECT_EQ(Row(icon), S::Hidden) << icon;
    TQVHuman* enemy = Human(10, 1);
    enemy->strana = 2;
    SelectedUnit = enemy;
    enemy->Nevhodnost_cile[1] = -2;
    zjisti_tlacitka();
    EXPECT_EQ(Row(IT_AttackPrior), S::Normal);
    EXPECT_EQ(Row(IT_AttackNo), S::Normal);
    EXPECT_TRUE(IconNames[size_t(GetIconTypeIndex(IT_AttackNo))].State.Pressed);
    EXPECT_FALSE(IconNames[size_t(GetIconTypeIndex(IT_AttackPrior))].State.Pressed);
    EXPECT_EQ(cpTechType, TT_Human) << "the panel follows the enemy's kind";
    SelectedUnit = nullptr;

    TQVHuman* engineer = Human(14, 2);
    ActiveUnit = engineer;
    zjisti_tlacitka();
    EXPECT_EQ(cpTechType, TT_Engineer);
    EXPECT_EQ(Row(IT_B_Depot), S::Normal);
    EXPECT_EQ(Row(IT_B_Teleport), S::Hidden) << "an American";
    EXPECT_EQ(Row(IT_Stop), S::Normal);
    EXPECT_EQ(Row(IT_Walk), S::Normal);
    EXPECT_TRUE(IconNames[size_t(GetIconTypeIndex(IT_Walk))].State.Pressed);
    SetCursorState(CursorState_WaitForTarget);
    zjisti_tlacitka();
    for (int32_t icon = 0; icon < kIconRows; ++icon) {
        if (icon != IT_Stop && icon != IT_FortStop && icon != IT_Bury && icon != IT_AttackPrior &&
            icon != IT_AttackNo) {
            EXPECT_EQ(Row(icon), S::Hidden) << icon;
        }
    }
    EXPECT_EQ(Row(IT_FortStop), S::Normal);
    SetCursorState(CursorState_Normal);

    TQVBuilding* bunker = Building(20, 7);
    ASSERT_TRUE(bunker);
    bunker->zbran = 1;
    bunker->conweapon = 1;
    ActiveUnit = bunker;
    zjisti_tlacitka();
    EXPECT_EQ(cpTechType, TT_Bunker);
    EXPECT_EQ(Row(IT_PlaceWeapon2), S::Disabled) << "the weapon already ordered";
    EXPECT_EQ(IconNames[size_t(GetIconTypeIndex(IT_PlaceWeapon2))].State.DisReason, u"T440");
    EXPECT_EQ(Row(IT_Stop), S::Hidden) << "nobody inside";
}

// The common rows by the shown unit: a ground attack for the attack types that fire at a place
// (or a weapon that may), the plain attack not for a kelmite rocket nor for a weapon that never
// fires, and the exit only for a human-driven vehicle with its driver.
TEST_F(CommPanelTest, TheButtonPassOffersGroundAttacksAndTheExitByTheShownUnit) {
    TQVHuman* soldier = Human(10, 1);
    ASSERT_TRUE(soldier);
    soldier->max_dosah_utoku = 5;
    ActiveUnit = soldier;
    const struct {
        int32_t attackType;
        S ground, attack;
    } humans[] = {{1, S::Hidden, S::Normal},  {4, S::Normal, S::Normal},
                  {6, S::Normal, S::Normal},  {7, S::Normal, S::Normal},
                  {19, S::Normal, S::Normal}, {23, S::Normal, S::Hidden}};
    for (const auto& c : humans) {
        soldier->typ_utoku = uint8_t(c.attackType);
        zjisti_tlacitka();
        EXPECT_EQ(Row(IT_AttackGround), c.ground) << c.attackType;
        EXPECT_EQ(Row(IT_Attack), c.attack) << c.attackType;
        EXPECT_EQ(Row(IT_ExitVehicle), S::Hidden);
    }
    soldier->typ_utoku = 1;
    soldier->max_dosah_utoku = 0;
    zjisti_tlacitka();
    EXPECT_EQ(Row(IT_AttackGround), S::Hidden) << "out of range of anything";

    tvehiclecreate r = vehicle_at(30, 15);
    TQVVehicle* v = create_vehicle(r);
    TQVHuman* driver = Human(14, 3);
    ASSERT_TRUE(v && driver);
    v->max_dosah_utoku = 5;
    v->typ_utoku = 1;
    v->zbran = 2;
    tdefweapon& def = defvehicles.weapons[2];
    const tdefweapon saved = def;
    def.base_weapon = 0;
    // A vehicle is ready with its crew.
    v->controler = 1;
    v->driver = driver;
    driver->jeuvnitr = v;
    ActiveUnit = v;
    for (const bool flag : {false, true}) {
        def.attack.attackGround = flag;
        zjisti_tlacitka();
        EXPECT_EQ(Row(IT_AttackGround), flag ? S::Normal : S::Hidden) << flag;
        EXPECT_EQ(Row(IT_Attack), S::Normal);
    }
    def.base_weapon = 13;
    zjisti_tlacitka();
    EXPECT_EQ(Row(IT_Attack), S::Hidden) << "a crane never fires";
    EXPECT_EQ(Row(IT_AttackGround), S::Hidden);
    def = saved;
    const struct {
        uint8_t controller;
        bool withDriver;
        S exit;
    } exits[] = {
        {1, true, S::Normal}, {4, true, S::Normal}, {2, true, S::Hidden}, {1, false, S::Hidden}};
    for (const auto& c : exits) {
        v->controler = c.controller;
        v->driver = c.withDriver ? driver : nullptr;
        driver->jeuvnitr = c.withDriver ? v : nullptr;
        zjisti_tlacitka();
        EXPECT_EQ(cpTechType, TT_Vehicle);
        EXPECT_EQ(Row(IT_ExitVehicle), c.exit) << int(c.controller) << c.withDriver;
    }
    v->driver = nullptr;
    driver->jeuvnitr = nullptr;
    v->zbran = 0;
    ActiveUnit = nullptr;
}

// A human inside a selected building shows the building's own buttons; under Shift the building
// is shown without its current work (a paused lab offers no resume), which stays untouched.
TEST_F(CommPanelTest, UnderShiftTheBuildingOfAnOccupantIsShownWithoutItsWork) {
    TQVHuman* h = Human(10, 4);
    TQVBuilding* lab = Building(20, 2);
    ASSERT_TRUE(h && lab);
    h->jeuvnitr = lab;
    lab->nuvnitr = 1;
    lab->uvnitr[1] = h;
    lab->selected = 1;
    lab->FActivity = 30;
    ActiveUnit = h;
    zjisti_tlacitka();
    EXPECT_EQ(Row(IT_ActionResume), S::Normal);
    K_SHIFT = true;
    zjisti_tlacitka();
    EXPECT_EQ(Row(IT_ActionResume), S::Hidden);
    EXPECT_EQ(lab->FActivity, 30);
    K_SHIFT = false;
    h->jeuvnitr = nullptr;
    lab->nuvnitr = 0;
    lab->uvnitr[1] = nullptr;
    ActiveUnit = nullptr;
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

std::shared_ptr<tukol> Task(ttaskkind kind, int32_t x, int32_t y, int32_t p1 = 0) {
    auto t = std::make_shared<tukol>();
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
    t->param1 = p1;
    return t;
}

// With Shift the queued tasks play forward: a lab's queued research counts as researched, and
// the targets of the shown unit's and the other units' queues get their flags.
TEST_F(CommPanelTest, ShiftPlaysTheQueuedTasksForward) {
    TQVBuilding* lab = Building(20, 2);
    ASSERT_TRUE(lab);
    lab->ukol = Task(ukolzkoumej, 0, 0, 6);
    ActiveUnit = lab;
    K_SHIFT = false;
    zjisti_tlacitka();
    EXPECT_FALSE(fictive_techs[6].res);
    K_SHIFT = true;
    zjisti_tlacitka();
    EXPECT_TRUE(fictive_techs[6].res) << "the queued research";
    EXPECT_FALSE(techs[6][1].res) << "the game's own table is untouched";
    EXPECT_TRUE(lab->ukol) << "the real unit keeps its tasks";
    lab->ukol = nullptr;

    TQVHuman* h = Human(10, 1);
    TQVHuman* other = Human(12, 1);
    const int32_t hx = map->hminx[20] + 4, hy = 20;
    h->ukol = Task(ukoljed, hx, hy);
    other->odhrace = true;
    other->ukol = Task(ukoljed, hx + 1, hy);
    SetSelected(other, 1);
    ActiveUnit = h;
    zjisti_tlacitka();
    ASSERT_EQ(nvlajecek, 3) << "the index of the last flag";
    EXPECT_EQ(vlajecky[0].y, h->cislo);
    EXPECT_EQ(vlajecky[1].x, hx);
    EXPECT_EQ(vlajecky[1].y, hy);
    EXPECT_EQ(vlajecky[2].x, -2) << "a selected unit's chain";
    EXPECT_EQ(vlajecky[2].y, other->cislo);
    EXPECT_EQ(vlajecky[3].x, hx + 1);
    K_SHIFT = false;
    zjisti_tlacitka();
    EXPECT_EQ(nvlajecek, 0);
    h->ukol = other->ukol = nullptr;
}

// With Shift a queued entering, leaving or class change shows the unit as it will then be: a
// human that will enter a vehicle shows the vehicle, a driver getting out shows himself, a human
// leaving a building shows himself, one entering a building shows the building, and a class
// change takes the new class's attack type.
TEST_F(CommPanelTest, ShiftShowsTheUnitAsItsQueuedTasksLeaveIt) {
    TQVHuman* h = Human(10, 1);
    TQVBuilding* lab = Building(20, 2);
    tvehiclecreate vr = vehicle_at(30, 15);
    TQVVehicle* v = create_vehicle(vr);
    ASSERT_TRUE(h && lab && v);
    auto inside_lab = [&] {
        h->jeuvnitr = lab;
        lab->nuvnitr = 1;
        lab->uvnitr[1] = h;
    };
    auto driving = [&] {
        h->jeuvnitr = v;
        v->driver = h;
    };
    auto outside = [&] {
        h->jeuvnitr = nullptr;
        v->driver = nullptr;
        lab->nuvnitr = 0;
        lab->uvnitr[1] = nullptr;
    };
    const int32_t hx = map->hminx[20] + 4, hy = 20;
    struct Case {
        const char* what;
        std::function<void()> place;
        TQVUnit* active;
        std::shared_ptr<tukol> task;
        TechType without, with;
    } cases[] = {
        {"enter a vehicle", outside, h, Task(ukolnastup, 0, 0), TT_Soldier, TT_Vehicle},
        {"get out of it", driving, v, Task(ukolvystup, 0, 0), TT_Vehicle, TT_Soldier},
        {"leave a building", inside_lab, h, Task(ukolvylez, 0, 0), TT_None, TT_Soldier},
        {"everybody out", inside_lab, h, Task(ukolEverybodyExit, 0, 0), TT_None, TT_Soldier},
        {"walk off", inside_lab, h, Task(ukoljed, hx, hy), TT_None, TT_Soldier},
        {"enter a building", outside, h, Task(ukolvlez, 0, 0), TT_Soldier, TT_None},
    };
    for (Case& c : cases) {
        outside();
        c.place();
        if (c.task->druh == ukolnastup) c.task->cilobj = v;
        if (c.task->druh == ukolvlez) c.task->cilobj = lab;
        TQVUnit* owner = c.active == v ? static_cast<TQVUnit*>(v) : h;
        owner->ukol = c.task;
        ActiveUnit = c.active;
        K_SHIFT = false;
        zjisti_tlacitka();
        const TechType plain = cpTechType;
        K_SHIFT = true;
        zjisti_tlacitka();
        const TechType shifted = cpTechType;
        owner->ukol = nullptr;
        // The building's own tech type is whatever the demo's lab is; the unit is not a human.
        if (c.without == TT_None)
            EXPECT_NE(plain, TT_Soldier) << c.what;
        else
            EXPECT_EQ(plain, c.without) << c.what;
        if (c.with == TT_None)
            EXPECT_TRUE(shifted != TT_Soldier && shifted != TT_Vehicle) << c.what;
        else
            EXPECT_EQ(shifted, c.with) << c.what;
    }
    outside();
    EXPECT_EQ(h->povolani, 1) << "the real units are untouched";

    // A class change queued in the lab, which the panel's script allows.
    inside_lab();
    m().Lua->Open();
    m().Lua->ToLua("function canChangeProfession(u, b, c) return -2 end");
    int32_t target = 0;
    for (int32_t cls = 2; cls <= maxclasses && !target; ++cls)
        if (defhumans.classes[size_t(cls)].attacks >= 1 &&
            defhumans.classes[size_t(cls)].attack[1].anim_type !=
                defhumans.classes[1].attack[1].anim_type)
            target = cls;
    ASSERT_NE(target, 0) << "the demo has a class that attacks otherwise than the soldier";
    h->AktivniUtok = 1;
    h->ukol = Task(ukolrekvalifikuj, 0, 0, target);
    ActiveUnit = h;
    zjisti_tlacitka();
    EXPECT_EQ(fictive_human->povolani, target);
    EXPECT_EQ(fictive_human->typ_utoku, defhumans.classes[size_t(target)].attack[1].anim_type);
    // The class being trained counts the same way.
    h->ukol = nullptr;
    h->FActivity = 22;
    h->cimbude = uint8_t(target);
    zjisti_tlacitka();
    EXPECT_EQ(fictive_human->typ_utoku, defhumans.classes[size_t(target)].attack[1].anim_type);
    h->FActivity = 0;
    K_SHIFT = false;
    outside();
}

} // namespace
} // namespace kelm
