// The scripts' film functions: a film opened onto a GUI element shows its texture there, errors
// are told under the function's name, ids are freed and reused, and a film stopped after its
// load runs its callback.
#include "core/diag/serr.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_register.h"
#include "video/ogl_video.h"
#include "video/prcx.h"
#include "video/tests/video_files.h"
#include "video/video_lua.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace kelm {
namespace {

using testing_videos::Files;

// Lives outside the fixture because the error callback captures nothing; SetUp empties it for each
// test.
std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
}

// Gives each test its own manager, Lua state and GUI element, with one two-frame film served from
// memory. Script callbacks and errors are collected rather than acted on.
class VideoLua : public ::testing::Test {
protected:
    void SetUp() override {
        CreateVideoManager();
        LUARegister_VIDEO();
        savedError = SError_Callback;
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            Errors().push_back(type + ": " + message);
        };
        Errors().clear();
        VideoRunLua = [this](const std::string& s) { ran.push_back(s); };
        TPrxWriter writer({});
        writer.AddChunk(6, 3, TPrcXMode::CM_nocomp, 0, std::vector<uint8_t>(20, 1));
        writer.AddChunk(6, 3, TPrcXMode::CM_nocomp, 0, std::vector<uint8_t>(20, 2));
        // Scripts ask for films/a.prx with a slash. The lookup is exact, so the name has to reach
        // the loader with backslashes.
        Files()["films\\a.prx"] = writer.Bytes();
        element = KGUI_Registry.CreateElement(TYPE_ELEMENT, 100000);
        ASSERT_NE(element, nullptr);
        L = luaL_newstate();
        luaL_openlibs(L);
        for (const char* name :
             {"VIDEO_PLAY", "VIDEO_PAUSE", "VIDEO_STOP", "VIDEO_LOAD", "QV_VIDEO_PLAY",
              "QV_VIDEO_PAUSE", "QV_VIDEO_STOP", "QV_VIDEO_LOAD"}) {
            // A name that was not registered fails here, before Lua could be given a null
            // function.
            ASSERT_NE(GetLuaApiFunction(name), nullptr) << name;
            lua_register(L, name, GetLuaApiFunction(name));
        }
        lua_pushinteger(L, element->FID);
        lua_setglobal(L, "E");
    }
    // The films go before the element that shows them. One test frees the manager itself, so
    // freeing it a second time here must do no harm.
    void TearDown() override {
        lua_close(L);
        FreeVideoManager();
        KGUI_Registry.RemoveElement(element->FID);
        SError_Callback = savedError;
        VideoRunLua = nullptr;
    }
    // A failed Lua assert comes back as a non-zero status with its message on top of the stack.
    // Globals such as id last from one Run to the next, but a failure leaves only this helper, not
    // the calling test.
    void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    }
    // Built before SetUp and destroyed after TearDown, so films are served for the fixture's whole
    // life.
    testing_videos::TScopedFiles files;
    TKGUI_Element* element = nullptr;
    lua_State* L = nullptr;
    TSError_Callback savedError = nullptr;
    std::vector<std::string> ran;
};

