// The Lua 5.2 host. Every script state of the game - the interface's main instance LUAScript, the
// command panel's and the particle effects' - is a TLuaInstance: it opens a state with a fixed
// prelude that takes file, module and environment access away, runs statements with error
// reports in the game's own wording, and lets other threads hand it Lua text through a queue
// that the main thread drains at its Lua tick (at most 120 a second). Lua runs on the main
// thread only. Scripts come from mods and missions as well as from the game, so every state has
// a memory limit (its allocator refuses more) and an instruction budget per call from the game
// (a count hook): a script that exceeds either fails with a Lua error, reported like any other,
// and the game goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace kelm {

// The script folder below the game folder.
extern const char* const LuaDir;
// Missing script files are skipped silently.
extern bool IgnoreMissingLUA;

class TLuaInstance {
public:
    using ErrorCallback = std::function<void(const std::string& message)>;
    using LuaFunction = int (*)(lua_State*);

    TLuaInstance();
    virtual ~TLuaInstance();
    TLuaInstance(const TLuaInstance&) = delete;
    TLuaInstance& operator=(const TLuaInstance&) = delete;

    void Open();
    void Close();
    bool IsOpen() const { return FOpen; }
    lua_State* Lua() const { return FLua; }

    // Runs a statement at once (main thread only); blank texts and a closed state do nothing.
    // Errors go to the error callback, never to the caller. An empty task names the text itself.
    void ToLua(const std::string& text, const std::string& task = "");
    // The one entry for other threads: the text runs at the next Lua tick.
    void ToLuaQueue(const std::string& text, const std::string& task = "");
    // Runs "lua/<fileName>" of the game folder; false when the file does not exist.
    bool LoadScript(const std::string& fileName);
    void RegFunc(const std::string& name, LuaFunction func);
    void DoTick(int32_t fps, int32_t averageFps, double frameTime);

    void LockMutex() { FMutex.lock(); }
    void UnlockMutex() { FMutex.unlock(); }

    ErrorCallback FErrorCallback; // none: errors go to SError as "CFE"
    bool FDoGarbage = true;
    int32_t MemoryUsage() const { return FMem; }
    size_t QueueLength();

    // The bytes a state may hold; a request beyond them fails as Lua's "not enough memory".
    // Taking effect at once, also for an open state.
    size_t FMemoryLimit = kDefaultMemoryLimit;
    // The virtual machine instructions one call from the game (a statement, a script, a tick)
    // may run, nested runs included; then every further instruction batch raises
    // kInstructionLimitMessage, so a script that catches the error cannot go on either.
    uint64_t FInstructionLimit = kDefaultInstructionLimit;
    size_t BytesInUse() const { return FBytes; }

    static constexpr size_t kDefaultMemoryLimit = size_t{256} << 20;
    static constexpr uint64_t kDefaultInstructionLimit = 200'000'000;
    static constexpr int kInstructionBatch = 1000;
    static constexpr const char* kInstructionLimitMessage = "instruction limit exceeded";

    // Runs a chunk on top of the stack with nargs arguments below it, counted as one call from
    // the game (the budget starts afresh unless a call is already running); errors go to the
    // callback. For the game's own routines that call into the state.
    void RunChunk(int loadStatus, const std::string& task, int nargs = 0);
    // Whether the last call from the game ended because it ran out of its instruction budget.
    bool LastCallHitLimit() const { return FLastHitLimit; }
    // Whether the last chunk run (a statement, a script) failed to load or raised an error.
    bool LastChunkFailed() const { return FLastFailed; }
    // Hands a message to the error callback (none: SError as "CFE"), as a failed chunk's is.
    void ReportError(const std::string& message);

protected:
    // The subclass's registrations and prelude, run between the base definitions and the closing
    // ones.
    virtual void CustomOpen() {}
    virtual void CustomTick(int32_t /*fps*/, int32_t /*averageFps*/, double /*frameTime*/) {}

private:
    static void* Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize);
    static void CountHook(lua_State* L, lua_Debug* ar);

    double FFrameTime = 0;
    size_t FBytes = 0;
    uint64_t FInstructions = 0;
    int FCallDepth = 0;
    bool FLastHitLimit = false;
    bool FLastFailed = false;
    lua_State* FLua = nullptr;
    bool FOpen = false;
    std::recursive_mutex FMutex;
    std::vector<std::pair<std::string, std::string>> FQueue; // text, task
    int32_t FMem = 0;
};

// Ticks every instance once per frame.
class TLuaInstanceManager {
public:
    void Add(TLuaInstance* instance);
    void Delete(TLuaInstance* instance);
    void Tick(int32_t fps, int32_t averageFps, double frameTime);
    size_t Count() const { return FList.size(); }

private:
    std::vector<TLuaInstance*> FList;
};

TLuaInstanceManager& LUAManager();

// The interface's main instance; created at start, opened when the GUI starts.
extern std::unique_ptr<TLuaInstance> LUAScript;
// Runs the statement in the main instance at once; nothing while there is none or it is closed.
void RunInInterfaceLua(const std::string& statement);

// Registers a native function as the global `name` so that a C++ exception it raises becomes a
// Lua error of the script that called it, reported like any other: an exception must never
// unwind through the Lua state, which it would leave broken.
void RegisterNativeFunction(lua_State* L, const char* name, int (*func)(lua_State*));

// The message of a failed chunk in the game's wording (load status, Lua message, task).
std::string FormatLuaError(int status, const std::string& luaMessage, const std::string& task);

} // namespace kelm
