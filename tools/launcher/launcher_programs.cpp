// Starting programs from the launcher; see launcher_programs.h.
#include "tools/launcher/launcher_programs.h"

#include "platform/dialog.h"
#include "platform/spawn.h"
#include "tools/launcher/launcher_bridge.h"

#include <array>

namespace kelm {

const char* ToolProgram(int32_t number) {
    static constexpr std::array<const char*, 5> kTools = {"kelmed", "spritesmith", "gsecmake",
                                                          "kelmded_headless", "pakbrowse"};
    return number >= 0 && number < int32_t(kTools.size()) ? kTools[size_t(number)] : "";
}

std::string CommandLineText(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return "";
    std::string text = "\"" + arguments[0] + "\"";
    for (size_t i = 1; i < arguments.size(); ++i)
        text += " " + arguments[i];
    return text;
}

bool StartProgram(const std::vector<std::string>& arguments, bool wait) {
    const platform::StartedProcess process = platform::StartProcess(arguments, wait);
    if (process.Started) return true;
    platform::MessageBox("Unable to run " + CommandLineText(arguments) +
                             " - Error: " + process.Error,
                         kLauncherTitle, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

bool StartProgramQuoted(const std::string& path) {
    return StartProgram({path}, false);
}

std::vector<std::string> GameProgramArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {Launcher.LauncherDir + kGameProgram};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

void LaunchSelectedGame() {
    std::vector<std::string> arguments = Launcher.ExtraArgs;
    if (!Launcher.ModToLaunch.empty()) {
        arguments.emplace_back("mod");
        arguments.push_back(Launcher.ModToLaunch);
    }
    StartProgram(GameProgramArguments(arguments), false);
    BridgeRunLua("kgui_debug(1)");
}

} // namespace kelm
