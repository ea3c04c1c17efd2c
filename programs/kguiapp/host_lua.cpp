// The application host's Lua functions and its registration hook; see host_lua.h.
#include "programs/kguiapp/host_lua.h"

#include "core/archive/exe_pack.h"
#include "core/startup/command_line.h"
#include "front/textures/custom_textures.h"
#include "kgui/display_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_common.h"
#include "lua/lua_register.h"
#include "platform/display/window.h"
#include "platform/exe_image.h"
#include "programs/kguiapp/custom_saves_lua.h"
#include "programs/kguiapp/dll_bridge.h"
#include "programs/kguiapp/host_engine.h"
#include "render/ogl.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/ogl_lua.h"
#include "sound/oal_lua.h"
#include "tools/launcher/launcher_bridge.h"
#include "video/video_lua.h"

#include <cstring>
#include <epoxy/gl.h>
#include <lua5.2/lua.hpp>
#include <set>

namespace kelm {

namespace {

// Window styles as the scripts know them.
constexpr int64_t WS_CAPTION = 12582912;

int32_t Int(lua_State* L, int n) {
    return LuaArgInt(L, n);
}

// Only sets the flag and returns to the script; nothing is shut down inside the Lua call, so the
// rest of the chunk still runs.
int QUIT(lua_State*) {
    if (Engine) Engine->FQuit = true;
    return 0;
}

// Arguments are width and height; without a window the call does nothing.
int SET_FULLSCREEN(lua_State* L) {
    const int32_t w = Int(L, 1), h = Int(L, 2);
    platform::Window* window = Engine ? Engine->Window() : nullptr;
    if (!window) return 0;
    const platform::Point screen = platform::PrimaryScreenSize();
    // The display mode changes only when the size differs from the primary screen's.
    // DisplayModeChanged records the switch so that SET_WINDOW can undo it.
    if (screen.x != w || screen.y != h) {
        window->SetDisplayMode(w, h);
        DisplayModeChanged = true;
    }
    window->SetPosition(0, 0);
    window->SetSize(w, h);
    Engine->CheckResize();
    return 0;
}

// Arguments are x, y, width and height.
int SET_WINDOW(lua_State* L) {
    platform::Window* window = Engine ? Engine->Window() : nullptr;
    if (!window) return 0;
    // The display mode is given back before the window is placed, so position and size apply to
    // the restored screen. Clearing the flag keeps a second call from resetting again.
    if (DisplayModeChanged) {
        window->ResetDisplayMode(false);
        DisplayModeChanged = false;
    }
    window->SetPosition(Int(L, 1), Int(L, 2));
    window->SetSize(Int(L, 3), Int(L, 4));
    Engine->CheckResize();
    return 0;
}

int GET_PARAMSTR(lua_State* L) {
    const int32_t n = Int(L, 1);
    // Parameter 0 is the program's own path; other numbers go to ParamStr.
    lua_pushstring(L, (n == 0 ? platform::ExePath() : ParamStr(n)).c_str());
    return 1;
}

int GET_PARAMCOUNT(lua_State* L) {
    lua_pushnumber(L, ParamCount());
    return 1;
}

int SET_WINDOW_STYLE(lua_State* L) {
    platform::Window* window = Engine ? Engine->Window() : nullptr;
    if (!window) return 0;
    int isNumber = 0;
    // Read as a 64-bit value because WIN_STYLE_NOBORDER, 2516582400, is above the signed 32-bit
    // limit of 2147483647.
    const auto style = static_cast<int64_t>(lua_tonumberx(L, 1, &isNumber));
    // WS_CAPTION is two bits, WS_BORDER (8388608) plus WS_DLGFRAME (4194304), and both must be
    // set: WS_BORDER alone gives a window without border. An argument that is not a number also
    // gives none.
    window->SetBorder(isNumber && (style & WS_CAPTION) == WS_CAPTION);
    Engine->CheckResize();
    return 0;
}

int SET_TITLE(lua_State* L) {
    if (Engine && Engine->Window()) Engine->Window()->SetTitle(LuaArgString(L, 1));
    return 0;
}

// Bytes per pixel of an upload format, unsigned byte data; 0 for a format the host refuses.
int32_t BytesPerPixel(uint32_t format) {
    switch (format) {
    case GL_RED:
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_RG:
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

// The pixels of argument `index` for a width x height upload in the format, rows without
// padding (the renderer packs and unpacks pixels one byte aligned, as the toolkit's frame-buffer
// copies lay them out); null when the handle names no buffer or the buffer is too small for the
// picture.
const uint8_t* UploadPixels(lua_State* L, int index, int32_t w, int32_t h, uint32_t format) {
    const TPixelBuffer buffer = PixelBufferOf(L, index);
    const int32_t bpp = BytesPerPixel(format);
    // Refusing zero sizes and unknown formats here also keeps the division below from dividing by
    // zero.
    if (!buffer.data || w <= 0 || h <= 0 || bpp == 0) return nullptr;
    // Counts the whole rows the buffer holds instead of multiplying out the picture size, which
    // could overflow. For 100 x 50 RGBA a row is 400 bytes; a buffer of 19999 bytes holds 49 rows,
    // fewer than 50, and is refused.
    if (buffer.size / (size_t(w) * size_t(bpp)) < size_t(h)) return nullptr;
    return buffer.data;
}

// The host's texture names; only these may a script free by name.
std::set<GLuint>& HostTextures() {
    static std::set<GLuint> names;
    return names;
}

// Arguments: linear filter, width, height, internal format, upload format, pixel handle, flip.
// Returns the texture name, or 0 when the renderer is not created. Without usable pixels the
// texture is still made, with its storage allocated and its contents undefined.
int OGL_TEXTURE_CREATE(lua_State* L) {
    const bool linear = lua_toboolean(L, 1) != 0;
    const int32_t w = Int(L, 2), h = Int(L, 3);
    const int32_t internalFormat = Int(L, 4);
    const auto format = uint32_t(Int(L, 5));
    const bool flip = lua_toboolean(L, 7) != 0;
    const uint8_t* pixels = UploadPixels(L, 6, w, h, format);
    GLuint name = 0;
    if (OGL && OGL->IsCreated()) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        // Only level 0 is uploaded, and OpenGL's default minifying filter expects mipmaps; without
        // this setting the texture would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // A format the renderer cannot flip uploads no data rather than the picture upside down.
        std::vector<uint8_t> flipped;
        if (pixels && flip) {
            flipped = OGL->FlipTexture(w, h, pixels, format);
            // The pointer now refers into the vector, which is declared outside this block so that
            // it lives until the upload.
            pixels = flipped.empty() ? nullptr : flipped.data();
        }
        // Rows are tightly packed, as UploadPixels measured them. With OpenGL's default alignment
        // of 4, a 3 pixel wide RGB row of 9 bytes would be read as 12, shearing the picture and
        // running past the buffer.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
        // Entering the name is what lets OGL_TEXTURE_UPDATE and OGL_TEXTURE_FREE accept it later.
        HostTextures().insert(name);
    }
    lua_pushnumber(L, name);
    return 1;
}

// Arguments: texture, level, x, y, width, height, format, pixel handle. Level, x and y go to
// OpenGL unchecked here; it rejects a region outside the texture with an error and leaves the
// picture as it was.
int OGL_TEXTURE_UPDATE(lua_State* L) {
    const auto texture = GLuint(Int(L, 1));
    const int32_t w = Int(L, 5), h = Int(L, 6);
    const auto format = uint32_t(Int(L, 7));
    const uint8_t* pixels = UploadPixels(L, 8, w, h, format);
    // The set lookup keeps a script from overwriting textures that the GUI or the toolkit made,
    // since those names are plain numbers too.
    if (!pixels || !OGL || !OGL->IsCreated() || !HostTextures().contains(texture)) return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, Int(L, 2), Int(L, 3), Int(L, 4), w, h, format, GL_UNSIGNED_BYTE,
                    pixels);
    return 0;
}

// The host's texture by its name, or the 3D toolkit's by its handle (both groups register this
// name; the host's, registered last, serves both).
int OGL_TEXTURE_FREE(lua_State* L) {
    // Tests the exact type, because lua_isstring would also accept a number and send the host's
    // own textures to the toolkit. A string of digits therefore counts as a toolkit handle.
    if (lua_type(L, 1) == LUA_TSTRING) {
        if (TLuaApiFunction toolkit = GetLuaApiFunction("OGL_TEXTURE_FREE")) return toolkit(L);
        return 0;
    }
    const auto name = GLuint(Int(L, 1));
    // The erase comes first, so the name is forgotten even without a renderer, and a second free
    // of the same name, or a name the host never made, deletes nothing.
    if (HostTextures().erase(name) && OGL && OGL->IsCreated()) glDeleteTextures(1, &name);
    return 0;
}

// Expects the receiving table on top of the stack. The last lua_setfield pops the new table into
// it under the key, leaving the stack as it was.
void PushRect(lua_State* L, const char* key, const platform::MonitorRect& r) {
    lua_newtable(L);
    const std::pair<const char*, int32_t> fields[] = {
        {"Left", r.Left}, {"Top", r.Top}, {"Right", r.Right}, {"Bottom", r.Bottom}};
    for (const auto& [name, value] : fields) {
        lua_pushnumber(L, value);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, -2, key);
}

int GET_MONITOR_LIST(lua_State* L) {
    lua_newtable(L);
    int k = 0;
    for (const platform::MonitorInfo& m : platform::Monitors()) {
        lua_newtable(L);
        PushRect(L, "Monitor", m.Monitor);
        PushRect(L, "Work", m.Work);
        lua_pushnumber(L, m.Primary ? 1 : 0);
        lua_setfield(L, -2, "Flags");
        // Monitors are known by their place in the list here.
        lua_pushnumber(L, k);
        lua_setfield(L, -2, "Handle");
        lua_pushnumber(L, 0);
        lua_setfield(L, -2, "DC");
        lua_pushboolean(L, m.Primary);
        lua_setfield(L, -2, "IsPrimary");
        // The list counts from 1 but Handle from 0, as k is raised only after the handle was
        // pushed: entry 1 has Handle 0, entry 2 has Handle 1.
        lua_rawseti(L, -2, ++k);
    }
    return 1;
}

int OGL_SET_VSYNC(lua_State* L) {
    if (OGL && OGL->IsCreated()) OGL->SetVSync(lua_toboolean(L, 1) != 0);
    return 0;
}

int SHOW_CURSOR(lua_State* L) {
    // The wish is stored even when there is no window to apply it to.
    HostCursorVisible = lua_toboolean(L, 1) != 0;
    if (Engine && Engine->Window()) Engine->Window()->ShowCursor(HostCursorVisible);
    return 0;
}

using TEntry = std::pair<const char*, lua_CFunction>;
// Two tables, because HostLuaStartup sets the constants between them; HostFunctionNames joins them
// in the same order.
constexpr TEntry kFirstFunctions[] = {
    {"QUIT", QUIT},
    {"SET_FULLSCREEN", SET_FULLSCREEN},
    {"SET_WINDOW", SET_WINDOW},
    {"GET_PARAMSTR", GET_PARAMSTR},
    {"GET_PARAMCOUNT", GET_PARAMCOUNT},
    {"SET_WINDOW_STYLE", SET_WINDOW_STYLE},
    {"SET_WINDOW_TITLE", SET_TITLE},
    {"SET_APP_TITLE", SET_TITLE},
};
constexpr TEntry kLaterFunctions[] = {
    {"OGL_TEXTURE_CREATE", OGL_TEXTURE_CREATE}, {"OGL_TEXTURE_UPDATE", OGL_TEXTURE_UPDATE},
    {"OGL_TEXTURE_FREE", OGL_TEXTURE_FREE},     {"GET_MONITOR_LIST", GET_MONITOR_LIST},
    {"OGL_SET_VSYNC", OGL_SET_VSYNC},           {"SHOW_CURSOR", SHOW_CURSOR},
};

void RegisterAll(TLUA& lua, const TEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i)
        lua.RegFunc(entries[i].first, entries[i].second);
}

} // namespace

