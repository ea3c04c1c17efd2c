// A mission's own texts through the mission load's step and QV_LOCAL_LANG: the texts of the
// mission's locallang.wri, "\n" as a carriage return, numbers that name nothing, a mission
// without the file keeping the texts before it, and the map script included after the texts.
#include "core/text/file_hooks.h"
#include "core/text/local_lang.h"
#include "front/local_texts.h"
#include "front/tests/support/front_wiring.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "session/mission/mission_load.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

std::vector<std::string> Opened;
std::string Included;

std::unique_ptr<TStream> FakeLoader(const std::string& name, bool) {
    Opened.push_back(name);
    if (name != "Missions\\first\\locallang.wri") return nullptr;
    const std::u16string Text = u"\uFEFF12 = Hello\\nthere\r7=a=b\r12x=no\r40001=no\r5=\u017Dluv";
    std::vector<uint8_t> Bytes;
    for (char16_t C : Text) {
        Bytes.push_back(uint8_t(C & 0xFF));
        Bytes.push_back(uint8_t(C >> 8));
    }
    return std::make_unique<TMemoryStream>(Bytes);
}

TEST(LocalTexts, TheMissionLoadReadsTheTextsBeforeTheMapScript) {
    InstallGameLuaApi();
    InstallLocalTexts();
    ASSERT_TRUE(MissionLoadHooks.local_texts_and_map_script);
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    const TCustomFileLoader SavedLoader = CustomFileLoader;
    CustomFileLoader = FakeLoader;
    Opened.clear();
    Included.clear();
    CustomInclude = [](const std::string& name) {
        Included = name + (GetLocalLang(7).empty() ? " before" : " after");
        return false;
    };

    MissionLoadHooks.local_texts_and_map_script("first");
    EXPECT_EQ(Opened, std::vector<std::string>{"Missions\\first\\locallang.wri"});
    EXPECT_EQ(Included, "%map%Missions\\first\\map after");
    struct Case {
        const char* expression;
        const char* text;
    } cases[] = {
        {"QV_LOCAL_LANG(12)", "Hello\rthere"},
        {"QV_LOCAL_LANG(12.7)", "Hello\rthere"},
        {"QV_LOCAL_LANG(7)", "a=b"},
        {"QV_LOCAL_LANG(5)", "\xC5\xBDluv"},
        {"QV_LOCAL_LANG(6)", ""},
        {"QV_LOCAL_LANG(-1)", ""},
        {"QV_LOCAL_LANG(40001)", ""},
        {"QV_LOCAL_LANG(1e300)", ""},
        {"QV_LOCAL_LANG()", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::LuaEvalText(*LUAScript, c.expression), c.text) << c.expression;

    // A mission without the file keeps the texts of the one before.
    MissionLoadHooks.local_texts_and_map_script("second");
    EXPECT_EQ(test::LuaEvalText(*LUAScript, "QV_LOCAL_LANG(7)"), "a=b");
    EXPECT_EQ(Included, "%map%Missions\\second\\map after");

    CustomInclude = nullptr;
    CustomFileLoader = SavedLoader;
    MissionLoadHooks.local_texts_and_map_script = nullptr;
    FreeLocalLangs();
    LUAScript.reset();
    LUA_CustomRegister = nullptr;
}

} // namespace
} // namespace kelm
