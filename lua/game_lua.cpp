// The game's Lua instance; see game_lua.h.
#include "lua/game_lua.h"

#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "core/startup/app_exit.h"
#include "core/text/ascii_text.h"
#include "core/text/lua_quote.h"
#include "lua/lua_args.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/utf.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <map>

namespace kelm {

// When set, it takes over LUA_Include completely: it gets the name with backslashes and without an
// extension, and its answer is returned as the result.
std::function<bool(const std::string& name)> CustomInclude;
std::function<void()> LUA_CustomRegister;
std::function<void(lua_State* L)> KGUILuaRegisterHook;
std::function<std::string()> OGLVersionTextHook;
std::function<void()> EndScriptFrameBufferHook;
std::function<void()> KGUIRestartRequestHook;
std::function<bool()> KGUIDesktopExistsHook;
// Returning true means the text is on display; an unset hook or false makes LUAErrorDialog fall
// back to a message box.
std::function<bool(const std::u16string& text)> ShowLUADebugHook;
std::function<void()> HideLUADebugHook;
bool IgnoreAllLUAErrors = false;
// Each collected error ends in a carriage return, while LUAErrorsShown only puts one between
// errors: after A and B they hold "A\rB\r" and "A\rB".
std::u16string LUAErrors;
std::u16string LUAErrorsShown;
// Holds what the last KGUI_sortcallback call delivered, in sorted order; every call replaces the
// whole list.
std::vector<int32_t> LUASortList;

namespace {

// The GUI library's element functions, in their registration order around the instance's own.
const char* const kGuiFunctionsBeforeRunstring[] = {
    "kgui_create",       "kgui_delete",      "kgui_deletechildren",
    "kgui_exists",       "kgui_set",         "kgui_setcallback",
    "kgui_get",          "kgui_getcallback", "kgui_setkeyboardfocus",
    "kgui_bringtofront", "kgui_sendtoback",
};
const char* const kGuiFunctionsBeforeDebug[] = {"kgui_scrollbox_xyreset"};
const char* const kGuiFunctionsBeforeSplit[] = {
    "kgui_forcetextures",     "kgui_reloadtextures",   "kgui_autosizecheck",
    "KGUI_settextureid",      "KGUI_mouseoverelement", "KGUI_mouseoverelementx",
    "KGUI_mouseoverelementy",
};
const char* const kGuiFunctionsAfterSplit[] = {
    "KGUI_scrollbar_scroll",
    "KGUI_getabsx",
    "KGUI_getabsy",
    "KGUI_customlistbox_additem",
    "KGUI_customlistbox_deleteitem",
    "KGUI_customlistbox_clearitems",
    "KGUI_widesub",
    "KGUI_utf8",
    "KGUI_widelen",
    "KGUI_wideuppercase",
    "KGUI_widelowercase",
    "KGUI_widetrim",
    "KGUI_widetrimleft",
    "KGUI_widetrimright",
    "KGUI_inarea",
    "KGUI_inareaofelement",
    "KGUI_unitlist_sort",
    "KGUI_unitlist_sortresult",
    "KGUI_getkeystate",
    "KGUI_setparent",
};

// The GUI library's element functions: 39.
constexpr int32_t kGuiFunctionCount = static_cast<int32_t>(
    std::size(kGuiFunctionsBeforeRunstring) + std::size(kGuiFunctionsBeforeDebug) +
    std::size(kGuiFunctionsBeforeSplit) + std::size(kGuiFunctionsAfterSplit));

// Sorts the rows in place, then reports only their SORTINDEX values, so the host learns the new
// order without reading the rows back. Rows 0 and 1 that end up swapped arrive in LUASortList as
// 1, 0.
const char* const kSortTable =
    "function KGUI_SORTTABLE(DATA,SORTFUNC) table.sort(DATA,SORTFUNC); local r = {}; for i = 1, "
    "table.getn(DATA) do r[i] = DATA[i].SORTINDEX; end; KGUI_sortcallback(r); end;";

// CustomOpen runs these last. The empty handlers give host calls such as the FROMAPP_FPS call in
// CustomTick a function to reach until a script defines its own.
const char* const kClosingDefinitions[] = {
    kSortTable,
    "function FROMKGUI_KEYUP(KEY)  end;",
    "function FROMKGUI_KEYDOWN(KEY)  end;",
    "function FROMKGUI_HINT_SHOW(HINT,X,Y) DoFloatingHint(HINT,X,Y); end;",
    "function FROMKGUI_HINT_HIDE() HideFloatingHint(); end;",
    "function FROMAPP_FPS(FPS,AFPS) end;",
    "function FROMKGUI_DELETEDIDS() end;",
};

// Handles handed to Lua: address -> exact class.
std::map<uintptr_t, std::type_index>& LiveHandles() {
    // Allocated once and not destroyed at exit, so a destructor that runs late can still call
    // ForgetLuaHandle.
    static std::map<uintptr_t, std::type_index>* handles =
        new std::map<uintptr_t, std::type_index>();
    return *handles;
}

// The instance is recovered from the user data of the state's allocator. That pointer is read as a
// TLuaInstance before the step down to TLUA, and neither cast is checked, so this may only be used
// on states that a TLUA owns.
TLUA* Self(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<TLUA*>(static_cast<TLuaInstance*>(ud));
}

// A GUI function of a state opened without the GUI library: reported, no effect.
int MissingGuiFunction(lua_State* L) {
    // The first upvalue is the function's own name, pushed by CustomOpen, so one C function can
    // stand for every absent name.
    SError(lua_tostring(L, lua_upvalueindex(1)), "the GUI library is not running", L);
    return 0;
}

int L_include(lua_State* L) {
    const int count = lua_gettop(L);
    // Arguments load from left to right. Values that are neither text nor number are skipped, and
    // a failed include does not stop the ones after it.
    for (int i = 1; i <= count; ++i)
        if (lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER)
            LUA_Include(LuaText(L, i));
    return 0;
}

int L_runstring(lua_State* L) {
    TLUA* self = Self(L);
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) continue;
        const std::string text = LuaText(L, i);
        const int top = lua_gettop(L);
        // The load status goes on to RunChunk unchecked, so text that does not compile is handled
        // there as well.
        const int status = luaL_loadbuffer(L, text.data(), text.size(), "DoString");
        self->RunChunk(status, text);
        // Drops whatever the chunk left on the stack, so the remaining arguments keep their
        // indexes.
        lua_settop(L, top);
    }
    return 0;
}

