// The front end's hooks as the programs' wiring binds them, for the front end's tests that run a
// piece without a program around it.
#pragma once

#include "core/startup/global_init.h"
#include "core/startup/language_choice.h"
#include "core/startup/mod_qvps.h"
#include "drawing/object_frame.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "faces/interface/unit_faces.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/custom_particles.h"
#include "front/dialogs_init.h"
#include "front/local_texts.h"
#include "front/lua_console.h"
#include "front/main_window.h"
#include "front/mods.h"
#include "front/particle_lua.h"
#include "front/profile_mod_lua.h"
#include "front/sequence.h"
#include "front/start_flows.h"
#include "front/start_objects.h"
#include "front/steam_status.h"
#include "front/value_lua.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "map/face_portrait.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/screenshot.h"
#include "render/image_decoders.h"
#include "rules/gameinit.h"
#include "session/mission/mission_load.h"

namespace kelm {

// The Lua error console: made by the GUI start, shown and hidden by the error reports.
inline void InstallLUADebugConsole() {
    MakeLUADebug = MakeLUADebugConsole;
    ShowLUADebugHook = ShowLUADebug;
    HideLUADebugHook = HideLUADebug;
}

// The mission's own texts and map script, read as the mission loads; QV_LOCAL_LANG.
inline void InstallLocalTexts() {
    BindLocalTextsLua();
    MissionLoadHooks.local_texts_and_map_script = LoadMissionLocalTextsAndMapScript;
}

// The campaign screen's Lua functions, its start of a saved campaign, its questions and its
// frame service.
inline void InstallCampaignScreen() {
    BindCampaignLuaFunctions();
    if (!CampaignHooks.StartSavedCampaign) CampaignHooks.StartSavedCampaign = StartCampaignMission;
    if (!CampaignHooks.GameDialog) CampaignHooks.GameDialog = YesNoDialog;
    FrameServiceHooks.push_back([](double) { CampaignCheck(); });
}

// The sequence player's Lua functions and its frame service.
inline void InstallSequencePlayer() {
    BindSequenceLuaFunctions();
    FrameServiceHooks.push_back([](double) { SequenceFrame(); });
}

// The achievements' Lua function and the status check once a frame.
inline void InstallSteamServices() {
    BindSteamStatusLua();
    FrameServiceHooks.push_back([](double frameTime) { SteamStatus.CheckStatus(frameTime); });
}

// The global initialisation's hooks to the front end's start objects, the unit model's to the
// drawing, the ground reader's PNG decoder, the portraits and the screenshots' clipboard.
inline void InstallFrontStartHooks() {
    AddModQVPsHook = AddModQVPs;
    UnloadModQVPsHook = UnloadModQVPs;
    InitDialogsHook = InitDialogs;
    CommPanelInitHook = CommPanelInit;
    CustomParticleLuaHook = CreateCustomParticleLUA;
    TextoutLoadFntHook = ChooseTextLayerFont;
    FreeStartObjectsHook = FreeStartObjects;
    ClearParticleImagesHook = ClearParticleImages;
    AddParticleImageHook = AddParticleImage;
    InstallObjectDrawing();
    GroundAnimBitmapDecoder = DecodeGroundAnimBitmap;
    GroundSectorHooks.decode_png = DecodeGroundSectorPng;
    DestroyFaceList_hook = DestroyUnitFace;
    ScreenshotToClipboard = CopyScreenshotToClipboard;
}

// The interface scripts' multiplayer values, asked of the game's client.
inline void InstallValueLuaHooks() {
    ValueLuaHooks.IAMServer = MultiIAMServer;
    ValueLuaHooks.IAMHost = MultiIAMHost;
}

} // namespace kelm
