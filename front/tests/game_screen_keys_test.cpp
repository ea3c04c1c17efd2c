// The game screen's keys and its texts for the interface scripts: which keys reach the game's
// key handler, the speed keys, and chat and hint texts that reach a real Lua state as quoted
// strings, whatever they hold.
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "core/startup/kelm_init.h"
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "drawing/minimap.h"
#include "faces/interface/unit_faces.h"
#include "front/game_hints.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/interface_bindings.h"
#include "front/interface_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "platform/display/window.h"
#include "render/ogl_texture.h"
#include "rules/game_data.h"
#include "sail/campaign/camp_save.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <optional>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Runs a real game screen and Lua state. What the screen passes to the game lands in passed, what
// it tells the scripts lands in the Lua table seen, and the tests compare the two lists with what
// a key or call should cause.
class GameScreenKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop is the screen's parent, so it is created first and released last.
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, 800, 600);
        GameScreen = TDXControl::Create<TGameScreen>(Desktop.get(), 0, 0, 800, 600);
        IsMultiplayerHook = [this] { return multi; };
        InputHooks = {};
        // Each key is noted as code and modifiers, so X without modifiers reads "88/0".
        InputHooks.game_key_down = [this](uint32_t key, uint32_t shift) {
            passed.push_back(std::to_string(key) + "/" + std::to_string(shift));
            return true;
        };
        GameScreenCommandHooks = {};
        GameScreenCommandHooks.ShowLoadSave = [this](bool) { passed.push_back("save"); };
        // Questions are answered with no, so a key that asks first has no further effect in these
        // tests.
        GameScreenCommandHooks.Ask = [](int32_t) { return false; };
        current_speed = 4;
        GameSpeedLocked = 0;
        LUAScript = std::make_unique<TLUA>();
        LUAScript->Open();
        // The interface's functions, recording what they were given.
        LUAScript->ToLua(
            "seen = {} "
            "function FROMQV_ADDCHAT(t) seen[#seen + 1] = t.TEXT .. '|' .. t.TYPE end "
            "function FROMQV_INGAME_HINT(t) seen[#seen + 1] = t.HINT .. '|' .. t.TIME end "
            "function FROMQV_SHOWCHAT() seen[#seen + 1] = 'chat' end");
    }
    void TearDown() override {
        LUAScript.reset();
        // The hooks capture this test object, so they are cleared before it goes away.
        InputHooks = {};
        GameScreenCommandHooks = {};
        IsMultiplayerHook = nullptr;
        GameScreen.reset();
        Desktop.reset();
        ActiveForm = nullptr;
        DisabledForms.clear();
        current_speed = 4;
    }
    // Every nation's hint definitions exist and read as TEXT.
    static void UseHintFiles(const char* text) {
        // The hooks capture the pointer and not the text, so the text must outlive them, as string
        // literals do. TearDown leaves the file hooks alone: a test that calls this has to reset
        // them itself.
        GameFileHooks.Exists = [](const std::string&) { return true; };
        GameFileHooks.AssignTextFile = [text](TTextFile& txt, const std::string& name) {
            const std::string t = text;
            txt.AssignMemory(name, std::vector<uint8_t>(t.begin(), t.end()));
        };
    }
    static constexpr const char* kOneHint =
        "fileformat 2 id 1 filename e.tga animcount 1 speed 0 loop 0";
    // Returns what the scripts were told since the last call and empties the table, so each check
    // sees only its own step. A call with the result ignored serves to drop earlier records.
    std::vector<std::string> seen() {
        std::vector<std::string> out;
        lua_State* L = LUAScript->Lua();
        lua_getglobal(L, "seen");
        const int n = int(lua_rawlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            // The string is copied with its length, so zero bytes inside would survive. The copy
            // is made before the pop, since Lua keeps the pointer valid only while the value is in
            // use.
            size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            out.emplace_back(s ? std::string(s, len) : "<nil>");
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        LUAScript->ToLua("seen = {}");
        return out;
    }
    void key(uint32_t k, uint32_t shift) {
        // Clearing first ties the record to this one key.
        passed.clear();
        GameScreen->FormKeyDown(k, shift);
    }
    bool multi = false;
    std::vector<std::string> passed;
};

