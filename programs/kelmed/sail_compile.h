// The SAIL editor's compile commands: Compile (save every page, compile and link the open
// mission; an error shows its module's page at its line, then the message) and Compile ALL SAIL
// (every mission of the missions folder, each loaded and compiled, the failures collected for the
// results window).
#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

class TEditorPrompts;
class TFHEdit;

class TSailCompileProgress;

// False when a page could not be saved or the mission did not compile. The progress window
// follows the compile when given.
bool compile_mission_from_ide(TFHEdit& edit, TEditorPrompts& prompts,
                              TSailCompileProgress* progress = nullptr);

struct TCompileAllResult {
    int compiled = 0;
    int tried = 0;
    // "<mission> - <message>" per failed mission.
    QStringList failures;
};
// The missions of a missions folder: each group folder's subfolders, as "group\\mission", in
// the order of the listings (by name).
std::vector<std::string> missions_to_compile(const std::string& missions_folder);
// Loads and compiles each mission in turn with `load`; an exception while loading or compiling
// fails only that mission. The progress window follows each compile when given.
TCompileAllResult compile_all_missions(const std::vector<std::string>& missions,
                                       const std::function<void(const std::string&)>& load,
                                       TSailCompileProgress* progress = nullptr);

} // namespace kelm
