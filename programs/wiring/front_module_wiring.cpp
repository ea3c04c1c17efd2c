// The front end's own wiring: the GUI library and the interface's Lua, the window's procedures,
// the frame services, the sound system's gains, the start objects and the start-up steps; see
// front_module_wiring.h.
#include "programs/wiring/front_module_wiring.h"

#include "core/startup/app_exit.h"
#include "core/startup/global_init.h"
#include "core/startup/language_choice.h"
#include "core/startup/mod_qvps.h"
#include "core/startup/profile.h"
#include "drawing/object_frame.h"
#include "faces/interface/unit_faces.h"
#include "front/app_quit.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/custom_particles.h"
#include "front/dialogs_init.h"
#include "front/display.h"
#include "front/dx_controls.h"
#include "front/game_file_lookup.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "front/ingame_log.h"
#include "front/interface_bindings.h"
#include "front/irc_chat.h"
#include "front/local_texts.h"
#include "front/lua_console.h"
#include "front/main_window.h"
#include "front/mods.h"
#include "front/multi_room.h"
#include "front/particle_lua.h"
#include "front/profile_mod_lua.h"
#include "front/profiles.h"
#include "front/sequence.h"
#include "front/start_flows.h"
#include "front/start_objects.h"
#include "front/startup_steps.h"
#include "front/steam_status.h"
#include "front/textures/custom_textures.h"
#include "front/value_lua.h"
#include "kgui/display_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/profile_script.h"
#include "map/face_portrait.h"
#include "net/steam.h"
#include "net/update_check.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/screenshot.h"
#include "programs/wiring/core_wiring.h"
#include "programs/wiring/game_session_wiring.h"
#include "programs/wiring/unit_picture_wiring.h"
#include "render/image_decoders.h"
#include "render/kgui_textures.h"
#include "render/screenshot_reader.h"
#include "rules/gameinit.h"
#include "scene3d/ogl_lua.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "sound/oal_sound_system.h"
#include "video/ogl_video.h"

