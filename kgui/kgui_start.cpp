// Starting and closing the GUI; see kgui_start.h.
#include "kgui/kgui_start.h"

#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "lua/lua_instance.h"

#include <chrono>
#include <lua5.2/lua.h>
#include <random>

namespace kelm {

std::function<void()> KGUICloseHook;

namespace {

bool started = false;

void SetLuaInteger(const char* name, int32_t value) {
    lua_pushinteger(LUAScript->Lua(), value);
    lua_setglobal(LUAScript->Lua(), name);
}

} // namespace

void KGUIStart(int32_t width, int32_t height, bool /*japMode*/) {
    if (started) KGUIClose();
    if (!LUAScript) LUAScript = std::make_unique<TLuaInstance>();
    // Script errors go to the graphics-error log and the error channel (the script-error dialog
    // when one is installed).
    LUAScript->FErrorCallback = [](const std::string& message) {
        DebugLog(LOG_GRERROR, message);
        SError("CFE", message, LUAScript ? LUAScript->Lua() : nullptr);
    };
    LUAScript->Open();
    std::random_device luaSeedSource;
    const uint32_t luaSeed =
        luaSeedSource() ^
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    LUAScript->ToLua("math.randomseed(" + std::to_string(luaSeed % 2147483647u) + ")");
    SetLuaInteger("ScrWidth", width);
    SetLuaInteger("ScrHeight", height);
    started = true;
}

void KGUIClose() {
    started = false;
    if (KGUICloseHook) KGUICloseHook();
}

} // namespace kelm
