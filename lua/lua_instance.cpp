// The Lua 5.2 host; see lua_instance.h.
#include "lua/lua_instance.h"

#include "core/diag/serr.h"
#include "core/startup/app_exit.h"
#include "core/startup/game_folders.h"
#include "lua/lua_patterns.h"
#include "platform/path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>

namespace kelm {

const char* const LuaDir = "lua\\";
bool IgnoreMissingLUA = false;
std::unique_ptr<TLuaInstance> LUAScript;

void RunInInterfaceLua(const std::string& statement) {
    if (LUAScript) LUAScript->ToLua(statement);
}

namespace {

constexpr double kLuaTickSeconds = 1.0 / 120.0;

const char* const kBaseDefinitions[] = {
    "function table.getn(A) if A ~= nil then return #A; else return 0; end; end;",
    "math.mod = math.fmod;",
};

// Scripts keep the basic library, string, table, math, coroutine and bit32 and a reduced os
// table; they cannot load files, modules or native libraries.
const char* const kInstanceClosingDefinitions[] = {
    "function Tick(FrameTime) end;",
    "function Int(value) return math.floor(value); end;",
    "function Inc(value,amount) value=value+(amount or 1); return value; end;",
    "function Dec(value,amount) value=value-(amount or 1); return value; end;",
    "function sign(value) if value < 0 then return -1; else return 1; end; end;",
    "True = true;False = false;TRUE = true; FALSE = false;",
    "load = {};",
    "function dofile(filename) end;",
    "function loadfile(filename) end;",
    "function loadlib(libname,funcname) end;",
    "function require (packagename) end;",
    "os.setlocale(\"en\")",
    "temp = {clock = os.clock, date = os.date, difftime = os.difftime, time = os.time};",
    "temp.locale = os.setlocale(nil);",
    "os = temp;",
    "io = {};",
    "debug = {};",
    "newproxy = {};",
    "package = {};",
    "module = {};",
    "function rawget(table,key) end;",
    "function rawset(table,key,value) end;",
    "function setmetatable(A,B) end;",
    "function getmetatable(A) end;",
    "setfenv = {};",
    "rawequal = {};",
    "env = {};",
    "getenv = {};",
    "_G = {};",
    "_ENV = {};",
    ("function string.split(INPUT,DELIMINATOR) local R = {}; for S in string.gmatch(INPUT, "
     "\"([^\"..DELIMINATOR..\"]+)\") do R[#R+1] = S; end; return R; end;"),
};

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' '; });
}

// The message handler: the error text with a traceback.
int Traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (msg) {
        luaL_traceback(L, L, msg, 1);
    } else if (!lua_isnoneornil(L, 1)) {
        if (!luaL_callmeta(L, 1, "__tostring")) lua_pushliteral(L, "(no error message)");
    }
    return 1;
}

int DoCall(lua_State* L, int nargs) {
    int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, Traceback);
    lua_insert(L, base);
    int status = lua_pcall(L, nargs, LUA_MULTRET, base);
    lua_remove(L, base);
    return status;
}

// The libraries scripts keep. io, package and debug are never opened, so no compatibility
// switch of the Lua build can hand scripts a way to files or native code.
const luaL_Reg kKeptLibraries[] = {
    {"_G", luaopen_base},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_BITLIBNAME, luaopen_bit32},
    {LUA_MATHLIBNAME, luaopen_math},
    {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_OSLIBNAME, luaopen_os},
};

// os.setlocale as scripts see it: it names the current locale but never changes the process's,
// whose numeric format every text reader of the program relies on.
int ReportLocale(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushstring(L, "C");
    } else {
        const char* wanted = lua_tostring(L, 1);
        if (wanted && (std::string(wanted) == "C" || std::string(wanted).empty()))
            lua_pushstring(L, "C");
        else
            lua_pushnil(L);
    }
    return 1;
}