namespace kelm {

void WireFrontModule() {
    FrontModuleInitialization();
    // core: the GUI library, the shaders and the scripts open files through the game's loader,
    // the rules and texts through the archive stacks.
    WireFileLoader();
    // pictures: the screenshots read the renderer's frame buffer.
    ScreenshotFrameReader = ReadScreenshotFrame;
    // lua: every opening of the game's state registers the game's API.
    LUA_CustomRegister = QVLUA_Register;
    // video: one step of the films per frame, and no film left when the GUI closes (its scripts
    // open them again).
    FrameServiceHooks.push_back([](double frameTime) {
        if (OGL_Video_Manager) OGL_Video_Manager->Idle(frameTime);
    });
    CustomKGUIReset = [] {
        if (OGL_Video_Manager) OGL_Video_Manager->Clear();
        FreeCustomTextures();
        ResetScene3D();
    };
    // sound: the OpenAL sound system takes the player's channel gains, runs once a frame and
    // loses its sounds with the GUI, whose scripts load them again.
    OALUpdateVolumeHook = [](int32_t channel, float gain) {
        if (OALSoundSystem) OALSoundSystem->UpdateVolume(channel, gain);
    };
    FrameServiceHooks.push_back([](double) {
        if (OALSoundSystem) OALSoundSystem->Tick();
    });
    // lua: every profile switch from now on reaches the interface scripts.
    ProfileSwitchedHook = SendProfileToScripts;
    // front: the frame procedure, the window's procedure, the HUD key and the game's tick.
    UIDrawTickProc = UIDrawTick;
    MainWndProcHook = MainWndProc;
    ToggleHudHook = [] {
        if (GameScreen) GameScreen->ToggleHud();
    };
    GameTickHook = [] { return tick; };
    KGUIRestartRequestHook = [] { KGUIRestartRequested = true; };
    // kgui and lua: one Lua state for the game and the GUI: the GUI start opens the game's
    // instance, whose opening registers the GUI library's functions, and runs its start-up chunks
    // there.
    KGUILuaRegisterHook = KGUI_RegisterLuaApi;
    KGUI_LuaOpen = OpenGameLua;
    KGUI_IncludeStartScript = IncludeStartScript;
    KGUI_LuaErrorDialog = LUAErrorDialog;
    // kgui and lua: the scripts' OpenGL version, and a Lua error's console drawn on the screen,
    // not into a script's frame buffer.
    OGLVersionTextHook = OGLVersionText;
    EndScriptFrameBufferHook = EndScriptFrameBuffer;
    // front: the Lua error console, made by the GUI start, shown and hidden by the error reports.
    MakeLUADebug = MakeLUADebugConsole;
    ShowLUADebugHook = ShowLUADebug;
    HideLUADebugHook = HideLUADebug;
    KGUIDesktopExistsHook = [] { return KGUIDesktop != nullptr; };
    // render: the GUI's pictures come through the archives (a mod's first), else the loose
    // files: the interface's own, the profile's, the missions' or an archive path the name marks.
    CustomTextureLoader = QV_TextureLoader;
    KGUI_SetCursorPos = QV_SetCursorPos;
    KGUIRestartHook = [] {
        if (OALSoundSystem) OALSoundSystem->Clear();
        // The new GUI's scripts bind their own elements; the old ids may name others by then.
        ResetInterfaceBindings();
        KGUIClose();
        KGUIStart(ScrWidth, ScrHeight, JapMode);
        // The new GUI's scripts learn the update check's result again.
        SendUpdateStatus();
    };
    // front: the GUI restart's steps around it: music, settings, texts and sounds, then the
    // profile.
    GuiRestartSteps.GuiRestartStopMusic = GuiRestartStopMusic;
    GuiRestartSteps.GuiRestartReload = GuiRestartReload;
    GuiRestartSteps.GuiRestartSwitchProfile = GuiRestartSwitchProfile;
    // front and the session: the game screen's session, sound and drawing.
    WireGameSession();
    // front: the mission's own texts and map script are read as the mission loads.
    MissionLoadHooks.local_texts_and_map_script = LoadMissionLocalTextsAndMapScript;
    // front: the campaign screen starts a saved campaign's next mission on the game screen, asks
    // the player as a yes-or-no box and handles its clicks in the next frame.
    if (!CampaignHooks.StartSavedCampaign) CampaignHooks.StartSavedCampaign = StartCampaignMission;
    if (!CampaignHooks.GameDialog) CampaignHooks.GameDialog = YesNoDialog;
    FrameServiceHooks.push_back([](double) { CampaignCheck(); });
    // front: the frame services of the sequences, the multiplayer room, the IRC chat, Steam's
    // status and the in-game log.
    FrameServiceHooks.push_back([](double) { SequenceFrame(); });
    FrameServiceHooks.push_back([](double) {
        if (SMultiplayer) SMultiplayer->Idle();
    });
    FrameServiceHooks.push_back([](double) { IRCChatFrame(); });
    FrameServiceHooks.push_back([](double frameTime) { SteamStatus.CheckStatus(frameTime); });
    FrameServiceHooks.push_back([](double) { UpdateLog(); });
    // front: the interface scripts' multiplayer values and the mods screen's list box.
    ValueLuaHooks.IAMServer = MultiIAMServer;
    ValueLuaHooks.IAMHost = MultiIAMHost;
    FindModsListBoxHook = FindKGUIListBox;
    // front: the game's questions to the player: the profile screen's, like the campaign
    // screen's, as a yes-or-no box.
    ProfileQuestion = YesNoDialog;
    SetBPPEndProc = SetBPPEnd;
    // pictures: while Steam runs it takes the screenshots itself.
    ScreenshotSteamRunning = [] { return IsSteamInitialized; };
    // core/startup: the display, GUI, game screen, Lua and message loop steps of the start-up.
    BindFrontEndSteps(KelmInitSteps());
    // core/startup: the global initialisation reaches the front end's start objects.
    AddModQVPsHook = AddModQVPs;
    UnloadModQVPsHook = UnloadModQVPs;
    InitDialogsHook = InitDialogs;
    CommPanelInitHook = CommPanelInit;
    CustomParticleLuaHook = CreateCustomParticleLUA;
    TextoutLoadFntHook = ChooseTextLayerFont;
    FreeStartObjectsHook = FreeStartObjects;
    // rules and front: the rules load reaches the custom animations and the particle images.
    ClearParticleImagesHook = ClearParticleImages;
    AddParticleImageHook = AddParticleImage;
    // map and drawing: the unit model's pictures, palettes and registrations.
    WireUnitPictures();
    // render: the ground reader's decoders of BMP and PNG files.
    GroundAnimBitmapDecoder = DecodeGroundAnimBitmap;
    GroundSectorHooks.decode_png = DecodeGroundSectorPng;
    // faces: the unit model frees a unit's interface portrait.
    DestroyFaceList_hook = DestroyUnitFace;
    // pictures: screenshots go to the desktop's clipboard as well.
    ScreenshotToClipboard = CopyScreenshotToClipboard;
}

} // namespace kelm
