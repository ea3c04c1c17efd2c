// The game screen's keys and its texts for the interface scripts: which keys reach the game's
// key handler, the speed keys, and chat and hint texts that reach a real Lua state as quoted
// strings, whatever they hold.
#include "core/startup/global_init.h"
#include "front/game_screen.h"
#include "lua/game_lua.h"
#include "sail/campaign/camp_save.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

class GameScreenKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, 800, 600);
        GameScreen = TDXControl::Create<TGameScreen>(Desktop.get(), 0, 0, 800, 600);
        IsMultiplayerHook = [this] { return multi; };
        InputHooks = {};
        InputHooks.game_key_down = [this](uint32_t key, uint32_t shift) {
            passed.push_back(std::to_string(key) + "/" + std::to_string(shift));
            return true;
        };
        GameScreenCommandHooks = {};
        GameScreenCommandHooks.ShowLoadSave = [this](bool) { passed.push_back("save"); };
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
        InputHooks = {};
        GameScreenCommandHooks = {};
        IsMultiplayerHook = nullptr;
        GameScreen.reset();
        Desktop.reset();
        ActiveForm = nullptr;
        DisabledForms.clear();
        current_speed = 4;
    }
    std::vector<std::string> seen() {
        std::vector<std::string> out;
        lua_State* L = LUAScript->Lua();
        lua_getglobal(L, "seen");
        const int n = int(lua_rawlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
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
        passed.clear();
        GameScreen->FormKeyDown(k, shift);
    }
    bool multi = false;
    std::vector<std::string> passed;
};

TEST_F(GameScreenKeysTest, OnlyTheTableSendsLettersToTheGame) {
    struct Row {
        uint32_t key, shift;
        bool reaches;
    } rows[] = {
        {'A', 0, false},      {'Q', 0, false},     {'Z', 0, true},  {0x7B, 0, true}, // F12
        {'X', 0, true},       {'X', ssAlt, false}, {'E', 0, false}, {'E', ssCtrl, true},
        {'5', 0, true},       {0x61, 0, false},    {0x60, 0, true}, // keypad 1 and 0
        {'X', ssShift, true},
    };
    for (const Row& r : rows) {
        key(r.key, r.shift);
        const std::string expected = std::to_string(r.key) + "/" + std::to_string(r.shift);
        EXPECT_EQ(!passed.empty() && passed.back() == expected, r.reaches)
            << "key " << r.key << " shift " << r.shift;
    }
}

TEST_F(GameScreenKeysTest, SpeedKeysActOnlyInSinglePlayWithoutModifiersOrLock) {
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
    EXPECT_EQ(seen(), std::vector<std::string>{"chat"});
    multi = false;
    key(13, 0);
    EXPECT_TRUE(seen().empty());
}

TEST_F(GameScreenKeysTest, F3SavesOrRestartsByItsModifiers) {
    key(114, 0);
    EXPECT_NE(std::find(passed.begin(), passed.end(), "save"), passed.end());
    key(114, ssAlt);
    EXPECT_EQ(std::find(passed.begin(), passed.end(), "save"), passed.end());
    key(114, ssShift);
    EXPECT_EQ(std::find(passed.begin(), passed.end(), "save"), passed.end());
}

TEST_F(GameScreenKeysTest, ChatLinesReachTheScriptsQuotedLineByLine) {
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
        ASSERT_EQ(got.size(), 1u);
        std::string utf8;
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

TEST_F(GameScreenKeysTest, TheHintLineAndItsTime) {
    SetInterfaceHint(u"Build \"here\"", 0);
    EXPECT_EQ(seen(), std::vector<std::string>{"Build \"here\"|0"});
    EXPECT_EQ(GameScreen->GameWindow->InterfaceHintEndTime, 0u);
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

TEST_F(GameScreenKeysTest, TheSideSwitchPicksTheInterfaceFolders) {
    LUAScript->ToLua("function FROMQV_CHANGEINTERFACE(n) seen[#seen + 1] = 'nation ' .. n end "
                     "function FROMQV_SETGAMEWINDOW() end "
                     "function FROMQV_DISPLAY_STRINGS_ADJUST_TOP() end");
    InterfPath = InterfPath2 = "old\\";
    campaign.side = -1; // outside a campaign the interface side counts
    GameScreen->SetSide(0);
    EXPECT_EQ(InterfPath, "Alien\\");
    EXPECT_EQ(InterfPath2, "old\\");
    EXPECT_EQ(LastInterfSide, 0);
    EXPECT_TRUE(seen().empty());
    GameScreen->SetSide(5);
    EXPECT_EQ(InterfPath, "Rus\\");
    EXPECT_EQ(InterfPath2, "Rus\\800\\");
    EXPECT_EQ(InterfPathGameScreen, "Rus\\800\\GameScreen\\");
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 2"});
    GameScreen->SetSide(7);
    EXPECT_EQ(InterfPath2, "Amer\\640\\");
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 1"});
    // A campaign's side holds whatever the interface side is.
    campaign.side = 2;
    GameScreen->SetSide(7);
    EXPECT_EQ(seen(), std::vector<std::string>{"nation 2"});
    campaign.side = -1;
}

} // namespace
} // namespace kelm
