// The OpenAL functions as the interface scripts call them: loading through the game's file
// loader, ids as texts or numbers, the results of missing and unreadable files, volumes in
// thousandths, and the refusal of ids and channels that are not right.
#include "core/diag/serr.h"
#include "core/text/file_hooks.h"
#include "lua/lua_register.h"
#include "sound/oal_lua.h"
#include "sound/tests/oal_fixture.h"

#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>
#include <map>

namespace kelm {
namespace {

// Runs the script functions in a real Lua 5.2 state and compares what Lua gets back with the state
// of the sound system behind it. A load goes from Lua through CustomFileLoader to TestLoader,
// which serves the bytes placed in Files and notes the request in Opened. Refused arguments arrive
// in Errors through the SError_Callback hook. These three are globals because the hooks are plain
// functions without access to the fixture, so SetUp empties them before a test. Callbacks of
// sounds run in the same Lua state, so a script can record them in its own tables.
std::map<std::string, std::vector<uint8_t>> Files;
std::vector<std::string> Opened;
std::vector<std::string> Errors;

// The name has to match a key of Files exactly, slashes and case included. A request is noted
// before the lookup, so missing files show up in Opened too.
std::unique_ptr<TStream> TestLoader(const std::string& name, bool localise) {
    Opened.push_back(name + (localise ? " (localised)" : ""));
    auto it = Files.find(name);
    if (it == Files.end()) return nullptr;
    return std::make_unique<TMemoryStream>(it->second);
}

void RecordError(const std::string& type, const std::string& message, void*) {
    Errors.push_back(type + ": " + message);
}

// The Run for Lua code declared here hides the base class's Run for milliseconds. Tests that
// render sound therefore have to write OALTest::Run.
class OALLuaTest : public test::OALTest {
protected:
    void SetUp() override {
        OALTest::SetUp();
        LUARegister_OAL();
        L_ = luaL_newstate();
        luaL_openlibs(L_);
        for (const char* name : {"OAL_LOAD", "OAL_PLAY", "OAL_PAUSE", "OAL_STOP", "OAL_FREE",
                                 "OAL_PLAYING", "QV_OAL_LOAD", "QV_OAL_PLAY", "QV_OAL_PAUSE",
                                 "QV_OAL_STOP", "QV_OAL_FREE", "QV_OAL_PLAYING", "OAL_SETVOLUME"}) {
            // Checked one by one, so that a name the registration lacks is reported by itself and
            // not later as a Lua error about calling nil.
            ASSERT_NE(GetLuaApiFunction(name), nullptr) << name;
            lua_register(L_, name, GetLuaApiFunction(name));
        }
        // A callback's text receives the name OAL_SSLOOP or OAL_SSSTOP, not a number. Lua can
        // resolve it only if these globals exist.
        Run("VOLUME_MUSIC=0; VOLUME_EFFECTS=1; OAL_SSSTOP=0; OAL_SSLOOP=1");
        // The loader hook outlives the test, so the earlier one is kept and TearDown puts it back.
        previousLoader_ = CustomFileLoader;
        CustomFileLoader = TestLoader;
        Files.clear();
        Opened.clear();
        Errors.clear();
        SError_Callback = RecordError;
        // Callbacks run in this state.
        OALRunLua = [this](const std::string& statement) { Run(statement); };
    }
    void TearDown() override {
        SError_Callback = nullptr;
        CustomFileLoader = previousLoader_;
        lua_close(L_);
        OALTest::TearDown();
    }
    void Run(const std::string& code) {
        // A Lua error shows its message in the failure. The assertion leaves only this function,
        // so the test itself goes on with its next line.
        ASSERT_EQ(luaL_dostring(L_, code.c_str()), 0) << lua_tostring(L_, -1);
    }
    // The value of a Lua expression as "type:text".
    std::string Eval(const std::string& expression) {
        // A chunk run by luaL_dostring discards the value of a bare expression, so it is stored in
        // a global first and read from there.
        Run("__v = " + expression);
        lua_getglobal(L_, "__v");
        // The type is read before lua_tostring, which turns a number on the stack into a string.
        // The prefix is what tells the text "-1" from the number -1.
        std::string out = std::string(luaL_typename(L_, -1)) + ":";
        // lua_tostring gives null for booleans and nil. Booleans are therefore spelled out, and
        // nil stays as "nil:" with nothing after it.
        if (lua_isboolean(L_, -1))
            out += lua_toboolean(L_, -1) ? "true" : "false";
        else if (!lua_isnil(L_, -1))
            out += lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return out;
    }

