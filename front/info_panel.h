// The in-game info panel's data: the unit the player looks at, described to the interface scripts
// as one Lua table constructor (MakeInfoPanelData), and kept current once per idle pass of the
// game screen (zjisti_info): the table is rebuilt when the shown unit or its data changed, and at
// most every 50 ms otherwise, and FROMQV_INFOPANEL_UPDATE(<table>) runs only when the text differs
// from the last one sent. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

struct tinfo_panel {
    int32_t number = 0; // the unit shown, 0 none
    int32_t typ = 0;
};

extern tinfo_panel ipdata;
// The shown unit changed; every cached value is refreshed once.
extern bool ipchanged;
// A repaint-only change (a vehicle's health, a building's phase).
extern bool info_hitpointychanged;
// The unit last passed to UpdateInfoPanel, and the swap button's unit (0 none).
extern int32_t KGUIInfoCislo;
extern int32_t KGUISwapID;
extern std::string LastInfoPanelData;
extern uint32_t InfoLastTime;

// What the info panel reads of the game screen: the clock in milliseconds and the Lua statement
// runner (the game's main Lua instance).
struct TInfoPanelHooks {
    std::function<uint32_t()> Clock;
    std::function<void(const std::string&)> RunLua;
};
#define KELM_INFO_PANEL_HOOKS_FIELDS(X) X(TInfoPanelHooks, Clock) X(TInfoPanelHooks, RunLua)
inline TInfoPanelHooks InfoPanelHooks;

// The unit table of unit ID; with SetKGUISwap the swap target is found on the way; NoInsideData
// leaves out the unit a human is in.
void MakeInfoPanelData(int32_t ID, bool SetKGUISwap, int32_t SortIndex, std::string& Result,
                       bool NoInsideData);
// Builds the table of KGUIInfoCislo and sends it when it differs from the last one sent.
void UpdateInfoPanel();
// Chooses the unit to show and sends its table when it or its data changed.
void zjisti_info();
// The game screen's pass: zjisti_info, then the repaint-only update.
void RefreshInfoPanel();
// Every state back to its start (each session).
void reset_info_panel();

} // namespace kelm
