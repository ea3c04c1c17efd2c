// Starting the full game and the other programs of the installation from the launcher folder.
// A program is started as its file and a list of arguments, never through a shell; a program
// that cannot be started is reported in a message box and the launcher goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// The programs beside the launcher.
constexpr const char* kGameProgram = "kelmfull";
// The tools by KELM_OPEN_APP's number: 0 editor, 1 sprite editor, 2 ground sector tool,
// 3 dedicated server, 4 archive browser; other numbers name none (empty).
const char* ToolProgram(int32_t number);

// Starts the program (arguments[0], a path) with the arguments after it; waits for it to end
// when asked. False (after the message box "Unable to run <command line> - Error: <reason>")
// when it could not be started.
bool StartProgram(const std::vector<std::string>& arguments, bool wait);
// The program at the path without arguments, not waited for.
bool StartProgramQuoted(const std::string& path);
// The command line as the message box shows it: the program in double quotes, then each
// argument after one blank.
std::string CommandLineText(const std::vector<std::string>& arguments);

// The full game in the launcher folder with the given arguments.
std::vector<std::string> GameProgramArguments(const std::vector<std::string>& arguments);
// Starts the full game with the kept arguments and, when one is chosen, " mod <folder>"; then
// runs "kgui_debug(1)" in the scripts, which ends the launcher.
void LaunchSelectedGame();

} // namespace kelm