TEST_F(VideoLua, LoadShowsTheFilmOnTheElementAndStopRunsItsCallback) {
    // The arguments are element, file, callback, loop and an optional volume channel.
    Run("id = VIDEO_LOAD(E, 'films/a.prx', 'done()', false) assert(id == 0)");
    // The element draws the 6 x 3 picture of an 8 x 4 texture.
    EXPECT_EQ(element->FTextures[0].Width, 8);
    EXPECT_EQ(element->FTextures[0].Height, 4);
    EXPECT_EQ(element->FTextures[0].AWidth, 6);
    EXPECT_EQ(element->FTextures[0].AHeight, 3);
    // Loaded and never played: the load's pause leaves a frame film running, so a stop runs
    // the callback.
    Run("VIDEO_STOP(id, false)");
    EXPECT_EQ(ran, (std::vector<std::string>{"done()"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VideoLua, QvLoadTakesItsArgumentsInItsOwnOrder) {
    // Here the file comes third, then loop, then the callback. Four backslashes become two in C++
    // and one in Lua, giving the key of the served film.
    Run("id = QV_VIDEO_LOAD(E, 'ignored', 'films\\\\a.prx', true, 'again()') assert(id == 0)");
    ASSERT_NE(OGL_Video_Manager->Get(0), nullptr);
    EXPECT_TRUE(OGL_Video_Manager->Get(0)->Loop());
    // With true as its second argument the stop also frees the id, hence the null below.
    Run("QV_VIDEO_PLAY(id) QV_VIDEO_PAUSE(id) QV_VIDEO_STOP(id, true)");
    EXPECT_EQ(ran, (std::vector<std::string>{"again()"}));
    EXPECT_EQ(OGL_Video_Manager->Get(0), nullptr);
}

TEST_F(VideoLua, FreedIdsAreGivenAgainAndBadCallsAreTold) {
    // Takes ids 0 and 1. Stopping a with true frees 0, and the next load gets that lowest free id
    // rather than 2.
    Run("a = VIDEO_LOAD(E, 'films/a.prx', '', false, 1) b = VIDEO_LOAD(E, 'films/a.prx', '', "
        "false) assert(a == 0 and b == 1)");
    Run("VIDEO_STOP(a, true) c = VIDEO_LOAD(E, 'films/a.prx', '', false) assert(c == 0)");
    Run("assert(VIDEO_LOAD(99999, 'films/a.prx', '', false) == -1)");
    Run("assert(QV_VIDEO_LOAD(99999, 0, 'films/a.prx', false, '') == -1)");
    Run("assert(VIDEO_LOAD(E, 'films/none.prx', '', false) == -1)");
    Run("assert(VIDEO_LOAD(E, 'films/a.txt', '', false) == -1)");
    // The messages name the file as the script wrote it, with its slash.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"VIDEO_LOAD: Unable to find Element with ID <99999>",
                                        "QV_VIDEO_LOAD: Unable to find Element with ID <99999>",
                                        "VIDEO_LOAD: Unable to Play Video <films/none.prx>",
                                        "VIDEO_LOAD: Unable to Play Video <films/a.txt>"}));
    // A film that did not open leaves no id behind; unknown ids do nothing.
    EXPECT_EQ(OGL_Video_Manager->Get(2), nullptr);
    // Ids 0 and 1 are in use, so getting 2 proves that the four failed loads kept none.
    Run("assert(VIDEO_LOAD(E, 'films/a.prx', '', false) == 2)");
    Run("VIDEO_PLAY(7) VIDEO_PAUSE(-1) VIDEO_STOP(42, true)");
    // Film a was stopped, but its callback text is empty, so nothing is run.
    EXPECT_TRUE(ran.empty());
}

TEST_F(VideoLua, TheVolumeChannelIsTheFifthArgumentOrTheVideoChannel) {
    std::vector<int32_t> channels;
    OGL_Video_Manager->AddHandler("probe",
                                  [&](const std::string& ext, const std::string&,
                                      const std::string&, bool,
                                      int32_t channel) -> std::unique_ptr<TOGL_Video> {
                                      // Records the channel and then declines, so no film is
                                      // opened and only the arguments are tested.
                                      if (ext == ".probe") channels.push_back(channel);
                                      return nullptr;
                                  });
    Run("VIDEO_LOAD(E, 'a.probe', '', false) VIDEO_LOAD(E, 'a.probe', '', false, 1) "
        "QV_VIDEO_LOAD(E, 7, 'a.probe', false, '')");
    // 3 is the video channel used when no fifth argument is given. QV_VIDEO_LOAD takes no channel:
    // its fifth argument is the callback, and the 7 in second place is ignored.
    EXPECT_EQ(channels, (std::vector<int32_t>{3, 1, 3}));
}

// The manager is checked before the element: even the unknown id 99999 brings just -1 and no
// message.
TEST_F(VideoLua, WithoutTheManagerNothingOpensAndNothingIsTold) {
    FreeVideoManager();
    Run("assert(VIDEO_LOAD(E, 'films/a.prx', 'done()', false) == -1)");
    Run("assert(QV_VIDEO_LOAD(99999, 0, 'films/a.prx', false, '') == -1)");
    Run("VIDEO_PLAY(0) VIDEO_PAUSE(0) VIDEO_STOP(0, true)");
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(ran.empty());
    // The element was left untouched, with no texture set.
    EXPECT_EQ(element->FTextures[0].Width, 0);
}

} // namespace
} // namespace kelm
