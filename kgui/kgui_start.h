// Starting, closing and restarting the GUI. The start loads every font up front (with a progress
// bar drawn directly), makes the desktop (id 0) and its cursor (id 1), has the GUI's Lua
// instance opened afresh and runs the start-up chunks, sizes the desktop to the screen and tells
// the scripts that it is done; the close destroys every element and empties the registry. A
// restart only sets a flag: the frame procedure closes and starts the GUI at its next frame, so
// a restart asked for inside a callback never tears the GUI down under it.
//
// The Lua instance belongs to the game's Lua layer, which sets the hooks below (opening the
// instance with this library's functions registered, the error panel, the first script).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// Called at the end of every close (the game stops sequences, videos and sounds there).
extern std::function<void()> CustomKGUIReset;
// Called at the end of every start.
extern std::function<void()> CustomKGUIInitEnd;
// Opens the GUI's Lua instance with a fresh state whose opening registers this library's API
// (KGUI_RegisterLuaApi) and sets KGUI_LuaRun to run chunks in it; its error callback is KGUI_Err.
// The default opens the main instance LUAScript as a plain Lua host.
extern std::function<void()> KGUI_LuaOpen;
// Builds the Lua error panel.
extern std::function<void()> MakeLUADebug;
// Includes the interface's first script ("start", else "menu").
extern std::function<void()> KGUI_IncludeStartScript;
// Shows a Lua error to the user (the Lua error panel); without it errors go to the log.
extern std::function<void(const std::u16string& message)> KGUI_LuaErrorDialog;
// The font files to load, as "fonts\<name>"; the default is ArchiveFontFiles.
extern std::function<std::vector<std::string>()> KGUI_FontFiles;
// Every file in the archives' folder "fonts\", each as "fonts\<name>".
std::vector<std::string> ArchiveFontFiles();
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_KGUI_KGUI_START_SINGLE_HOOKS(X)                                                       \
    X(kelm, CustomKGUIReset)                                                                       \
    X(kelm, CustomKGUIInitEnd)                                                                     \
    X(kelm, KGUI_LuaOpen)                                                                          \
    X(kelm, MakeLUADebug)                                                                          \
    X(kelm, KGUI_IncludeStartScript)                                                               \
    X(kelm, KGUI_LuaErrorDialog)                                                                   \
    X(kelm, KGUI_FontFiles)

// The font files loaded by the last start, each as "\" + its path.
const std::vector<std::string>& FontNames();

void KGUIStart(int32_t width, int32_t height, bool japMode);
void KGUIClose();
// Asks for a restart at the next frame.
void KGUI_Restart();
// Whether a restart is asked for; with doClose the GUI is closed then (which clears the flag).
bool KGUI_Restart_Check(bool doClose);
void LoadFonts();
// The GUI Lua instance's error callback: the UTF-8 message to the error dialog.
void KGUI_Err(const std::string& message);
// Runs the chunks that list the loaded fonts for the scripts (FontList, FontListCount).
void FontListToLua();
// The build stamp's label on the desktop: its text in its font, shadowed, aligned to the
// label's right and bottom, following the desktop's left, right and bottom edges; nothing
// without a desktop.
struct TTestBuildLabel;
void KGUI_ShowTestBuildLabel(const TTestBuildLabel& label);
// The chunk that sets default_font and japanese.
std::string KGUI_DefaultFontChunk(bool japMode);

} // namespace kelm