// Position of C in S as wide texts; npos when absent.
size_t FindWide(const std::u16string& s, const std::u16string& c) {
    // An empty delimiter counts as absent, where a plain find would report position 0. The first
    // part is then the whole text and the rest is empty.
    return c.empty() ? std::u16string::npos : s.find(c);
}

int L_splitstringfirst(lua_State* L) {
    const std::u16string s = platform::Utf8ToUtf16(LuaText(L, 1));
    const size_t p = FindWide(s, platform::Utf8ToUtf16(LuaText(L, 2)));
    const std::string out = platform::Utf16ToUtf8(p == std::u16string::npos ? s : s.substr(0, p));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// With "a::b" and "::" the result is ":b". A delimiter at the very end gives an empty text, since
// p + 1 is then at most the length.
int L_splitstringrest(lua_State* L) {
    const std::u16string s = platform::Utf8ToUtf16(LuaText(L, 1));
    const size_t p = FindWide(s, platform::Utf8ToUtf16(LuaText(L, 2)));
    // Exactly one character is skipped at the delimiter, whatever its length.
    const std::string out =
        p == std::u16string::npos ? std::string() : platform::Utf16ToUtf8(s.substr(p + 1));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int L_kgui_debug(lua_State* L) {
    switch (LuaInt(L, 1)) {
    case 0:
        if (KGUIRestartRequestHook) KGUIRestartRequestHook();
        break;
    case 1:
        // Ends the process at once, without running static destructors or exit handlers; it does
        // not return, so no break follows.
        std::_Exit(0);
    case 2:
        if (HideLUADebugHook) HideLUADebugHook();
        break;
    case 3: {
        // Stored errors end in a bare carriage return; the clipboard copy gets a line feed after
        // each one.
        std::u16string text;
        for (char16_t c : LUAErrors) {
            text += c;
            if (c == u'\r') text += u'\n';
        }
        platform::SetClipboardText(platform::Utf16ToUtf8(text));
        break;
    }
    case 4:
        IgnoreAllLUAErrors = true;
        if (HideLUADebugHook) HideLUADebugHook();
        break;
    default:
        break;
    }
    return 0;
}

int L_register_tick_callback(lua_State* L) {
    // Lua source text is stored, not a function. CustomTick compiles and runs it each time, and a
    // text registered twice runs twice.
    Self(L)->FTickList.push_back(LuaText(L, 1));
    return 0;
}

int L_sortcallback(lua_State* L) {
    // Cleared before the argument is checked, so a call without a table leaves an empty list
    // rather than the previous result.
    LUASortList.clear();
    if (!lua_istable(L, 1)) return 0;
    // The raw length ignores any __len metamethod. A table with a sequence is read by index, which
    // keeps the sorted order; otherwise lua_next visits the entries in no defined order.
    const size_t length = lua_rawlen(L, 1);
    // A number or a numeric text, truncated; other values are passed over.
    auto take = [&] {
        if (lua_isnumber(L, -1)) LUASortList.push_back(LuaInt(L, -1));
    };
    if (length > 0) {
        for (size_t i = 1; i <= length; ++i) {
            lua_rawgeti(L, 1, static_cast<int>(i));
            take();
            lua_pop(L, 1);
        }
    } else {
        lua_pushnil(L);
        while (lua_next(L, 1)) {
            // A copy, so that reading a numeric text does not change the key lua_next walks.
            lua_pushvalue(L, -1);
            take();
            // Removes the copy and the value but leaves the key, which the next lua_next call
            // needs.
            lua_pop(L, 2);
        }
    }
    return 0;
}

// Unsigned, so that complement and shifts act on plain 32-bit patterns: -1 becomes 0xFFFFFFFF.
uint32_t Bits(lua_State* L, int index) {
    return static_cast<uint32_t>(LuaInt(L, index));
}

// Results return to Lua as signed 32-bit numbers: bwnot(0) is -1 and bwshl(1, 31) is -2147483648.
int PushBits(lua_State* L, uint32_t value) {
    lua_pushinteger(L, static_cast<int32_t>(value));
    return 1;
}

int L_bwnot(lua_State* L) {
    return PushBits(L, ~Bits(L, 1));
}
int L_bwand(lua_State* L) {
    return PushBits(L, Bits(L, 1) & Bits(L, 2));
}
int L_bwor(lua_State* L) {
    return PushBits(L, Bits(L, 1) | Bits(L, 2));
}
int L_bwxor(lua_State* L) {
    return PushBits(L, Bits(L, 1) ^ Bits(L, 2));
}
int L_bwshl(lua_State* L) {
    // The mask keeps the count within 0 to 31, since shifting by 32 or more is undefined in C++. A
    // count of 33 therefore shifts by one.
    return PushBits(L, Bits(L, 1) << (Bits(L, 2) & 31));
}
int L_bwshr(lua_State* L) {
    // Zeros enter from the left even for negative input: bwshr(-1, 28) is 15.
    return PushBits(L, Bits(L, 1) >> (Bits(L, 2) & 31));
}

std::string FrameTimeText(double seconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", seconds);
    return buffer;
}

// Every occurrence of "%frametime", in any letter case.
std::string ReplaceFrameTime(const std::string& text, const std::string& value) {
    // Must stay in lower case, because only the character from the text is lowered in the
    // comparison.
    static const std::string marker = "%frametime";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The length test comes first and keeps the comparison inside the text. With the value
        // 0.5, "f(%FrameTime)" becomes "f(0.5)".
        if (text.size() - i >= marker.size() &&
            std::equal(marker.begin(), marker.end(), text.begin() + static_cast<ptrdiff_t>(i),
                       [](char a, char b) { return a == AsciiLowerChar(b); })) {
            out += value;
            i += marker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

TLUA* GameLua() {
    // Null when no instance exists or when the current one is of another class.
    return dynamic_cast<TLUA*>(LUAScript.get());
}

void RunInGameLua(const std::string& Statement) {
    // Without an open game state the statement is dropped silently.
    if (TLUA* Lua = GameLua(); Lua && Lua->IsOpen()) Lua->ToLua(Statement);
}

void TLUA::RegFunc(const std::string& name, LuaFunction func) {
    if (!IsOpen()) return;
    TLuaInstance::RegFunc(name, func);
    ++FRegistrations;
}

// The caller pushes the upvalues first; they are popped into the closure. On a closed state
// nothing is popped or counted.
void TLUA::RegClosure(const std::string& name, LuaFunction func, int upvalues) {
    if (!IsOpen()) return;
    lua_pushcclosure(Lua(), func, upvalues);
    lua_setglobal(Lua(), name.c_str());
    ++FRegistrations;
}

std::string TLUA::SafeAnsiString(const std::string& s) {
    return kelm::SafeAnsiString(s);
}

std::string TLUA::SafeString_UTF8(const std::u16string& s) {
    return kelm::SafeAnsiString(platform::Utf16ToUtf8(s));
}

std::string TLUA::SafeString3_ASCII(const std::u16string& s) {
    std::string out;
    // Codes below 256 keep their byte value and larger ones become a question mark, so a surrogate
    // pair gives two.
    for (char16_t c : s)
        out += c == u'\'' ? '`' : (c < 256 ? static_cast<char>(c) : '?');
    return out;
}

std::string TLUA::FixFilename(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

void TLUA::CustomOpen() {
    // Reopening starts afresh: tick callbacks registered in an earlier state do not carry over.
    FTickList.clear();
    FRegistrations = 0;
    lua_State* L = Lua();
    RegFunc("include", L_include);
    auto missingGui = [&](const char* const* names, size_t count) {
        if (KGUILuaRegisterHook) return;
        for (size_t i = 0; i < count; ++i) {
            lua_pushstring(L, names[i]);
            RegClosure(names[i], MissingGuiFunction, 1);
        }
    };
    // The GUI library registers its element functions in one go; the instance's own keep their
    // places among them.
    if (KGUILuaRegisterHook) {
        KGUILuaRegisterHook(L);
        FRegistrations += kGuiFunctionCount;
    }
    missingGui(kGuiFunctionsBeforeRunstring, std::size(kGuiFunctionsBeforeRunstring));
    RegFunc("runstring", L_runstring);
    missingGui(kGuiFunctionsBeforeDebug, std::size(kGuiFunctionsBeforeDebug));
    RegFunc("kgui_debug", L_kgui_debug);
    missingGui(kGuiFunctionsBeforeSplit, std::size(kGuiFunctionsBeforeSplit));
    RegFunc("splitstringfirst", L_splitstringfirst);
    RegFunc("splitstringrest", L_splitstringrest);
    missingGui(kGuiFunctionsAfterSplit, std::size(kGuiFunctionsAfterSplit));
    RegFunc("KGUI_register_tick_callback", L_register_tick_callback);
    RegFunc("KGUI_sortcallback", L_sortcallback);
    // Runs after the GUI names and before the bit functions, so it can replace the former, while
    // the latter and the closing definitions would overwrite equal names of its own.
    if (LUA_CustomRegister) LUA_CustomRegister();
    RegFunc("bwnot", L_bwnot);
    RegFunc("bwand", L_bwand);
    RegFunc("bwor", L_bwor);
    RegFunc("bwxor", L_bwxor);
    RegFunc("bwshl", L_bwshl);
    RegFunc("bwshr", L_bwshr);
    for (const char* definition : kClosingDefinitions)
        ToLua(definition);
}

void TLUA::CustomTick(int32_t fps, int32_t averageFps, double frameTime) {
    ToLua("FROMAPP_FPS(" + std::to_string(fps) + "," + std::to_string(averageFps) + ");");
    const std::string value = FrameTimeText(frameTime);
    // A callback may register another; the list is walked by index. One that ran out of its
    // instruction budget would do so every frame, costing the whole budget each time: it is
    // called no more, and said so.
    for (size_t i = 0; i < FTickList.size();) {
        // A copy, because the callback may register another and so move the list's storage while
        // its text is in use.
        const std::string callback = FTickList[i];
        ToLua(ReplaceFrameTime(callback, value));
        // The entry is removed only if it is still the same text at this index, as the callback
        // may have changed the list. After an erase the index stays, because the next callback has
        // moved into that slot.
        if (!LastCallHitLimit() || i >= FTickList.size() || FTickList[i] != callback) {
            ++i;
            continue;
        }
        FTickList.erase(FTickList.begin() + std::ptrdiff_t(i));
        ReportError("LUAError: the tick callback <" + callback.substr(0, 100) +
                    "> ran out of its instruction budget and is called no more");
    }
}

bool LUA_Include(const std::string& rawName) {
    std::string name = rawName;
    std::replace(name.begin(), name.end(), '/', '\\');
    // This also refuses an explicit extension: "gui/menu" loads "gui/menu.lua", but "gui/menu.lua"
    // is rejected.
    if (name.find('.') != std::string::npos) {
        SError("LUA_Include", "dots are not allowed", nullptr);
        return false;
    }
    if (CustomInclude) return CustomInclude(name);
    if (!LUAScript) return false;
    std::string file = name;
    std::replace(file.begin(), file.end(), '\\', '/');
    return LUAScript->LoadScript(file + ".lua");
}

void LUAErrorDialog(const std::u16string& error) {
    // Every error goes to the graphics-error log, whatever is shown.
    DebugLog(LOG_GRERROR, platform::Utf16ToUtf8(error));
    // The console is drawn on the screen, not into a frame buffer a script left open.
    if (EndScriptFrameBufferHook) EndScriptFrameBufferHook();
    // Ignored errors have already been logged, and the frame buffer hook has run, but they are not
    // collected for display.
    if (IgnoreAllLUAErrors) return;
    // An unset hook counts as an existing desktop.
    if (KGUIDesktopExistsHook && !KGUIDesktopExistsHook()) return;
    LUAErrors += error + u"\r";
    LUAErrorsShown = LUAErrorsShown.empty() ? error : LUAErrorsShown + u"\r" + error;
    if (ShowLUADebugHook && ShowLUADebugHook(LUAErrorsShown)) return;
    std::string text = platform::Utf16ToUtf8(LUAErrorsShown);
    std::replace(text.begin(), text.end(), '\r', '\n');
    platform::MessageBox(text, "LUA Error", platform::MB_OK);
}

void LUAScriptErrorCallback(const std::string& message) {
    LUAErrorDialog(platform::Utf8ToUtf16(message));
}

// Call this before the object's memory is released. Scripts may keep the text for as long as they
// like, and only the missing entry makes ReadHandle answer null for it.
void ForgetLuaHandle(const void* pointer) {
    LiveHandles().erase(reinterpret_cast<uintptr_t>(pointer));
}

// Recorded with the class void, which replaces any class the same address was pushed with before,
// so reads that ask for a specific class then fail.
void lua_pushPointerAsString(lua_State* L, const void* pointer) {
    detail::PushHandle(L, pointer, std::type_index(typeid(void)));
}

// Without a class to compare, any live handle is accepted.
void* lua_stringtoPointer(lua_State* L, int index) {
    return detail::ReadHandle(L, index, nullptr);
}

namespace detail {

void PushHandle(lua_State* L, const void* pointer, std::type_index type) {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    // Null is never recorded, so its text "0" reads back as null. Pushing an address again
    // overwrites its class, and the latest push decides.
    if (pointer) LiveHandles().insert_or_assign(address, type);
    const std::string text = std::to_string(address);
    lua_pushlstring(L, text.data(), text.size());
}

void* ReadHandle(lua_State* L, int index, const std::type_index* type) {
    if (lua_type(L, index) != LUA_TSTRING) return nullptr;
    const std::string text = LuaText(L, index);
    uintptr_t address = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), address);
    // The whole text must be one decimal number that fits: "12x", " 12" and an empty text all give
    // null.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return nullptr;
    auto found = LiveHandles().find(address);
    if (found == LiveHandles().end()) return nullptr;
    // The class must match exactly; a handle pushed as a derived class is not accepted where its
    // base is asked for.
    if (type && found->second != *type) return nullptr;
    return reinterpret_cast<void*>(address);
}

} // namespace detail

} // namespace kelm
