// The game's Lua instance: TLUA, the class of the interface's main state LUAScript. On every
// opening it puts the include mechanism, the string and sort helpers, the tick callbacks and the
// bitwise helpers into the fresh state, calls the registration hook (the game's whole API) and
// defines the default GUI callbacks. It also holds what every other part uses to talk to Lua:
// the quoting of texts, the sort hand-shake, the object handles and the Lua error report.
#pragma once

#include "lua/lua_instance.h"

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace kelm {

class TLUA : public TLuaInstance {
public:
    // Lua statements the scripts registered with KGUI_register_tick_callback, run at every Lua
    // tick with "%frametime" replaced by the tick's frame time.
    std::vector<std::string> FTickList;
    std::vector<std::string>& TickCallbackList() { return FTickList; }

    // Functions registered into the state by the last opening (a name registered twice counts
    // twice), through RegFunc and RegisterFunction.
    int32_t RegistrationCount() const { return FRegistrations; }
    void RegFunc(const std::string& name, LuaFunction func);
    // Registers a native closure with the given upvalues already on the stack.
    void RegClosure(const std::string& name, LuaFunction func, int upvalues);

    // Level-5 long bracket literal of an 8-bit text; texts that may come from outside go through
    // the escaping SafeString_UTF8 of lua/lua_strings.h instead.
    static std::string SafeAnsiString(const std::string& s);
    static std::string SafeString_UTF8(const std::u16string& s);
    // The text with "'" replaced by "`", for a caller that puts it between single quotes.
    static std::string SafeString3_ASCII(const std::u16string& s);
    static std::string FixFilename(std::string s);

protected:
    void CustomOpen() override;
    void CustomTick(int32_t fps, int32_t averageFps, double frameTime) override;

private:
    int32_t FRegistrations = 0;
};

// The interface's main instance (LUAScript of lua_instance.h) as a TLUA, or null.
TLUA* GameLua();
// Runs the statement there at once; nothing while the instance is not open.
void RunInGameLua(const std::string& Statement);

// The game's resolution of include names (archives, "%map%"); none: plain files under lua/.
extern std::function<bool(const std::string& name)> CustomInclude;
// Called by every opening of a TLUA between the GUI functions and the bitwise helpers.
extern std::function<void()> LUA_CustomRegister;
// Registers the GUI library's element functions into a fresh state; without it the names
// answer as functions of a missing GUI (they report to the error channel and return nothing).
extern std::function<void(lua_State* L)> KGUILuaRegisterHook;
// The GUI restart asked by kgui_debug(0); carried out by the frame procedure.
extern std::function<void()> KGUIRestartRequestHook;
// Whether the GUI desktop exists (errors before it are not recorded).
extern std::function<bool()> KGUIDesktopExistsHook;
// The error console built from GUI elements: shows the text (false while the console is not
// built, and the "LUA Error" message box shows it instead) and hides the console.
extern std::function<bool(const std::u16string& text)> ShowLUADebugHook;
extern std::function<void()> HideLUADebugHook;
// The scripts' OGL_VERSION chunk, run by every registration of the game's API; without it
// "OGL_VERSION={0,0,0,0};" (no renderer known).
extern std::function<std::string()> OGLVersionTextHook;
// Before a Lua error is shown: ends a frame buffer a script left open, so that the console is
// drawn on the screen; without it nothing is ended (nothing draws).
extern std::function<void()> EndScriptFrameBufferHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_LUA_GAME_LUA_SINGLE_HOOKS(X)                                                          \
    X(kelm, CustomInclude)                                                                         \
    X(kelm, LUA_CustomRegister)                                                                    \
    X(kelm, KGUILuaRegisterHook)                                                                   \
    X(kelm, KGUIRestartRequestHook)                                                                \
    X(kelm, KGUIDesktopExistsHook)                                                                 \
    X(kelm, ShowLUADebugHook)                                                                      \
    X(kelm, HideLUADebugHook)                                                                      \
    X(kelm, OGLVersionTextHook)                                                                    \
    X(kelm, EndScriptFrameBufferHook)

extern bool IgnoreAllLUAErrors;
// Every error since program start (for the clipboard) and the text the console shows now.
extern std::u16string LUAErrors;
extern std::u16string LUAErrorsShown;

// The result of the last sort hand-shake: the caller's indexes in the new order.
extern std::vector<int32_t> LUASortList;

bool LUA_Include(const std::string& name);
// Records and shows one Lua error.
void LUAErrorDialog(const std::u16string& error);
// The error callback the GUI start gives LUAScript: the text decoded from UTF-8, then
// LUAErrorDialog.
void LUAScriptErrorCallback(const std::string& message);

// Object handles for Lua: the decimal text of the object's address; only objects handed out
// through these helpers and not yet forgotten read back.
void lua_pushPointerAsString(lua_State* L, const void* pointer);
void* lua_stringtoPointer(lua_State* L, int index);
template <class T> void lua_pushClassAsString(lua_State* L, T* object);
template <class T> T* lua_stringtoClass(lua_State* L, int index);
// Takes an object out of the set of live handles (call it when the object is freed).
void ForgetLuaHandle(const void* pointer);

namespace detail {
void PushHandle(lua_State* L, const void* pointer, std::type_index type);
void* ReadHandle(lua_State* L, int index, const std::type_index* type);
} // namespace detail

template <class T> void lua_pushClassAsString(lua_State* L, T* object) {
    detail::PushHandle(L, object, std::type_index(typeid(*object)));
}

// Only an object whose class is exactly T reads back; a subclass is refused.
template <class T> T* lua_stringtoClass(lua_State* L, int index) {
    const std::type_index type(typeid(T));
    return static_cast<T*>(detail::ReadHandle(L, index, &type));
}

} // namespace kelm
