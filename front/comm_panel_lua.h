// The command panel's own Lua state in the interface: the panel script's state
// (session/panel/panel_lua.h) that may also decide every button of a rebuild ("getButtons"), and
// reads the buttons of the panel's model. Its errors are reported in the host's words with the
// task name and the game goes on: the panel then keeps the game's own states.
#pragma once

#include "session/panel/panel_lua.h"

#include <cstdint>
#include <functional>
#include <string>

struct lua_State;

namespace kelm {

// The panel's error report: the text goes to the debug log, to the clipboard where a display is
// up, and to the handler when one is set (the tests read it there); the state's first error
// also shows the player a box.
extern std::function<void(const std::string& text)> CommPanelErrorHandler;
// The last error text reported (empty none).
extern std::string CommPanelLastError;

class TCommPanelScreenLUA : public TCommPanelLUA {
public:
    int32_t getButtons(int32_t page);
    // Reads the script's newButtons table at the top of the stack into LUAButtonData.
    void GetButtonsResult(lua_State* L, int index);
    const TCommButton* Button(int32_t b) override;
    void Report(const std::string& text) override;

private:
    // The player has been shown the box of an error of this state.
    bool ErrorShown = false;
};

} // namespace kelm