// The result points into the toolkit's block and does not own it, so it must be used before that
// block can be freed.
TPixelBuffer PixelBufferOf(lua_State* L, int index) {
    if (auto* chunk = lua_stringtoClass<TKRAM3_MemoryChunk>(L, index))
        return {chunk->Memory(), size_t(chunk->Size())};
    return {};
}

// The set is emptied even when the renderer is gone. A name left in it could later match a texture
// of a new context that belongs to someone else.
void ForgetHostTextures() {
    if (OGL && OGL->IsCreated())
        for (GLuint name : HostTextures())
            glDeleteTextures(1, &name);
    HostTextures().clear();
}

const std::vector<std::string>& HostConstantTexts() {
    static const std::vector<std::string> texts = [] {
        // Bit 31 appears in two forms: WS_POPUP is written as a negative signed 32-bit number,
        // while WIN_STYLE_NOBORDER, which contains the same bit, is positive.
        const std::pair<const char*, int64_t> values[] = {
            {"WS_ACTIVECAPTION", 1},
            {"WS_BORDER", 8388608},
            {"WS_CAPTION", 12582912},
            {"WS_CHILD", 1073741824},
            {"WS_CHILDWINDOW", 1073741824},
            {"WS_CLIPSIBLINGS", 67108864},
            {"WS_CLIPCHILDREN", 33554432},
            {"WS_DISABLED", 134217728},
            {"WS_DLGFRAME", 4194304},
            {"WS_GROUP", 131072},
            {"WS_HSCROLL", 1048576},
            {"WS_ICONIC", 536870912},
            {"WS_MAXIMIZE", 16777216},
            {"WS_MAXIMIZEBOX", 65536},
            {"WS_MINIMIZE", 536870912},
            {"WS_MINIMIZEBOX", 131072},
            {"WS_OVERLAPPED", 0},
            {"WS_OVERLAPPEDWINDOW", 13565952},
            {"WS_POPUP", -2147483648LL},
            {"WS_SYSMENU", 524288},
            {"WS_SIZEBOX", 262144},
            {"WS_TABSTOP", 65536},
            {"WS_THICKFRAME", 262144},
            {"WS_TILED", 0},
            {"WS_TILEDWINDOW", 13565952},
            {"WS_VISIBLE", 268435456},
            {"WS_VSCROLL", 2097152},
            {"WIN_STYLE_BORDER", 382337024},
            {"WIN_STYLE_NOBORDER", 2516582400LL},
        };
        std::vector<std::string> out;
        for (const auto& [name, value] : values)
            out.push_back(std::string(name) + "=" + std::to_string(value));
        return out;
    }();
    return texts;
}

