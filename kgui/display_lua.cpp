// The Lua functions that know the display and the renderer; see display_lua.h.
#include "kgui/display_lua.h"

#include "core/text/ascii_text.h"
#include "lua/lua_register.h"
#include "platform/display/window.h"
#include "render/ogl.h"
#include "render/renderer.h"

#include <algorithm>
#include <lua5.2/lua.h>

namespace kelm {

namespace {

// Gives scripts the display modes and monitors as Lua arrays, and gives the program the renderer's
// version as text and a way to end an open frame buffer. BindDisplayLuaFunctions registers the
// list handlers, with both resolution names sharing one. Each call asks the platform again and
// builds a new table, so a script's old table does not follow later changes. OGL and Renderer can
// be null, so the functions that use them test first.
int L_resolutions(lua_State* L) {
    const std::vector<std::string> list = ResolutionList();
    lua_createtable(L, static_cast<int>(list.size()), 0);
    for (size_t i = 0; i < list.size(); ++i) {
        lua_pushlstring(L, list[i].data(), list[i].size());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Needs the parent table on top of the stack. The four sides go into a new table, and the last
// lua_setfield stores that in the parent under name and pops it, leaving the parent on top for the
// next field.
void SetRect(lua_State* L, const char* name, const platform::MonitorRect& r) {
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, r.Left);
    lua_setfield(L, -2, "Left");
    lua_pushinteger(L, r.Top);
    lua_setfield(L, -2, "Top");
    lua_pushinteger(L, r.Bottom);
    lua_setfield(L, -2, "Bottom");
    lua_pushinteger(L, r.Right);
    lua_setfield(L, -2, "Right");
    lua_setfield(L, -2, name);
}

int L_monitors(lua_State* L) {
    const std::vector<platform::MonitorInfo> monitors = platform::Monitors();
    lua_createtable(L, static_cast<int>(monitors.size()), 0);
    for (size_t i = 0; i < monitors.size(); ++i) {
        const platform::MonitorInfo& m = monitors[i];
        lua_createtable(L, 0, 7);
        SetRect(L, "Monitor", m.Monitor);
        SetRect(L, "Work", m.Work);
        lua_pushinteger(L, m.Primary ? 1 : 0);
        lua_setfield(L, -2, "Flags");
        // The handle is the monitor's position in this list, counted from 1, and not a system
        // handle.
        lua_pushinteger(L, static_cast<lua_Integer>(i + 1));
        lua_setfield(L, -2, "Handle");
        lua_pushinteger(L, 0);
        lua_setfield(L, -2, "DC");
        lua_pushboolean(L, m.Primary);
        lua_setfield(L, -2, "IsPrimary");
        // A rate of zero or less is reported as 60, so Freq is always positive.
        lua_pushinteger(L, m.RefreshRate > 0 ? m.RefreshRate : 60);
        lua_setfield(L, -2, "Freq");
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

} // namespace

std::string OGLVersionText() {
    if (!OGL) return "OGL_VERSION={0,0,0,0};";
    const TOGLVer& v = OGL->Version();
    return "OGL_VERSION={" + std::to_string(v.Major) + "," + std::to_string(v.Minor) + "," +
           std::to_string(v.Release) + "," + std::to_string(v.Build) + ",};";
}

std::vector<std::string> ResolutionList() {
    std::vector<std::string> list;
    for (const platform::Point& mode : platform::DisplayModes()) {
        std::string text = std::to_string(mode.x) + "x" + std::to_string(mode.y);
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    }
    // The order is that of text, not of size: "1024x768" comes before "800x600" because '1' sorts
    // before '8'.
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return AsciiLower(a) < AsciiLower(b);
    });
    return list;
}

void EndScriptFrameBuffer() {
    if (Renderer) Renderer->FBOEnd(true);
}

void BindDisplayLuaFunctions() {
    SetLuaApiFunction("GET_RESOLUTION_LIST", L_resolutions);
    SetLuaApiFunction("QV_GET_RESOLUTION_LIST", L_resolutions);
    SetLuaApiFunction("GET_MONITOR_LIST", L_monitors);
}

} // namespace kelm