void OpenKeptLibraries(lua_State* L) {
    for (const luaL_Reg& lib : kKeptLibraries) {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    // The base library's compatibility aliases of load reach no further than load itself.
    lua_pushnil(L);
    lua_setglobal(L, "loadstring");
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_pushcfunction(L, ReportLocale);
    lua_setfield(L, -2, "setlocale");
    for (const char* name : {"execute", "exit", "getenv", "remove", "rename", "tmpname"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
    BoundPatternMatching(L);
}

// Calls the native function in its upvalue; an exception it raises leaves the handler before
// the Lua error is raised, so nothing of C++'s is skipped by Lua's jump.
int GuardedNative(lua_State* L) {
    const lua_CFunction func = lua_tocfunction(L, lua_upvalueindex(1));
    char message[256];
    try {
        return func(L);
    } catch (const std::exception& e) {
        std::snprintf(message, sizeof message, "%s", e.what());
    }
    return luaL_error(L, "%s", message);
}

int Panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    SError("LUAPanic", msg ? msg : "", L);
    return 0;
}

void AppendLuaDebug(const std::string& message, const std::string& task) {
    std::string path = WritableFolder.empty() ? GameDir() : WritableFolder;
    path += "luadebug.txt";
    bool fresh = !std::filesystem::exists(path);
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::string text =
            (fresh ? "\xEF\xBB\xBF" : "") + std::string("\r\r") + message + "\r\r" + task;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// Runs a loaded chunk (or reports its load error) and hands any failure to the callback.
// False when the chunk failed (the failure reported).
bool CFE(lua_State* L, int error, const std::string& task, int nargs,
         const TLuaInstance::ErrorCallback& callback) {
    if (error == 0) {
        error = DoCall(L, nargs);
        if (error == 0) return true;
        // A run-time error is reported with the load status, which was 0.
        error = 0;
    }
    const char* luaMsg = lua_tostring(L, -1);
    std::string message = FormatLuaError(error, luaMsg ? luaMsg : "", task);
    if (task.find("KGUI_SORTTABLE") != std::string::npos) AppendLuaDebug(message, task);
    if (callback)
        callback(message);
    else
        SError("CFE", message, L);
    lua_pop(L, 1);
    return false;
}

} // namespace

std::string FormatLuaError(int status, const std::string& luaMessage, const std::string& task) {
    std::string message = "LUAError (" + std::to_string(status) + "): " + luaMessage;
    if (!task.empty()) message += "\rTask: <" + task.substr(0, 100) + ">";
    ReplaceAll(message, "\n", "\r");
    ReplaceAll(message, "[string \"DoString\"]", "[String]");
    ReplaceAll(message, "[C]", "[APP]");
    return message;
}

TLuaInstance::TLuaInstance() {
    LUAManager().Add(this);
}

TLuaInstance::~TLuaInstance() {
    Close();
    LUAManager().Delete(this);
}

void* TLuaInstance::Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* self = static_cast<TLuaInstance*>(ud);
    // Lua passes the object's kind instead of a size when ptr is null.
    const size_t old = ptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(ptr);
        self->FBytes -= old;
        return nullptr;
    }
    if (newSize > old &&
        newSize - old > self->FMemoryLimit - std::min(self->FMemoryLimit, self->FBytes))
        return nullptr;
    void* moved = std::realloc(ptr, newSize);
    if (!moved) return nullptr;
    self->FBytes = self->FBytes - old + newSize;
    return moved;
}

void TLuaInstance::CountHook(lua_State* L, lua_Debug* /*ar*/) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    auto* self = static_cast<TLuaInstance*>(ud);
    self->FInstructions += static_cast<uint64_t>(lua_gethookcount(L));
    // A quit signal ends the script's run as an exhausted budget does: the message loop can
    // take the signal only once the call is back.
    if (QuitSignalPending()) self->FInstructions = self->FInstructionLimit + 1;
    if (self->FInstructions > self->FInstructionLimit) {
        // From now on every instruction fails, so a script that catches the error with pcall
        // fails again at its next instruction outside the protected call, up to the game's.
        lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
        luaL_error(L, kInstructionLimitMessage);
    }
}

void TLuaInstance::RunChunk(int loadStatus, const std::string& task, int nargs) {
    if (FCallDepth++ == 0) {
        FInstructions = 0;
        lua_sethook(FLua, CountHook, LUA_MASKCOUNT, kInstructionBatch);
    }
    const bool ok = CFE(FLua, loadStatus, task, nargs, FErrorCallback);
    FLastFailed = !ok;
    if (--FCallDepth == 0)
        FLastHitLimit = FInstructions > FInstructionLimit && !QuitSignalPending();
}

void TLuaInstance::ReportError(const std::string& message) {
    if (FErrorCallback)
        FErrorCallback(message);
    else
        SError("CFE", message, FLua);
}