const std::vector<std::string>& HostFunctionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const TEntry& e : kFirstFunctions)
            out.emplace_back(e.first);
        for (const TEntry& e : kLaterFunctions)
            out.emplace_back(e.first);
        return out;
    }();
    return names;
}

// The order matters: a function registered later replaces an earlier one of the same name.
void HostLuaStartup() {
    TLUA* lua = GameLua();
    if (!lua) return;
    RegisterAll(*lua, kFirstFunctions, std::size(kFirstFunctions));
    for (const std::string& text : HostConstantTexts())
        lua->ToLua(text);
    RegisterAll(*lua, kLaterFunctions, std::size(kLaterFunctions));
    // The shared functions, except the monitor list, which the host gives itself.
    BindCommonLuaFunctions();
    BindDisplayLuaFunctions();
    // The names are looked up after both Bind calls above; one that has no function bound is
    // passed over.
    for (const char* name : kCommonFunctionNames)
        if (std::strcmp(name, "GET_MONITOR_LIST") != 0)
            if (TLuaApiFunction f = GetLuaApiFunction(name)) lua->RegFunc(name, f);
    RegisterCustomSaveLua(lua->Lua());
    // Each group comes as a pair: its own register call first, then RegisterLuaApiGroup, which
    // puts the group into this Lua state.
    LUARegister_OAL();
    RegisterLuaApiGroup(*lua, TLuaApiGroup::OpenAL);
    LUA_Register_CustomTexturesAPI();
    RegisterLuaApiGroup(*lua, TLuaApiGroup::CustomTextures);
    LUARegister_VIDEO();
    RegisterLuaApiGroup(*lua, TLuaApiGroup::Video);
    LUARegister_KRAM3_3D();
    RegisterLuaApiGroup(*lua, TLuaApiGroup::Toolkit);
    // The toolkit also names a texture freeing; the host's answers for both kinds of texture.
    lua->RegFunc("OGL_TEXTURE_FREE", OGL_TEXTURE_FREE);
    lua->ToLua("fsNormal=0;fsMDIChild=1;fsMDIForm=2;fsStayOnTop=3;");
    lua->ToLua("bsNone=0;bsSingle=1;bsSizeable=2;bsDialog=3;bsToolWindow=4;bsSizeToolWin=5;");
    // Lua's own words are lower case; without these lines a script's True would be nil and count
    // as false.
    lua->ToLua("True=true;False=false;");
    lua->ToLua(EXEFileSystem().Packed() ? "EXEPACKED=true;" : "EXEPACKED=false;");
    // Comes last, so the application library finds the host's functions and constants already in
    // place.
    AppLibrary.DLL_LUA_REGISTERS();
}

// A null text, or a call before the Lua state is open, does nothing.
void HostRunLua(const char* text) {
    if (LUAScript && LUAScript->IsOpen() && text) LUAScript->ToLua(text);
}

// The result is 0 whether or not the function was registered, so it tells the caller nothing about
// success.
int32_t HostRegisterLuaFunction(const char* name, int (*function)(lua_State*)) {
    if (TLUA* lua = GameLua(); lua && lua->IsOpen() && name && function)
        lua->RegFunc(name, function);
    return 0;
}

int32_t HostPumpMessages() {
    return Engine ? Engine->PumpMessages() : 0;
}

} // namespace kelm
