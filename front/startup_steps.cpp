// The front end's start-up bindings; see startup_steps.h.
#include "front/startup_steps.h"

#include "core/archive/file_loader.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/exe_map.h"
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "front/app_quit.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/custom_settings.h"
#include "front/dialogs_init.h"
#include "front/dialogue_face.h"
#include "front/display.h"
#include "front/dx_controls.h"
#include "front/fake_forms.h"
#include "front/fps_limiter.h"
#include "front/front_end.h"
#include "front/game_file_lookup.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/game_sound.h"
#include "front/hint_bar.h"
#include "front/info_panel_lua.h"
#include "front/ingame_log.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/interface_lua.h"
#include "front/irc_chat.h"
#include "front/local_texts.h"
#include "front/lua_console.h"
#include "front/main_window.h"
#include "front/map_view_lua.h"
#include "front/menu_lua.h"
#include "front/mods.h"
#include "front/multi_room.h"
#include "front/options_lua.h"
#include "front/profile_mod_lua.h"
#include "front/profiles.h"
#include "front/reward_team_lists.h"
#include "front/saved_game_list.h"
#include "front/script_files_lua.h"
#include "front/script_settings.h"
#include "front/sequence.h"
#include "front/start_objects.h"
#include "front/steam_avatars.h"
#include "front/steam_status.h"
#include "front/textures/custom_textures.h"
#include "front/value_lua.h"
#include "kgui/display_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "lua/lua_common.h"
#include "lua/lua_register.h"
#include "lua/profile_script.h"
#include "net/steam.h"
#include "net/update_check.h"
#include "pictures/screenshot.h"
#include "render/hires_timer.h"
#include "render/image_decoders.h"
#include "render/kgui_textures.h"
#include "scene3d/binary_model.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/newton_lua.h"
#include "scene3d/ogl_lua.h"
#include "session/control/game_engine.h"
#include "session/game_clock.h"
#include "sound/game_music.h"
#include "sound/oal_lua.h"
#include "sound/oal_sound_system.h"
#include "video/ogl_video.h"
#include "video/video_lua.h"

namespace kelm {

// Opens the game's Lua instance for the GUI start: a fresh state whose opening registers the GUI
// library's functions with the game's, and the GUI's chunks run in that same state.
void OpenGameLua() {
    if (!GameLua()) LUAScript = std::make_unique<TLUA>();
    LUAScript->FErrorCallback = LUAScriptErrorCallback;
    LUAScript->Open();
    KGUI_LuaRun = RunInInterfaceLua;
}

// The interface's first script: "start", else "menu" (missing files passed over silently during
// the look-up). Without either the missing script is reported and the program goes on with an
// empty screen, which the window's close button ends normally.
void IncludeStartScript() {
    const bool ignoring = IgnoreMissingLUA;
    IgnoreMissingLUA = true;
    const bool found = LUA_Include("start") || LUA_Include("menu");
    IgnoreMissingLUA = ignoring;
    if (!found)
        LUAErrorDialog(u"The interface script lua/start.lua (or lua/menu.lua) was not found.");
}

void BindFrontEndSteps(TKelmInitSteps& s) {
    s.PrimaryScreenSize = [](int32_t& w, int32_t& h) {
        const platform::Point p = platform::PrimaryScreenSize();
        w = p.x;
        h = p.y;
    };
    s.InitDirectDraw = InitDirectDraw;
    // The menu's music waits for the window, then plays while the menu shows.
    s.DisableMenuMusic = [] { DisableMenuMusic = true; };
    s.AllowMenuMusicAndMouse = [] { DisableMenuMusic = false; };
    // The game draws its own arrow; without the arrow's picture the system's stays.
    s.HideSystemCursor = [] {
        if (HlavniOknoHW && MouseSurf && MouseSurf->TextureID() != 0)
            HlavniOknoHW->ShowCursor(false);
    };
    s.KGUIStart = KGUIStart;
    s.LoadCustomSettings = LoadCustomSettings;
    s.TESTBUILD_KGUI = [] { TESTBUILD_KGUI(ScrWidth, ScrHeight); };
    s.RefreshFrameTimers = [] { SystemTimer->ResetRefresh(); };
    s.CreateGameScreen = [](int32_t w, int32_t h) {
        if (!Desktop) Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, w, h);
        GameScreen = TDXControl::Create<TGameScreen>(Desktop.get(), 0, 0, w, h);
        GameScreenForm = GameScreen.get();
    };
    s.RunLua = RunInInterfaceLua;
    s.MsgLoop = [] { MsgLoop(nullptr); };
    s.HideActiveForm = HideActiveForm;
    s.ForgetActiveForm = ForgetActiveForm;
    s.Uklid = Uklid;
    s.FreeGameScreen = [] {
        GameScreenForm = nullptr;
        if (GameScreen) GameScreen->Free();
        GameScreen.reset();
    };
    s.CloseGameEngine = CloseGameEngine;
    s.KGUIClose = KGUIClose;
    s.CloseMainLua = [] {
        if (LUAScript) LUAScript->Close();
    };
    s.FreeCustomTextures = FreeCustomTextures;
    s.KillWindow = KillMainWindow;
    s.SetBPPEnd = SetBPPEnd;
}

void FrontModuleInitialization() {
    if (!LUAScript || !GameLua()) LUAScript = std::make_unique<TLUA>();
    BindCommonLuaFunctions();
    BindDisplayLuaFunctions();
    LUARegister_FPSLIMIT();
    LUARegister_OAL();
    // The films: the manager with every format's handler and the scripts' functions.
    CreateVideoManager();
    LUARegister_VIDEO();
    // The scripts' 3D toolkit: OpenGL state, levels, models, physics and matrices.
    LUARegister_KRAM3_3D();
    LUARegister_Newton();
    LUARegister_BinaryModel();
    LUARegister_Matrix();
    LUA_Register_CustomTexturesAPI();
    InitCustomSettings();
    InitProfileForm();
    InitModsForm();
    RegisterFrontThreadErrors();
    if (!FPSTimer) FPSTimer = std::make_unique<TTickTimerSystem>();
    if (!FPSLimiter) FPSLimiter = std::make_unique<TFPSLimiter>();
    SetLuaApiFunction("exit", [](lua_State*) {
        KGUI_Do_Quit = true;
        return 0;
    });
    BindMenuLuaFunctions();
    BindGameWindowLua();
    BindMapViewLua();
    BindInfoPanelLuaFunctions();
    BindHintLuaFunctions();
    BindCommPanelLuaFunctions();
    BindDialogFaceLuaFunctions();
    BindInterfaceLuaFunctions();
    BindInterfaceElementLua();
    BindInterfaceActionLua();
    BindRewardTeamLua();
    BindSpecialSettingsLua();
    BindProfileModLua();
    BindValueLua();
    BindScriptFilesLua();
    BindLocalTextsLua();
    BindOptionsLua();
    BindCampaignLuaFunctions();
    BindSequenceLuaFunctions();
    CreateMultiRoom();
    BindIRCChatLua();
    BindSteamStatusLua();
    BindSteamAvatarLua();
    BindSavedGameListLua();
    LUA_Register_CustomSettingsAPI();
}

void FrontModuleFinalization() {
    FreeIRCThread();
    Steam_Shutdown();
    FakeForms_Close();
    DoneModsForm();
    DoneProfileForm();
    DoneCustomSettings();
    FreeHints();
    FreeDialogFace();
}

} // namespace kelm