    lua_State* L_ = nullptr;
    TCustomFileLoader previousLoader_ = nullptr;
};

TEST_F(OALLuaTest, AStreamedLoopingOggCallsItsFunctionWithTheLoopValue) {
    // The key has a backslash although the script asks with a slash: the name is converted before
    // the loader sees it.
    Files["music\\theme.OGG"] = test::ReadTestFile("short_mono.ogg");
    Run("restarts = {} function Again(v) restarts[#restarts + 1] = v end");
    EXPECT_EQ(Eval("OAL_LOAD('music/theme.OGG', true, true, 'Again(%data)', VOLUME_MUSIC)"),
              "string:0");
    EXPECT_EQ(Opened, std::vector<std::string>{"music\\theme.OGG (localised)"});
    ASSERT_TRUE(OALSoundSystem->GetSound(0)->OGGStream) << "streamed";
    Run("OAL_PLAY(0, 0, 0, 0)");
    // The file lasts about 0.25 s, so 800 ms hold about three restarts and the check for two has
    // room to spare.
    OALTest::Run(800);
    // The value 1 is OAL_SSLOOP: the stored text becomes Again(OAL_SSLOOP) and Lua looks the name
    // up.
    EXPECT_EQ(Eval("#restarts >= 2 and restarts[1] == 1 and restarts[2] == 1"), "boolean:true");
    EXPECT_EQ(Eval("OAL_PLAYING('0')"), "boolean:true");
}

TEST_F(OALLuaTest, LoadResultsArgumentsAndIdsAsTextOrNumber) {
    Files["a.wav"] = test::MakeWav(22050);
    Files["b.ogg"] = test::ReadTestFile("short_mono.ogg");
    // Four bytes are too few for any header, so the loader finds the file but the reader refuses
    // it.
    Files["noise.wav"] = {1, 2, 3, 4};
    Files["noext"] = test::MakeWav(100);
    // The order of the cases matters, since ids count up from 0 and failed loads use none. A
    // missing file answers with a number, an unreadable one with a text.
    struct Case {
        const char* call;
        const char* result;
    } cases[] = {
        {"OAL_LOAD('missing.wav')", "number:-1"},
        {"OAL_LOAD('noise.wav')", "string:-1"},
        {"OAL_LOAD('a.wav')", "string:0"},
        {"OAL_LOAD('a.wav', false, true)", "string:1"}, // a WAV is never streamed
        {"OAL_LOAD('b.ogg', false, false)", "string:2"},
        {"QV_OAL_LOAD('noext', true, false, 'x()', 3)", "string:3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    EXPECT_FALSE(OALSoundSystem->GetSound(1)->OGGStream);
    EXPECT_FALSE(OALSoundSystem->GetSound(2)->OGGStream);
    // These references point at the system's own items, so `full` must not be read after
    // OAL_FREE(3) below.
    const TOAL_SoundItem& plain = *OALSoundSystem->GetSound(0);
    EXPECT_FALSE(plain.Loop);
    EXPECT_TRUE(plain.Callback.empty());
    EXPECT_EQ(plain.VolumeID, 0);
    const TOAL_SoundItem& full = *OALSoundSystem->GetSound(3);
    EXPECT_TRUE(full.Loop);
    EXPECT_EQ(full.Callback, "x()");
    EXPECT_EQ(full.VolumeID, 3);

    // Nothing is rendered or ticked from here on, so the states seen come from the calls alone.
    Run("OAL_PLAY(3, 1, 2, 3)");
    EXPECT_EQ(Eval("OAL_PLAYING('3')"), "boolean:true");
    // Two pauses cancel out, which also shows that both names and both forms of the id reach the
    // same sound.
    Run("QV_OAL_PAUSE('3')");
    Run("OAL_PAUSE(3)");
    EXPECT_EQ(OALSoundSystem->GetSound(3)->State, TOAL_SoundState::ssPlay);
    Run("OAL_STOP('3')");
    EXPECT_EQ(Eval("QV_OAL_PLAYING(3)"), "boolean:false");
    Run("OAL_FREE(3)");
    EXPECT_EQ(OALSoundSystem->GetSound(3), nullptr);
    // Asking after an unknown id is an ordinary question: it answers false and, as the next check
    // shows, reports nothing.
    EXPECT_EQ(Eval("OAL_PLAYING(99)"), "boolean:false");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(OALLuaTest, VolumesAreThousandthsOfTheChannelGain) {
    Files["m.wav"] = test::MakeWav(22050);
    Run("id = OAL_LOAD('m.wav', true, false, '', VOLUME_MUSIC) OAL_PLAY(id, 0, 0, 0)");
    Run("OAL_SETVOLUME(VOLUME_MUSIC, 500)");
    EXPECT_FLOAT_EQ(OALSoundSystem->Volume(VOLUME_MUSIC), 0.5f);
    EXPECT_FLOAT_EQ(SourceGain(0), 0.5f);
    // The fraction is dropped before the division: 1500.7 becomes 1500 and then 1.5, not 1.5007.
    // Gains above 1 are accepted.
    Run("OAL_SETVOLUME(VOLUME_EFFECTS, 1500.7)");
    EXPECT_FLOAT_EQ(OALSoundSystem->Volume(VOLUME_EFFECTS), 1.5f);
}

TEST_F(OALLuaTest, IdsAndChannelsThatAreNotRightAreReportedAndChangeNothing) {
    Files["s.wav"] = test::MakeWav(22050);
    // The sound loops, so it cannot end by itself and the checks below would notice a call that
    // wrongly reached it.
    Run("OAL_LOAD('s.wav', true)");
    Run("OAL_PLAY(0, 0, 0, 0)");
    // Near misses among the ids: a fraction, a trailing space, an empty text and a number beyond
    // 32 bits. Volume channels run from 0 to 50, so 51 and -1 lie just outside.
    const char* calls[] = {
        "OAL_PLAY('x', 0, 0, 0)", "OAL_STOP(nil)",          "OAL_FREE('')",
        "OAL_PAUSE(1.5)",         "OAL_STOP('0 ')",         "OAL_FREE('99999999999')",
        "OAL_SETVOLUME(51, 100)", "OAL_SETVOLUME(-1, 100)",
    };
    for (const char* call : calls) {
        Errors.clear();
        Run(call);
        EXPECT_EQ(Errors.size(), 1u) << call;
    }
    EXPECT_EQ(Eval("OAL_PLAYING('zero')"), "boolean:false");
    EXPECT_TRUE(OALSoundSystem->SoundPlaying(0)) << "nothing was stopped, paused or freed";
    EXPECT_EQ(OALSoundSystem->GetSound(0)->State, TOAL_SoundState::ssPlay);
    EXPECT_FLOAT_EQ(OALSoundSystem->Volume(VOLUME_MUSIC), 1.0f);

    Errors.clear();
    // The script function checks the channel at the load, so the refused call adds no sound and
    // the count stays at one.
    EXPECT_EQ(Eval("OAL_LOAD('s.wav', false, false, '', 51)"), "string:-1");
    EXPECT_EQ(Errors, std::vector<std::string>{"OAL_LOAD: volume channel 51 is outside 0..50"});
    EXPECT_EQ(OALSoundSystem->SoundCount(), 1u);
}

// The whole text has to be the number: a sign is allowed, but spaces, fractions and exponents are
// not. Both ends of the range are tried, 2147483647 passing and 2147483648 giving no id.
TEST(OALSoundIds, OnlyDecimalIntegersWithin32BitsAreIds) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0},
        {"17", 17},
        {"-1", -1},
        {"+5", 5},
        {"", {}},
        {"1.5", {}},
        {" 1", {}},
        {"1e3", {}},
        {"-", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", INT32_MIN},
        {"99999999999999999999", {}},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(ParseSoundId(text), id) << text;
}

TEST(OALLuaSilent, WithoutTheSoundSystemTheFunctionsDoNothing) {
    LUARegister_OAL();
    lua_State* L = luaL_newstate();
    for (const char* name : {"OAL_LOAD", "OAL_PLAY", "OAL_PLAYING", "OAL_SETVOLUME"})
        lua_register(L, name, GetLuaApiFunction(name));
    const TCustomFileLoader previous = CustomFileLoader;
    Files = {{"a.wav", test::MakeWav(100)}};
    CustomFileLoader = TestLoader;
    // This test uses no fixture, so it relies on every earlier test having shut the sound system
    // down.
    ASSERT_FALSE(OALSoundSystem);
    // The id that the failed load returns is handed on to the other calls, as a script without
    // checks would do.
    ASSERT_EQ(luaL_dostring(L, "id = OAL_LOAD('a.wav') OAL_PLAY(id, 0, 0, 0) "
                               "OAL_SETVOLUME(0, 10) playing = OAL_PLAYING(id)"),
              0);
    lua_getglobal(L, "id");
    // lua_tostring accepts a number as well as a text, so this does not fix the type of the
    // result. In the same way nil would pass the check of `playing` below.
    EXPECT_STREQ(lua_tostring(L, -1), "-1");
    lua_getglobal(L, "playing");
    EXPECT_FALSE(lua_toboolean(L, -1));
    CustomFileLoader = previous;
    lua_close(L);
}

} // namespace
} // namespace kelm