void TLuaInstance::Open() {
    if (FOpen) Close();
    FFrameTime = 0;
    FBytes = 0;
    FCallDepth = 0;
    FLua = lua_newstate(Allocate, this);
    if (!FLua) {
        SError("LUAPanic", "cannot create a Lua state", nullptr);
        return;
    }
    lua_atpanic(FLua, Panic);
    lua_sethook(FLua, CountHook, LUA_MASKCOUNT, kInstructionBatch);
    OpenKeptLibraries(FLua);
    FOpen = true;
    for (const char* s : kBaseDefinitions)
        ToLua(s);
    CustomOpen();
    for (const char* s : kInstanceClosingDefinitions)
        ToLua(s);
}

void TLuaInstance::Close() {
    if (FOpen) {
        lua_close(FLua);
        FLua = nullptr;
        FOpen = false;
    }
    std::lock_guard lock(FMutex);
    FQueue.clear();
}

void TLuaInstance::ToLua(const std::string& text, const std::string& task) {
    if (!FOpen || IsBlank(text)) return;
    int top = lua_gettop(FLua);
    int error = luaL_loadbuffer(FLua, text.data(), text.size(), "DoString");
    RunChunk(error, task.empty() ? text : task);
    lua_settop(FLua, top);
}

void TLuaInstance::ToLuaQueue(const std::string& text, const std::string& task) {
    if (!FOpen) return;
    std::lock_guard lock(FMutex);
    FQueue.emplace_back(text, task);
}

size_t TLuaInstance::QueueLength() {
    std::lock_guard lock(FMutex);
    return FQueue.size();
}

bool TLuaInstance::LoadScript(const std::string& fileName) {
    // The name comes from a script's include: it is found whatever its letter case and
    // separators, and it never leads out of the script folder (a leading separator names the
    // folder itself, as it did where the name was simply appended to the folder's path).
    const size_t start = fileName.find_first_not_of("\\/");
    const std::string name = start == std::string::npos ? "" : fileName.substr(start);
    const bool inside = platform::IsContainedRelativeName(name);
    const std::string path = platform::ResolvePath(GameDir() + LuaDir + name);
    const bool exists = inside && platform::FileExists(path);
    if (!exists && IgnoreMissingLUA) return false;
    if (!FOpen) return exists;
    int top = lua_gettop(FLua);
    int error = LUA_ERRFILE;
    if (inside)
        error = luaL_loadfile(FLua, path.c_str());
    else
        lua_pushfstring(FLua, "cannot open %s: outside the script folder", fileName.c_str());
    RunChunk(error, path);
    lua_settop(FLua, top);
    return exists;
}

void RegisterNativeFunction(lua_State* L, const char* name, int (*func)(lua_State*)) {
    lua_pushcfunction(L, func);
    lua_pushcclosure(L, GuardedNative, 1);
    lua_setglobal(L, name);
}

void TLuaInstance::RegFunc(const std::string& name, LuaFunction func) {
    if (FOpen) RegisterNativeFunction(FLua, name.c_str(), func);
}

void TLuaInstance::DoTick(int32_t fps, int32_t averageFps, double frameTime) {
    if (!FOpen) return;
    FFrameTime += frameTime;
    if (FFrameTime < kLuaTickSeconds) return;
    if (FDoGarbage) {
        lua_gc(FLua, LUA_GCSTEP, 200);
        FMem = lua_gc(FLua, LUA_GCCOUNT, 0);
    }
    CustomTick(fps, averageFps, FFrameTime);
    FFrameTime = 0;
    // The pending texts are taken out under the lock and run without it, so a producer thread
    // never waits on Lua, and texts queued while these run wait for the next drain.
    std::vector<std::pair<std::string, std::string>> pending;
    {
        std::lock_guard lock(FMutex);
        pending.swap(FQueue);
    }
    for (auto& [text, task] : pending)
        if (!text.empty()) ToLua(text, task);
}

void TLuaInstanceManager::Add(TLuaInstance* instance) {
    if (std::find(FList.begin(), FList.end(), instance) == FList.end()) FList.push_back(instance);
}

void TLuaInstanceManager::Delete(TLuaInstance* instance) {
    FList.erase(std::remove(FList.begin(), FList.end(), instance), FList.end());
}

void TLuaInstanceManager::Tick(int32_t fps, int32_t averageFps, double frameTime) {
    for (size_t i = 0; i < FList.size(); ++i)
        FList[i]->DoTick(fps, averageFps, frameTime);
}

TLuaInstanceManager& LUAManager() {
    // Never destroyed: instances held by globals unregister themselves during the process's
    // exit, after function-local statics made later than them are already gone.
    static TLuaInstanceManager* manager = new TLuaInstanceManager();
    return *manager;
}

} // namespace kelm