TEST_F(GameScreenKeysTest, OnlyTheTableSendsLettersToTheGame) {
    struct Row {
        uint32_t key, shift;
        // The table holds both outcomes for the same letter: X passes alone and with Shift but not
        // with Alt, and E passes only with Ctrl.
        bool reaches;
    } rows[] = {
        {'A', 0, false},      {'Q', 0, false},     {'Z', 0, true},  {0x7B, 0, true}, // F12
        {'X', 0, true},       {'X', ssAlt, false}, {'E', 0, false}, {'E', ssCtrl, true},
        {'5', 0, true},       {0x61, 0, false},    {0x60, 0, true}, // keypad 1 and 0
        {'X', ssShift, true},
    };
    for (const Row& r : rows) {
        key(r.key, r.shift);
        // The last record must match both code and modifiers, so something else the screen did
        // with the key does not count as passing it on.
        const std::string expected = std::to_string(r.key) + "/" + std::to_string(r.shift);
        EXPECT_EQ(!passed.empty() && passed.back() == expected, r.reaches)
            << "key " << r.key << " shift " << r.shift;
    }
}

TEST_F(GameScreenKeysTest, SpeedKeysActOnlyInSinglePlayWithoutModifiersOrLock) {
    // Key 109 lowers the speed and key 107 raises it, each tested twice over at its end of the
    // range, 0 and 7, where it must stop. Key 111 goes straight back to 4.
    current_speed = 1;
    key(109, 0);
    EXPECT_EQ(current_speed, 0);
    key(109, 0);
    EXPECT_EQ(current_speed, 0);
    current_speed = 7;
    key(107, 0);
    EXPECT_EQ(current_speed, 7);
    key(111, 0);
    EXPECT_EQ(current_speed, 4);
    // From here on the speed is 4, away from both ends, so an unchanged value means that the key
    // was refused and not that a limit held it.
    key(107, ssShift);
    EXPECT_EQ(current_speed, 4);
    GameSpeedLocked = 1;
    key(107, 0);
    EXPECT_EQ(current_speed, 4);
    GameSpeedLocked = 0;
    multi = true;
    key(107, 0);
    EXPECT_EQ(current_speed, 4);
    // Enter opens the chat in multiplayer only.
    key(13, 0);
    // Reading the records also empties them, so the single-play press below starts from an empty
    // list.
    EXPECT_EQ(seen(), std::vector<std::string>{"chat"});
    multi = false;
    key(13, 0);
    EXPECT_TRUE(seen().empty());
}

TEST_F(GameScreenKeysTest, F3SavesOrRestartsByItsModifiers) {
    // Without modifiers the key opens the save dialog; with Alt or Shift it must not.
    key(114, 0);
    EXPECT_NE(std::find(passed.begin(), passed.end(), "save"), passed.end());
    key(114, ssAlt);
    EXPECT_EQ(std::find(passed.begin(), passed.end(), "save"), passed.end());
    key(114, ssShift);
    EXPECT_EQ(std::find(passed.begin(), passed.end(), "save"), passed.end());
}

