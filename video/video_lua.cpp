// The film functions for Lua; see video_lua.h.
#include "video/video_lua.h"

#include "core/diag/serr.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "render/hires_timer.h"
#include "video/ogl_video.h"

#include <lua5.2/lua.h>

namespace kelm {

namespace {

constexpr int32_t kVideoVolumeChannel = 3;

int LoadVideo(lua_State* L, const char* source, int32_t element, const std::string& file,
              const std::string& callback, bool loop, int32_t channel) {
    // Without the manager (no Theora library) there are no films: nothing is looked up or told.
    if (!OGL_Video_Manager) {
        lua_pushnumber(L, -1);
        return 1;
    }
    TKGUI_Element* target = KGUI_Registry.GetElement(element);
    if (!target) {
        SError(source, "Unable to find Element with ID <" + std::to_string(element) + ">", L);
        lua_pushnumber(L, -1);
        return 1;
    }
    TOGL_Video* video = OGL_Video_Manager->AddVideo(file, callback, loop, channel);
    const int32_t id = video ? video->ID() : -1;
    // A script the film ran as it started (its end, a subtitle) may have freed it.
    if (video) video = OGL_Video_Manager->PlayVideo(id);
    if (video && video->Ready()) {
        video->Pause();
        target->SetTextureID(video->TextureID(), video->Width(), video->Height(), video->WidthA(),
                             video->HeightA());
        // The time spent opening the film is not the next frame's.
        if (SystemTimer) {
            SystemTimer->Refresh();
            SystemTimer->Refresh();
        }
        lua_pushnumber(L, video->ID());
        return 1;
    }
    // A damaged or missing film is told (the manager logs why) and left behind; the interface
    // goes on without it.
    SError(source, "Unable to Play Video <" + file + ">", L);
    if (video) OGL_Video_Manager->StopVideo(video->ID(), true);
    lua_pushnumber(L, -1);
    return 1;
}

int L_VIDEO_LOAD(lua_State* L) {
    const int32_t channel = lua_gettop(L) >= 5 ? LuaInt(L, 5) : kVideoVolumeChannel;
    return LoadVideo(L, "VIDEO_LOAD", LuaInt(L, 1), LuaText(L, 2), LuaText(L, 3), LuaBool(L, 4),
                     channel);
}

int L_QV_VIDEO_LOAD(lua_State* L) {
    return LoadVideo(L, "QV_VIDEO_LOAD", LuaInt(L, 1), LuaText(L, 3), LuaText(L, 5), LuaBool(L, 4),
                     kVideoVolumeChannel);
}

int L_VIDEO_PLAY(lua_State* L) {
    if (OGL_Video_Manager) OGL_Video_Manager->PlayVideo(LuaInt(L, 1));
    return 0;
}

int L_VIDEO_PAUSE(lua_State* L) {
    if (OGL_Video_Manager) OGL_Video_Manager->PauseVideo(LuaInt(L, 1));
    return 0;
}

int L_VIDEO_STOP(lua_State* L) {
    if (OGL_Video_Manager) OGL_Video_Manager->StopVideo(LuaInt(L, 1), LuaBool(L, 2));
    return 0;
}

} // namespace

void LUARegister_VIDEO() {
    SetLuaApiFunction("VIDEO_PLAY", L_VIDEO_PLAY);
    SetLuaApiFunction("VIDEO_PAUSE", L_VIDEO_PAUSE);
    SetLuaApiFunction("VIDEO_STOP", L_VIDEO_STOP);
    SetLuaApiFunction("VIDEO_LOAD", L_VIDEO_LOAD);
    SetLuaApiFunction("QV_VIDEO_PLAY", L_VIDEO_PLAY);
    SetLuaApiFunction("QV_VIDEO_PAUSE", L_VIDEO_PAUSE);
    SetLuaApiFunction("QV_VIDEO_STOP", L_VIDEO_STOP);
    SetLuaApiFunction("QV_VIDEO_LOAD", L_QV_VIDEO_LOAD);
}

} // namespace kelm
