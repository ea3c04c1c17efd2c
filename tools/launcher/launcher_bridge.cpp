// The launcher library's side of the host bridge; see launcher_bridge.h.
#include "tools/launcher/launcher_bridge.h"

#include "platform/ascii_text.h"
#include "platform/display/window.h"
#include "platform/utf.h"
#include "tools/launcher/launcher_programs.h"
#include "tools/launcher/steam_tool.h"

#include <cmath>
#include <lua5.2/lua.hpp>

namespace kelm {

TLauncherBridge LauncherBridge;
TLauncherState Launcher;

const char* const kSettingConstantsText =
    "SETTING_LANGUAGE=0;SETTING_RENDERER=1;SETTING_RESOLUTION=2;SETTING_WINDOWED=3;"
    "SETTING_VSYNC=4;SETTING_SUBTITLES=5;SETTING_SINGLERES=6;SETTING_KGUI=7;SETTING_FPSCOUNTER=8;";

void BridgeRunLua(const std::string& text) {
    if (LauncherBridge.RunLua) LauncherBridge.RunLua(text.c_str());
}

void BridgeRegisterLuaFunction(const std::string& name, TLauncherLuaFunction function) {
    if (LauncherBridge.RegisterLuaFunction)
        LauncherBridge.RegisterLuaFunction(name.c_str(), function);
}

void BridgePumpMessages() {
    if (LauncherBridge.PumpMessages) LauncherBridge.PumpMessages();
}

namespace {

// Text as a Lua string literal; an inner double quote becomes `quote`.
std::string QuotedLiteral(const std::string& text, const char* quote) {
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += quote;
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (b < 32 || b == 127) {
                // Three digits, so that a digit after it cannot join the escape.
                const char digits[] = {'\\', char('0' + b / 100), char('0' + b / 10 % 10),
                                       char('0' + b % 10), 0};
                out += digits;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace

std::string BridgeQuote(const std::string& text) {
    return QuotedLiteral(text, "'");
}

std::string LuaStringLiteral(const std::string& text) {
    return QuotedLiteral(text, "\\\"");
}

std::string LuaStringLiteral(const std::u16string& text) {
    return LuaStringLiteral(platform::Utf16ToUtf8(text));
}

std::string BridgeQuoteWide(const std::u16string& text) {
    return BridgeQuote(platform::Utf16ToUtf8(text));
}

std::string LuaArgString(lua_State* L, int n) {
    size_t length = 0;
    const char* s = lua_tolstring(L, n, &length);
    return s ? std::string(s, length) : std::string();
}

int32_t LuaArgInt(lua_State* L, int n) {
    int isNumber = 0;
    const lua_Number v = lua_tonumberx(L, n, &isNumber);
    if (!isNumber || std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(t);
}

void TLuaFuncRegistry::Add(const std::string& name, TLauncherLuaFunction function) {
    FNames.push_back(name);
    FFunctions.push_back(function);
}

void TLuaFuncRegistry::RegisterAll() const {
    for (size_t i = 0; i < FNames.size(); ++i)
        BridgeRegisterLuaFunction(FNames[i], FFunctions[i]);
}

void TLuaFuncRegistry::Clear() {
    FNames.clear();
    FFunctions.clear();
}

TLuaFuncRegistry& LuaFuncRegistry() {
    static TLuaFuncRegistry registry;
    return registry;
}

std::string ExtraArgsText() {
    std::string text;
    for (const std::string& a : Launcher.ExtraArgs)
        text += " " + a;
    return text;
}

void ParseLauncherCommandLine(const std::vector<std::string>& arguments) {
    platform::SetNativeWindowTitle(LauncherBridge.AppWindow, kLauncherTitle);
    if (LauncherBridge.MainWindow != LauncherBridge.AppWindow)
        platform::SetNativeWindowTitle(LauncherBridge.MainWindow, kLauncherTitle);
    Launcher.LaunchFlag = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string lower = platform::AsciiLower(arguments[i]);
        if (lower == "-modlauncher")
            Launcher.ModLauncherFlag = true;
        else if (lower == "-launch")
            Launcher.LaunchFlag = true;
        else
            Launcher.ExtraArgs.push_back(arguments[i]);
    }
    if (!Launcher.LaunchFlag) return;
    const bool steam = SteamToolStart(Launcher.LauncherDir, true);
    const uint32_t count = steam ? QVSteam_GetNumSubscribedItems() : 0;
    SteamToolStop();
    // With subscribed items the scripts bring them into the game folder first and start the
    // game at the end of that.
    if (steam && count >= 1) return;
    StartProgram(GameProgramArguments(Launcher.ExtraArgs), false);
    Launcher.GameStarted = true;
    Launcher.LaunchFlag = false;
}

std::string KGuiStartText() {
    if (Launcher.GameStarted) return "AddSingleUseTimer(0.1,\"kgui_debug(1)\")";
    if (Launcher.ModLauncherFlag) return "FROMDLL_MODLAUNCHER()";
    if (Launcher.LaunchFlag || !Launcher.ExtraArgs.empty()) return "FROMDLL_LAUNCHGAME()";
    return "";
}

} // namespace kelm
