// The host's Lua start-up in a real state with the launcher library bound: the host's functions
// and constants, the custom save functions and the library's own, in one state; the library
// answers through the host's callbacks; custom saves stay inside their folder.
#include "lua/game_lua.h"
#include "programs/kguiapp/custom_saves_lua.h"
#include "programs/kguiapp/host_lua.h"
#include "programs/kguiapp/tests/host_fixture.h"
#include "scene3d/lua_matrix.h"

#include <lua5.2/lua.hpp>
#include <memory>

namespace kelm::test {
namespace {

// Runs scripts in a Lua state that has the launcher library bound and compares the answers as
// text. A test that needs the state calls OpenWithLauncher first, then acts through
// LUAScript->ToLua and reads results back with Value, while Lua errors gather in errors_. The
// state, the bound library, the start-up hook and the save folder are process-wide, so SetUp and
// TearDown put them back around a test. The folder-name test and the pixel handle test do without
// that state.
class HostLuaTest : public HostFolder {
protected:
    void SetUp() override {
        // The base runs first: it makes the empty folder and points ProgramFolder and DataDir at
        // it.
        HostFolder::SetUp();
        ResetCustomSaves();
    }
    void TearDown() override {
        // The state closes before HostFolder::TearDown unbinds the library, because functions
        // registered in it may live in that library's code. A test that never opened a state has a
        // null LUAScript here.
        if (LUAScript) LUAScript->Close();
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        ResetCustomSaves();
        HostFolder::TearDown();
    }
    void OpenWithLauncher() {
        // The bind below gets the path of "kelm" in this folder, so the library has to lie beside
        // it under this name.
        std::filesystem::copy_file(KELM_TEST_LAUNCHER_LIBRARY, dir_ / "libKelm.so");
        BindApplicationLibrary((dir_ / "kelm").string());
        AppLibrary.DLL_SEND_BRIDGE(HostRunLua, HostRegisterLuaFunction, HostPumpMessages, nullptr,
                                   nullptr);
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors_ += m + "\n"; };
        // The error callback and the start-up hook are set before Open, so an error raised while
        // opening reaches errors_ too.
        LUA_CustomRegister = HostLuaStartup;
        LUAScript->Open();
    }
    // Evaluates the expression by assigning its tostring to the global "probe", so numbers,
    // booleans and nil all compare as text: an absent value gives "nil". A chunk that fails
    // assigns nothing, which is why the script tests end by checking that errors_ is empty.
    std::string Value(const std::string& expression) {
        LUAScript->ToLua("probe = tostring(" + expression + ")");
        lua_State* L = LUAScript->Lua();
        lua_getglobal(L, "probe");
        // The pointer belongs to the Lua value on the stack, so the text is copied before the pop.
        const char* s = lua_tostring(L, -1);
        std::string out = s ? s : "<nil>";
        lua_pop(L, 1);
        return out;
    }
    std::string errors_;
};

TEST_F(HostLuaTest, OneStateHoldsTheHostsAndTheLaunchersFunctions) {
    OpenWithLauncher();
    // The names come from the host itself, so a function added to its list is tested without a
    // change here.
    for (const std::string& name : HostFunctionNames())
        EXPECT_EQ(Value("type(" + name + ")"), "function") << name;
    for (const char* name : {"CUSTOMSAVE_NEW",
                             "CUSTOMSAVE_DELETE",
                             "KELM_VERSION",
                             "KELM_LANG",
                             "KELM_SETLANG",
                             "KELM_GETLANG",
                             "KELM_GETLANGLIST",
                             "KELM_GETRESOLUTIONLIST",
                             "KELM_SET_SETTING",
                             "KELM_GET_SETTING",
                             "KELM_OPEN_WEBSITE",
                             "KELM_OPEN_APP",
                             "KELM_GET_MODLIST",
                             "KELM_SET_MODTOLAUNCH",
                             "KELM_LAUNCHQV",
                             "MATRIX_ROTATE",
                             "CTEXAPI_NEWTEXTURE",
                             "QV_CTEXAPI_DRAWLINE",
                             "VIDEO_LOAD",
                             "QV_VIDEO_LOAD",
                             "OGL_FBO_CREATE",
                             "OGL_GLSL_CREATE",
                             "OAL_LOAD"})
        EXPECT_EQ(Value("type(" + std::string(name) + ")"), "function") << name;
    // The values compare as printed text, so the sign counts: WS_POPUP is the top bit read as a
    // signed 32-bit number, while WIN_STYLE_NOBORDER, also above 2147483647, stays positive.
    const std::pair<const char*, const char*> constants[] = {
        {"WS_POPUP", "-2147483648"},
        {"WIN_STYLE_BORDER", "382337024"},
        {"WIN_STYLE_NOBORDER", "2516582400"},
        {"WS_OVERLAPPEDWINDOW", "13565952"},
        {"bsSizeToolWin", "5"},
        {"fsStayOnTop", "3"},
        {"True", "true"},
        {"EXEPACKED", "false"},
        {"SETTING_LANGUAGE", "0"},
        {"SETTING_FPSCOUNTER", "8"},
    };
    for (const auto& [name, value] : constants)
        EXPECT_EQ(Value(name), value) << name;
    EXPECT_EQ(Value("KELM_VERSION()"), "?.?.?.?");
    // A number that names no setting answers 0 and raises no error.
    EXPECT_EQ(Value("KELM_GET_SETTING(42)"), "0");
    EXPECT_EQ(Value("KELM_GET_SETTING(SETTING_WINDOWED)"), "false");
    // Lists come back as texts the library runs through the host.
    LUAScript->ToLua("function FROMDLL_MODLIST(t) modCount = t.COUNT end KELM_GET_MODLIST()");
    // The callback was defined in the same chunk ahead of the request; had it not run, modCount
    // would read "nil". The fresh folder holds no mods.
    EXPECT_EQ(Value("modCount"), "0");
    EXPECT_EQ(errors_, "");
}

TEST_F(HostLuaTest, CustomSavesKeepTheirVariablesAndStayInTheirFolder) {
    OpenWithLauncher();
    // Two rounds of escaping apply: C++ leaves two backslashes and Lua one, so the name is
    // ..\evil. The save is closed at the end, so the reads below go through a newly loaded one.
    LUAScript->ToLua(
        "h = CUSTOMSAVE_NEW() CUSTOMSAVE_WRITE(h, 0, 5) CUSTOMSAVE_WRITE(h, 1, 'text') "
        "CUSTOMSAVE_WRITE(h, 2, true) CUSTOMSAVE_WRITE(h, 3, {}) "
        "CUSTOMSAVE_SAVE(h, '..\\\\evil') CUSTOMSAVE_SAVE(h, 'a/b.c') CUSTOMSAVE_CLOSE(h)");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "saves/evil.csav"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "saves/abc.csav"));
    LUAScript->ToLua("g = CUSTOMSAVE_LOAD('evil')");
    EXPECT_EQ(Value("CUSTOMSAVE_READ(g, 0)"), "5");
    EXPECT_EQ(Value("CUSTOMSAVE_READ(g, 1)"), "text");
    EXPECT_EQ(Value("CUSTOMSAVE_READ(g, 2)"), "true");
    // The table written at 3 was not kept, and 99 was never written: both read as nil.
    EXPECT_EQ(Value("CUSTOMSAVE_READ(g, 3)"), "nil");
    EXPECT_EQ(Value("CUSTOMSAVE_READ(g, 99)"), "nil");
    EXPECT_EQ(Value("CUSTOMSAVE_READ('12345', 0)"), "nil") << "a handle that names no save";
    // Sorting makes the comparison independent of the order in which the files are listed.
    LUAScript->ToLua("list = CUSTOMSAVE_SAVELIST() table.sort(list)");
    EXPECT_EQ(Value("table.concat(list, ',')"), "abc,evil");
    LUAScript->ToLua("CUSTOMSAVE_DELETE('evil') CUSTOMSAVE_DELETE('../../x')");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "saves/evil.csav"));
    LUAScript->ToLua("CUSTOMSAVE_SETDIR('my.saves/game') h = CUSTOMSAVE_NEW() "
                     "CUSTOMSAVE_SAVE(h, 'one')");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "mysaves/game/one.csav"));
    EXPECT_EQ(errors_, "");
}

