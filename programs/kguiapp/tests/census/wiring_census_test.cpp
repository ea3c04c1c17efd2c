// The application host accounts for every hook of the libraries it carries: each is set by its
// wiring (programs/kguiapp/wiring.cpp) or listed below with the reason it stays unset.
#include "core/diag/exe_map.h"
#include "core/diag/serr.h"
#include "core/text/file_hooks.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "programs/census/hook_census.h"
#include "programs/kguiapp/wiring.h"
#include "render/kgui_textures.h"
#include "render/ogl_rect.h"
#include "sound/oal_sound_system.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

// Each entry pairs a hook's name with the reason that WireKguiapp leaves it unset. The reasons are
// of three kinds: the host has no use for the hook, a default answers for it, or the GUI's start
// sets it later, which this test does not run.
const std::vector<kelm::census::TAbsence> kAbsent = {
    {"ShowLUADebugHook", "the host has no error console: a Lua error shows the \"LUA Error\" box"},
    {"HideLUADebugHook", "the host has no error console to hide"},
    {"CustomKGUIInitEnd", "the GUI library's start needs nothing more of the host"},
    {"MakeLUADebug", "the host has no error console"},
    {"OGLVersionTextHook", "the host registers its own API (HostLuaStartup), not the game's, whose "
                           "registration runs the OGL_VERSION chunk"},
    {"KGUI_LuaRun", "set by the GUI's Lua start (KGUI_LuaOpen opens the host's instance)"},
    {"KGUI_GetTickCount", "its default beside its declaration answers"},
    {"CustomSystemFileExists", "its default beside its declaration answers"},
    {"OGLRectViewSize", "the host draws no game world, so no view rectangles"},
    {"ShowTestBuildLabel", "the host shows no build stamp"},
    {"OALOpenDevice", "unset, the sound system opens the default OpenAL device"},
    {"SError_Callback", "set by the GUI's start, which reports errors to the Lua error report"},
};

// A hook added to one of the headers below needs either a setting in WireKguiapp or an entry in
// kAbsent.
TEST(KguiappWiring, EveryHookIsSetOrDeliberatelyAbsent) {
    // Each macro below applies KELM_CENSUS_SINGLE to the hooks its header lists, so the census
    // follows those lists and no hook is named here by hand.
    kelm::census::THookCensus census;
    KELM_CORE_TEXT_FILE_HOOKS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_EXE_MAP_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_SERR_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RENDER_KGUI_TEXTURES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RENDER_OGL_RECT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_LUA_GAME_LUA_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_KGUI_KGUI_START_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_KGUI_KGUI_DESKTOP_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_KGUI_KGUI_ELEMENT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SOUND_OAL_SOUND_SYSTEM_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    const std::vector<std::string> faults = census.run(kelm::kguiapp::WireKguiapp, kAbsent);
    // The faults are joined into one text, so a single failing run shows them together.
    std::string text;
    for (const std::string& f : faults)
        text += f + "\n";
    EXPECT_TRUE(faults.empty()) << text;
    // An empty census would find no faults either; this keeps the test from passing with nothing
    // checked.
    EXPECT_GT(census.size(), 0u);
    std::cout << census.summary() << "\n";
}

} // namespace
