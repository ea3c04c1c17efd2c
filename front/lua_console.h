// The Lua error console: a panel of GUI elements over everything the scripts show, built anew on
// every GUI start. A script error shows it with every error since it was built (in a scrolling
// text with word wrap) and five buttons: restart the GUI, close the game, hide the console,
// ignore every further error, copy all errors of the run to the clipboard. The buttons run the
// Lua function kgui_debug; the console's text and visibility are the Lua instance's error report
// (LUAErrorDialog) shown through the hooks this file sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

class TKGUI_Element;
class TKGUI_Label;
class TKGUI_TextBox;
class TKGUI_Scrollbar;

// Builds the console on the current GUI desktop, hidden, and empties the text it shows (the GUI
// start runs it as MakeLUADebug).
void MakeLUADebugConsole();
// Shows the text in the console, in front of everything but the cursor; false when the console
// is not built on the current desktop.
bool ShowLUADebug(const std::u16string& text);
void HideLUADebug();

// The console's elements on the current desktop (null where the console is not built).
struct TLUADebugElements {
    TKGUI_Element* Back = nullptr;
    TKGUI_Element* Dialog = nullptr;
    TKGUI_Label* Title = nullptr;
    TKGUI_TextBox* LB = nullptr;
    TKGUI_Scrollbar* Bar = nullptr;
    std::array<TKGUI_Label*, 5> Buttons{};
};
TLUADebugElements LUADebugElements();
// Whether the console was ever built in this run.
extern bool DebugMade;

} // namespace kelm
