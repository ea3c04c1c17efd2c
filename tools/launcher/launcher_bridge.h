// The launcher library's side of its narrow interface with the application host: the three
// host callbacks it receives (run Lua text, register a native Lua function, pump the window's
// messages), the quoting of every text it builds into Lua, its list of Lua functions, and the
// start-up state read from the command line. The library never touches the Lua state itself
// except inside the native functions it registers; everything else it tells the interface
// scripts, it tells by running Lua text through the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

using TLauncherLuaFunction = int (*)(lua_State*);
// The host's callbacks (C calling convention, zero-terminated texts).
using THostRunLua = void (*)(const char* text);
using THostRegisterLuaFunction = int32_t (*)(const char* name, TLauncherLuaFunction function);
using THostPumpMessages = int32_t (*)();

struct TLauncherBridge {
    THostRunLua RunLua = nullptr;
    THostRegisterLuaFunction RegisterLuaFunction = nullptr;
    THostPumpMessages PumpMessages = nullptr;
    void* AppWindow = nullptr;
    void* MainWindow = nullptr;
};
extern TLauncherBridge LauncherBridge;

void BridgeRunLua(const std::string& text);
void BridgeRegisterLuaFunction(const std::string& name, TLauncherLuaFunction function);
void BridgePumpMessages();

// A name, title or size as a Lua string literal between double quotes, every inner double
// quote turned into a single quote. Names come from mod folders, ini files and workshop items,
// so backslashes and control characters are escaped as well: no text can end the literal early.
std::string BridgeQuote(const std::string& text);
std::string BridgeQuoteWide(const std::u16string& text);
// A text as a Lua string literal the script receives exactly (inner double quotes escaped with
// a backslash): the language and resolution lists.
std::string LuaStringLiteral(const std::string& text);
std::string LuaStringLiteral(const std::u16string& text);

// Lua argument n as a byte string (none gives ""), and as a number with its fraction dropped
// (none, or a value that is no number, gives 0; values beyond 32 bits are clamped).
std::string LuaArgString(lua_State* L, int n);
int32_t LuaArgInt(lua_State* L, int n);

// The library's registration list: global Lua names and their native functions, in order.
class TLuaFuncRegistry {
public:
    void Add(const std::string& name, TLauncherLuaFunction function);
    void RegisterAll() const;
    const std::vector<std::string>& Names() const { return FNames; }
    TLauncherLuaFunction Function(size_t index) const { return FFunctions[index]; }
    void Clear();

private:
    std::vector<std::string> FNames;
    std::vector<TLauncherLuaFunction> FFunctions;
};
TLuaFuncRegistry& LuaFuncRegistry();

// The launcher's start-up state.
struct TLauncherState {
    // The host program's folder with a trailing separator.
    std::string LauncherDir;
    // Every command-line argument that is no launcher switch, in order, as given.
    std::vector<std::string> ExtraArgs;
    bool ModLauncherFlag = false;
    bool LaunchFlag = false;
    bool GameStarted = false;
    std::string ModToLaunch;
};
extern TLauncherState Launcher;

// The kept arguments as the Part writes them: each preceded by one blank.
std::string ExtraArgsText();

// The launcher's window title.
constexpr const char* kLauncherTitle = "Kelmfront Launcher";
// The data folder the library names for the host.
constexpr const char* kLauncherDataDir = "qvldata\\";
// The setting numbers of KELM_GET_SETTING and KELM_SET_SETTING as Lua constants.
extern const char* const kSettingConstantsText;

// Reads the arguments after the program's own (the switches "-modlauncher" and "-launch",
// matched without regard to case; every other argument is kept); with "-launch" the game is
// started at once unless Steam reports subscribed workshop items, which the scripts bring in
// first.
void ParseLauncherCommandLine(const std::vector<std::string>& arguments);
// The one text the GUI start runs (empty: none).
std::string KGuiStartText();

} // namespace kelm