TEST_F(GameScreenKeysTest, ChatLinesReachTheScriptsQuotedLineByLine) {
    // A line break splits the text into separate calls with the same type, and the carriage return
    // goes with it. A break at the end adds no empty line, yet a wholly empty text is still sent
    // as one.
    AddToChatLog(u"a\r\nb", 3);
    EXPECT_EQ(seen(), (std::vector<std::string>{"a|3", "b|3"}));
    AddToChatLog(u"last\n", 1);
    EXPECT_EQ(seen(), std::vector<std::string>{"last|1"});
    AddToChatLog(u"", 2);
    EXPECT_EQ(seen(), std::vector<std::string>{"|2"});
    // Texts from peers are data, never code.
    const std::u16string hostile[] = {
        u"\"}) os.exit() --", u"]] seen = nil --[[",
        u"\\\" ..",           u"\u017elu\u0165ou\u010dk\u00fd k\u016f\u0148",
        u"a'b\"c\\d\te",
    };
    for (const std::u16string& text : hostile) {
        AddToChatLog(text, 0);
        const std::vector<std::string> got = seen();
        // One record per text shows that it neither split the statement nor replaced the table.
        ASSERT_EQ(got.size(), 1u);
        std::string utf8;
        // Builds the expected UTF-8 by hand. Two bytes are enough because these characters lie
        // below U+0800: U+017E becomes C5 BE.
        for (char16_t c : text) {
            if (c < 0x80) {
                utf8 += char(c);
            } else {
                utf8 += char(0xC0 | (c >> 6));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
        EXPECT_EQ(got[0], utf8 + "|0");
    }
}

TEST_F(GameScreenKeysTest, TextTypedOnTheGameScreenReachesEveryPeersScriptsAsAString) {
    // The game's hooks: the Lua-text order runs FROMQV_LUATEXT_COMMAND in the game's Lua.
    OrderHooks.LuaTextCommand = RunLuaTextCommand;
    // The scripts' side of the path: this function turns the typed text into an order in the
    // queue, and the order's execution calls the script function defined next.
    lua_register(LUAScript->Lua(), "QV_TEXT_COMMAND_KGUI", QV_TEXT_COMMAND_KGUI);
    LUAScript->ToLua("function FROMQV_LUATEXT_COMMAND(t) seen[#seen + 1] = t.TEXT .. '|' .. "
                     "t.SIDE end");
    // The side travels with the order and comes back as the "|2" at the end of each record.
    ktery_hrac = 2;
    tick = 5;
    // The order's text ends at its first ";", so the texts hold none.
    const std::string typed[] = {"gg",
                                 "\"}) os.exit() --",
                                 "]] seen = nil --[[",
                                 "]==] x = 1 --[==[",
                                 "a'b\"c\\d\te",
                                 "\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd"};
    for (const std::string& text : typed) {
        // The queue must be empty, so that the single order found after the call is the one just
        // typed.
        msg_init();
        lua_State* L = LUAScript->Lua();
        // The text goes in as a Lua value and not as source, so any quoting seen later is the
        // game's own work.
        lua_pushlstring(L, text.data(), text.size());
        lua_setglobal(L, "typed");
        LUAScript->ToLua("QV_TEXT_COMMAND_KGUI(typed)");
        ASSERT_EQ(order_queue.size(), 1u) << text;
        // What every peer's executor does with the order as it arrives.
        const std::string order = order_queue.front().body;
        // The body was copied first, because this empties the queue it came from.
        msg_init();
        zpracuj_novy_prikaz(order);
        EXPECT_EQ(seen(), std::vector<std::string>{text + "|2"}) << order;
    }
    // TearDown does not touch the order hooks, so they are cleared here.
    OrderHooks = {};
    msg_init();
}

TEST_F(GameScreenKeysTest, DisplayStringsReachTheScriptsQuotedFifteenEveryTime) {
    // Counts all the table's entries and reports the first three and the last, which shows the
    // fixed size as well as the contents.
    LUAScript->ToLua("function FROMQV_DISPLAY_STRINGS(t) "
                     "local n = 0 for _ in pairs(t) do n = n + 1 end "
                     "seen[#seen + 1] = n .. '|' .. t[1] .. '|' .. t[2] .. '|' .. t[3] .. '|' .. "
                     "t[15] end");
    const int32_t saved = nrvypisu;
    // Only the first nrvypisu lines are current. With two of them, the third is sent as an empty
    // string although its old text is still stored, and the caret of the first becomes #C for the
    // scripts.
    rvypisy[0] = u"a^b";
    rvypisy[1] = u"\"}) os.exit() --";
    rvypisy[2] = u"left over";
    nrvypisu = 2;
    animtext_r_draw();
    EXPECT_EQ(seen(), std::vector<std::string>{"15|a#Cb|\"}) os.exit() --||"});
    // With no current line all fifteen still go out, empty, so the scripts overwrite what they
    // showed before.
    nrvypisu = 0;
    animtext_r_draw();
    EXPECT_EQ(seen(), std::vector<std::string>{"15||||"});
    nrvypisu = saved;
    rvypisy[0].clear();
    rvypisy[1].clear();
    rvypisy[2].clear();
}

TEST_F(GameScreenKeysTest, TheHintLineAndItsTime) {
    // A time of 0 sets no end, so the hint has no moment at which it runs out.
    SetInterfaceHint(u"Build \"here\"", 0);
    EXPECT_EQ(seen(), std::vector<std::string>{"Build \"here\"|0"});
    EXPECT_EQ(GameScreen->GameWindow->InterfaceHintEndTime, 0u);
    // An empty hint has nothing to time out, so its 5000 is sent as 0.
    SetInterfaceHint(u"", 5000);
    EXPECT_EQ(seen(), std::vector<std::string>{"|0"});
    SetInterfaceHint(u"x", 5000);
    EXPECT_EQ(seen(), std::vector<std::string>{"x|5000"});
    EXPECT_NE(GameScreen->GameWindow->InterfaceHintEndTime, 0u);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The error callback below captures nothing, so it reaches its list through this function's
// static. The list lasts across tests and is cleared before use.
std::vector<std::string>& GameHintsTestErrors() {
    static std::vector<std::string> errors;
    return errors;
}

TEST_F(GameScreenKeysTest, TheSideSwitchPicksTheInterfaceFolders) {
    BindGameWindowLua();
    LUAScript->ToLua("function FROMQV_CHANGEINTERFACE(n) seen[#seen + 1] = 'nation ' .. n end "
                     "function FROMQV_SETGAMEWINDOW() end "
                     "function FROMQV_DISPLAY_STRINGS_ADJUST_TOP() end");
    // A recognisable old value shows which paths a switch leaves alone.
    InterfPath = InterfPath2 = "old\\";
    campaign.side = -1; // outside a campaign the interface side counts
    // Each nation's hint definitions, read again at every switch.
    std::vector<std::string> read;
    UseHintFiles(kOneHint);
    // Replaces only the existence check, to record the names asked for; the text still comes from
    // the hook set before. It refers to a local list, so the hooks are reset before the test ends.
    GameFileHooks.Exists = [&read](const std::string& name) {
        read.push_back(name);
        return true;
    };
    // Side 0 changes only the first path and the portraits' folder. The picture path stays as it
    // was, and neither the scripts nor the hint definitions are touched, which is why the read
    // list below holds two names for three switches.
    GameScreen->SetSide(0);
    EXPECT_EQ(InterfPath, "Alien\\");
    EXPECT_EQ(InterfaceFolder, "Alien\\");
    EXPECT_EQ(InterfPath2, "old\\");
    EXPECT_EQ(LastInterfSide, 0);
    EXPECT_TRUE(seen().empty());
    // The scripts get a nation and not the side: side 5 is nation 2, and side 7 is nation 1 with
    // the 640 pictures.
    GameScreen->SetSide(5);
    EXPECT_EQ(InterfPath, "Rus\\");
    EXPECT_EQ(InterfaceFolder, "Rus\\") << "the vehicles' portraits follow the interface";
    EXPECT_EQ(InterfPath2, "Rus\\800\\");
    EXPECT_EQ(InterfPathGameScreen, "Rus\\800\\GameScreen\\");
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 2"});
    GameScreen->SetSide(7);
    EXPECT_EQ(InterfPath2, "Amer\\640\\");
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 1"});
    EXPECT_EQ(read, (std::vector<std::string>{"Interface\\HintDefRus.txt",
                                              "Interface\\HintDefAmer.txt"}));
    // The hint pictures follow the path chosen by the latest switch.
    EXPECT_EQ(GameHintsParams[1].FName, "Amer\\640\\GameScreen\\e.tga");
    // The map view takes the place the scripts gave its element; an unknown element is an error
    // in the GUI's words and changes nothing.
    KGUI_MakeDesktop(800, 600);
    TKGUI_Element* view = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    ASSERT_TRUE(view);
    // The element's place has fractions, which are cut and not rounded: 10.7 gives 10 and 600.9
    // gives 600.
    view->FX = 10.7;
    view->FY = 20;
    view->FW = 600.9;
    view->FH = 400;
    // Lets the error go to the callback set below, where the test can read its words.
    SError_Allowed = true;
    GameHintsTestErrors().clear();
    SError_Callback = [](const std::string& type, const std::string& message, void*) {
        GameHintsTestErrors().push_back(type + ": " + message);
    };
    const TLuaApiFunction set = GetLuaApiFunction("QV_GAMEWINDOW_SET");
    ASSERT_TRUE(set);
    lua_State* L = LUAScript->Lua();
    // The function is called directly on this stack, so old values must go first for the argument
    // to be at index 1.
    lua_settop(L, 0);
    lua_pushinteger(L, 99999);
    set(L);
    EXPECT_EQ(GameHintsTestErrors(),
              std::vector<std::string>{"GameScreen_Set: Unable to find Element with ID <99999>"});
    EXPECT_EQ(KGUI_GameWindowID, -1);
    lua_settop(L, 0);
    lua_pushinteger(L, view->FID);
    set(L);
    lua_settop(L, 0);
    EXPECT_EQ(KGUI_GameWindowID, view->FID);
    // Binding the element only stores its ID; the view is checked at the element's place after
    // this switch.
    GameScreen->SetSide(1);
    EXPECT_EQ(GameScreen->GameWindow->Left, 10);
    EXPECT_EQ(GameScreen->GameWindow->Top, 20);
    EXPECT_EQ(GameScreen->GameWindow->Width, 600);
    EXPECT_EQ(GameScreen->GameWindow->Height, 400);
    // The ID refers to an element of the tree that is freed next, so the binding is dropped first.
    KGUI_GameWindowID = -1;
    SError_Callback = nullptr;
    KGUI_FreeTree();
    ResetGameFileHooks();
    // A campaign's side holds whatever the interface side is.
    seen();
    // Side 7 alone would give nation 1, as above; the campaign's side 2 wins and gives nation 2.
    campaign.side = 2;
    UseHintFiles(kOneHint);
    GameScreen->SetSide(7);
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 2"});
    campaign.side = -1;
    ResetGameFileHooks();
}

TEST_F(GameScreenKeysTest, TheSideSwitchHidesThePauseLabelResetsTheMinimapAndAsksForTheFilms) {
    LUAScript->ToLua("function FROMQV_CHANGEINTERFACE(n) end "
                     "function FROMQV_SHOWFILMS(on) seen[#seen + 1] = 'films ' .. tostring(on) end "
                     "function FROMQV_SETGAMEWINDOW() end "
                     "function FROMQV_DISPLAY_STRINGS_ADJUST_TOP() end");
    // A file with only its format line is complete and defines no hints.
    UseHintFiles("fileformat 2");
    KGUI_MakeDesktop(800, 600);
    TKGUI_Element* label = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    TKGUI_Element* film = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    ASSERT_TRUE(label && film);
    KGUI_PausedLabel = label->FID;
    KGUI_Film1 = film->FID;
    // Values other than the expected ones are set first, so that the reset of the width and the
    // new drawing time can be seen.
    GameHintsWidth = 300;
    LastDrawMinimap = LastPrepareMinimap = 0;
    // The films are shown: nothing is asked of the scripts about them.
    GameScreen->SetSide(1);
    EXPECT_FALSE(label->FVisible);
    EXPECT_EQ(GameHintsWidth, 0);
    EXPECT_NE(LastDrawMinimap, 0u) << "the minimap is drawn anew for the new interface";
    EXPECT_TRUE(seen().empty());
    // Hidden films, or none bound, are asked for.
    film->SetVisible(false);
    GameScreen->SetSide(2);
    KGUI_Film1 = 0;
    GameScreen->SetSide(3);
    EXPECT_EQ(seen(), (std::vector<std::string>{"films true", "films true"}));
    // The label's ID must not outlive the element it names.
    KGUI_PausedLabel = 0;
    KGUI_FreeTree();
    ResetGameFileHooks();
}

// The editor's request after the player's side changed: the next update of a running game
// switches to the same interface side again, which lists the units' faces anew.
TEST_F(GameScreenKeysTest, AnInterfaceRebuildRequestSwitchesTheSideAgainOnTheNextRunningUpdate) {
    LUAScript->ToLua("function FROMQV_CHANGEINTERFACE(n) seen[#seen + 1] = 'nation ' .. n end "
                     "function FROMQV_SHOWFILMS(on) end "
                     "function FROMQV_SETGAMEWINDOW() end "
                     "function FROMQV_DISPLAY_STRINGS_ADJUST_TOP() end");
    UseHintFiles("fileformat 2");
    // The interface side is a global that TearDown does not restore, so it is kept for the end of
    // the test.
    const int32_t side = InterfSide;
    InterfSide = 5;
    // Differs from the requested side 5, so the value found after the update proves that the
    // switch took place.
    LastInterfSide = 0;
    campaign.side = -1;
    // Starts as false so that the switch itself has to set it.
    jednotky_zmeneny = false;
    interface_rebuild_request = true;
    GameRunning = false;
    GameScreen->Idle();
    EXPECT_TRUE(interface_rebuild_request) << "no game runs: the request waits";
    EXPECT_TRUE(seen().empty());
    GameRunning = true;
    DisableGameScreenIdle = true; // no ticks: the update itself is what counts
    GameScreen->Idle();
    EXPECT_FALSE(interface_rebuild_request);
    EXPECT_EQ(LastInterfSide, 5);
    EXPECT_TRUE(jednotky_zmeneny) << "the faces are listed anew";
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 2"});
    // The request was cleared by the update before, so this one must not switch again.
    GameScreen->Idle();
    EXPECT_TRUE(seen().empty()) << "once per request";
    DisableGameScreenIdle = false;
    GameRunning = false;
    InterfSide = side;
    ResetGameFileHooks();
}

TEST_F(GameScreenKeysTest, ThePointerOverAnInterfaceElementIsOverTheInterface) {
    // The view fills the left half; the right half of the screen is the interface.
    GameScreen->GameWindow->Width = 400;
    GameScreen->GameWindow->Height = 600;
    KGUI_MakeDesktop(800, 600);
    GameScreen->SetVisible(true);
    TKGUI_Element* panel = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    ASSERT_TRUE(panel);
    // The panel covers 0 to 100 across and 500 to 600 down, inside the view's left half. The point
    // 50, 550 is on it, while 150, 550 is beside it and over the map again.
    panel->FX = 0;
    panel->FY = 500;
    panel->FW = 100;
    panel->FH = 100;
    InputHooks = {};
    auto move = [](int32_t x, int32_t y) {
        // The message packs the position into one number, x in the low 16 bits and y in the high
        // 16.
        Desktop->HandleMsg(platform::WM_MOUSEMOVE, 0, intptr_t(uint32_t(x) | (uint32_t(y) << 16)));
        return MouseInInterface;
    };
    EXPECT_FALSE(move(200, 200)) << "over the map";
    EXPECT_TRUE(move(600, 200)) << "over the screen beside the view";
    EXPECT_TRUE(move(50, 550)) << "over an element lying on the view";
    EXPECT_FALSE(move(150, 550));
    // The screen is hidden again before the interface tree is freed.
    GameScreen->SetVisible(false);
    KGUI_FreeTree();
}

// A fresh map view has had no mouse event: the pointer is nowhere, so the edges do not scroll the
// view towards the corner a zero position would name; the first event places it.
TEST_F(GameScreenKeysTest, TheViewHasNoPointerUntilItsFirstMouseEvent) {
    // The mouse the map view reads, as the game's wiring binds it.
    InputHooks.MouseState = GameWindowMouseState;
    // Replaces the screen's view with a new one, so no event from earlier can have given it a
    // pointer.
    GameScreen->GameWindow = TDXControl::Create<TGameWindow>(GameScreen.get(), 0, 0, 640, 480);
    ASSERT_TRUE(InputHooks.MouseState);
    // No position is reported at all, which a reader can tell apart from a pointer at 0, 0.
    EXPECT_FALSE(InputHooks.MouseState().has_value());
    TDXEvent enter;
    // Entering the view is enough to place the pointer; no movement has to follow.
    enter.Typ = TDXEventType::evMouseEnter;
    enter.IsMouseEv = true;
    enter.X = 320;
    enter.Y = 2;
    GameScreen->GameWindow->HandleEvent(enter);
    const std::optional<TMouseState> m = InputHooks.MouseState();
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->x, 320);
    EXPECT_EQ(m->y, 2);
    GameScreen->GameWindow.reset();
}

} // namespace
} // namespace kelm
