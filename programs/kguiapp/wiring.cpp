// The application host's hooks, grouped by area, in start-up order.
#include "programs/kguiapp/wiring.h"

#include "core/text/file_hooks.h"
#include "kgui/display_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "programs/kguiapp/host_engine.h"
#include "programs/kguiapp/host_files.h"
#include "programs/kguiapp/host_lua.h"
#include "programs/wiring/core_wiring.h"
#include "render/kgui_textures.h"
#include "scene3d/ogl_lua.h"
#include "sound/oal_sound_system.h"
#include "video/ascii_video.h"

namespace kelm::kguiapp {

namespace {

std::unique_ptr<TStream> OpenDataFile(const std::string& name, bool) {
    return HostOpenFile(name);
}

// The GUI's one Lua instance is the host's.
void OpenHostLua() {
    if (!GameLua()) LUAScript = std::make_unique<TLUA>();
    LUAScript->FErrorCallback = LUAScriptErrorCallback;
    LUAScript->Open();
    KGUI_LuaRun = RunInInterfaceLua;
}

void IncludeStartScript() {
    if (!LUA_Include("start"))
        LUAErrorDialog(u"The interface script lua/start.lua was not found in the data folder.");
}

// The system's arrow is the host's cursor; the desktop's cursor element stays hidden.
void HideCursorElement() {
    if (KGUIDesktop && KGUIDesktop->FCursor) KGUIDesktop->FCursor->SetVisible(false);
}

} // namespace

void WireKguiapp() {
    // core/diag: the logs and crash reports go to the writable folder.
    WireDiagnostics();
    // core/text: every data file through the host's opener (packed data, then the disk).
    CustomFileLoader = OpenDataFile;
    // render: the GUI's pictures the same way.
    CustomTextureLoader = [](std::string& name) { return HostOpenFile(name); };
    // lua: the host's instance, its includes from the data folder's lua\, its registrations.
    CustomInclude = HostLuaInclude;
    LUA_CustomRegister = HostLuaStartup;
    KGUILuaRegisterHook = KGUI_RegisterLuaApi;
    KGUIRestartRequestHook = KGUI_Restart;
    KGUIDesktopExistsHook = [] { return KGUIDesktop != nullptr; };
    // kgui: the instance, the first script, the error report, the fonts, the cursor.
    KGUI_LuaOpen = OpenHostLua;
    KGUI_IncludeStartScript = IncludeStartScript;
    KGUI_LuaErrorDialog = LUAErrorDialog;
    // kgui and lua: a Lua error's console is drawn on the screen, not into a script's frame
    // buffer.
    EndScriptFrameBufferHook = EndScriptFrameBuffer;
    KGUI_FontFiles = HostFontFiles;
    KGUI_SetCursorPos = HideCursorElement;
    // scene3d: the closed GUI's scripts leave no 3D toolkit handle behind.
    CustomKGUIReset = ResetScene3D;
    // sound: a sound's end callback runs in the host's Lua.
    OALRunLua = RunInInterfaceLua;
    // video: the text films' font pictures from the data folder, as every other file.
    AsciiFileLoader = [](const std::string& name) { return HostOpenFile(name); };
}

} // namespace kelm::kguiapp