TEST_F(HostLuaTest, SaveFoldersAndNamesLoseWhatCouldLeaveThem) {
    // The expected folder ends in one backslash, and a leading separator or parent step is gone.
    // An empty folder gives the default, saves\.
    const std::pair<const char*, const char*> folders[] = {
        {"my.saves/game", "mysaves\\game\\"}, {"", "saves\\"},        {"ab", "saves\\"},
        {"../../upper", "upper\\"},           {"/abs/x", "abs\\x\\"}, {"keep\\", "keep\\"},
    };
    for (const auto& [folder, expected] : folders) {
        SetCustomSaveFolder(folder);
        EXPECT_EQ(CustomSaveFolder, expected) << folder;
    }
    SetCustomSaveFolder("");
    EXPECT_EQ(HostSaveFileName("..\\evil"), dir_.string() + "/saves/evil.csav");
    EXPECT_EQ(HostSaveFileName("../a/b"), dir_.string() + "/saves/ab.csav");
    // Nothing of this name remains, so there is no path at all, rather than a file called ".csav".
    EXPECT_EQ(HostSaveFileName("./.."), "");
}

TEST_F(HostLuaTest, PixelHandlesAreKeysOfTheLiveHandleTableNeverAddresses) {
    lua_State* L = luaL_newstate();
    auto chunk = std::make_unique<TKRAM3_MemoryChunk>(96);
    auto other = std::make_unique<TKRAM3_MemoryChunk>(8);
    lua_pushClassAsString(L, chunk.get());
    const TPixelBuffer named = PixelBufferOf(L, -1);
    EXPECT_EQ(named.data, chunk->Memory());
    EXPECT_EQ(named.size, 96u);
    // Numbers that were never handed out: nothing, however they were made.
    const std::string address = std::to_string(reinterpret_cast<uintptr_t>(other.get()));
    // Both addresses belong to live memory, yet neither is a key: the other chunk was never
    // pushed, and the second is the pixel data, not the chunk.
    const std::string memory = std::to_string(reinterpret_cast<uintptr_t>(chunk->Memory()));
    for (const std::string& bad : {std::string("0"), std::string(""), std::string("abc"),
                                   std::string("7x"), std::string("-7"), address, memory}) {
        lua_pushstring(L, bad.c_str());
        EXPECT_EQ(PixelBufferOf(L, -1).data, nullptr) << bad;
    }
    // The right number as a Lua number, and a freed block's handle, name nothing either.
    lua_pushnumber(L, double(reinterpret_cast<uintptr_t>(chunk.get())));
    EXPECT_EQ(PixelBufferOf(L, -1).data, nullptr);
    // The handle is pushed while the chunk lives, so the chunk's end is the one thing that changes
    // the answer.
    lua_pushClassAsString(L, chunk.get());
    chunk.reset();
    EXPECT_EQ(PixelBufferOf(L, -1).data, nullptr) << "a freed block";
    lua_close(L);
}

} // namespace
} // namespace kelm::test
