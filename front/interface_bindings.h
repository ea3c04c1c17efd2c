// The interface scripts' elements that the game fills or drives (the films, the minimap, the
// in-game log, the command buttons and combos, the pause label, the lobby's server list), bound
// by the scripts' _SET and _SETUP functions: each global holds an element id, 0 when the id named
// no element. And the three face panels: unit lists whose layout, cells, clicks and hover the
// game's face boxes answer, in the order the scripts' sort function gives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

class TKGUI_Element;
struct TKGUI_Colour;
struct TKGUI_UL_UpdateData;
struct TKGUI_UL_UpdateUnitData;

extern int32_t KGUI_Film1, KGUI_Film2;
extern int32_t KGUI_Minimap, KGUI_MinimapImg;
extern std::array<int32_t, 4> KGUI_Minimap_Corner;
extern int32_t KGUI_InGameLog;
extern std::array<int32_t, 3> KGUI_FaceBoxes;
extern int32_t KGUI_PausedLabel;
extern int32_t KGUI_Lobby_ServerLB;
// The Lua function that orders the face lists; empty: the scripts do not sort.
extern std::string KGUI_FACESORTCALLBACK;

// The element a binding holds, or none.
TKGUI_Element* BoundElement(int32_t id);

// The colours of a face's health bar (above one half, above one quarter, the rest) and of its
// flash kinds 1..3 (kind 4 is yellow), alpha 1.
TKGUI_Colour FaceColour(uint32_t rgb, float alpha = 1);

// The face panel n (1..3) procedures: the grid for a list of that size, and cell i.
void FacePanelUpdate(int32_t n, int32_t width, int32_t height, TKGUI_UL_UpdateData& layout);
void FacePanelUpdateUnit(int32_t n, int32_t i, uint32_t now, TKGUI_UL_UpdateUnitData& cell);
// A click on cell i with the GUI's shift state; a move over cell i (-1: off every cell).
void FacePanelClick(int32_t n, int32_t i, uint8_t shift);
void FacePanelMove(int32_t n, int32_t i);
// The short form of a name too wide for its cell, for the unit lists (face panels, reward and
// character selection).
std::u16string MakeShortName(const std::u16string& name);

// The scripts' order of a face list (FaceHooks.SortFaceList): each face's unit table goes to
// KGUI_SORTTABLE with the sort function; the positions in the order the sort handed back. The
// list as it is while no function is named.
std::vector<int32_t> SortFaceList(const std::vector<int32_t>& faces);

int QV_FILM_SET(lua_State* L);
int QV_MINIMAP_SET(lua_State* L);
int QV_INGAMELOG_SET(lua_State* L);
int QV_UNITLIST_SETUP(lua_State* L);
int QV_FACESORT(lua_State* L);
int QV_SETPAUSELABEL(lua_State* L);
int QV_UI_SET_LOBBY_SERVERLISTBOX(lua_State* L);
// Installs them in the game's Lua API.
void BindInterfaceElementLua();
// Every binding back to no element (a GUI restart drops the elements).
void ResetInterfaceBindings();

} // namespace kelm
