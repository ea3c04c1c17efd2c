// The in-game interface's remaining Lua functions: the log's filter and double click, the
// minimap click, the skill hints, the fonts, the command combos, the resource bar, the forms, the
// error box, the screen size, the icon table, multiplayer on and off, and the lobby's list. What
// they drive in the game screen's other panels they reach through TInterfaceActionHooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct lua_State;

namespace kelm {

// The in-game log's filter: dialogue lines, other lines, hints; ForceLogUpdate rebuilds the log.
extern bool DialogCHChecked, OtherCHChecked, HintCHChecked, ForceLogUpdate;
// A start or stop of multiplayer asked for; the frame procedure carries it out.
extern bool NeedMultiRunningChanged, NewMultiRunning;

// The resource bar's pools: Idx[0 .. Num - 1] are pool numbers of the local side, ActiveNum the
// position of the selected building's pool (-1 none).
struct TResourcePanel {
    int32_t ActiveNum = -1;
    int32_t Num = 0;
    std::array<int32_t, 256> Idx{};
};
extern TResourcePanel ResourcePanel;
// Lists the local side's pools (the selected building's pool marked) and moves the right-hand
// text lines below them; the scripts' statement that shows them.
std::string RefreshPools();

struct TInterfaceActionHooks {
    // The log item at that height in the log box, to its double-click handling (jump to the
    // speaker).
    std::function<void(int32_t y)> LogDoubleClick;
    // A click on the minimap picture at x, y with the left button or not, and the shift state.
    std::function<void(int32_t x, int32_t y, bool left, uint8_t shift)> MinimapClick;
    // The info panel's skill hints, clicked (skill 1..4).
    std::function<void(int32_t skill)> SkillHintClick;
    std::function<void(int32_t skill)> SkillHintClick2;
    // The placeholder form of that id closed normally with the result; the topmost one closed
    // (by Escape or not), with its answer.
    std::function<void(int32_t form, int32_t result)> CloseForm;
    std::function<bool(bool wasEscape)> CloseTopForm;
    // The lobby's server list: a row clicked, and its idle pass.
    std::function<void(const std::string& text)> LobbyServerListClick;
    std::function<void()> LobbyServerListIdle;
    // The error box: the text with the answer OK, waiting for it.
    std::function<void(const std::u16string& text)> ShowError;
};
#define KELM_INTERFACE_ACTION_HOOKS_FIELDS(X)                                                      \
    X(TInterfaceActionHooks, LogDoubleClick)                                                       \
    X(TInterfaceActionHooks, MinimapClick)                                                         \
    X(TInterfaceActionHooks, SkillHintClick)                                                       \
    X(TInterfaceActionHooks, SkillHintClick2)                                                      \
    X(TInterfaceActionHooks, CloseForm)                                                            \
    X(TInterfaceActionHooks, CloseTopForm)                                                         \
    X(TInterfaceActionHooks, LobbyServerListClick)                                                 \
    X(TInterfaceActionHooks, LobbyServerListIdle)                                                  \
    X(TInterfaceActionHooks, ShowError)
extern TInterfaceActionHooks InterfaceActionHooks;

// The info panel's skill hints (skill 1..4): the next controllable human on the map, from the
// unit after the active one round to the active one itself, with the higher level in the skill
// than the active unit's (else the first one of its level) is clicked; ...Click2 the one that
// lacks the least experience for its next level in the skill (on equal, the higher level).
void KGUI_SkillHintClick(int32_t skill);
void KGUI_SkillHintClick2(int32_t skill);

// The action code of an icon type for the command buttons: the type + 0xBB00, 16 bits.
uint16_t SQVLUA_EncodeIconAction(int32_t iconType);

// The text in a box with the answer OK (the hint's text, the scripts' errors); with Go, the box
// also offers to look at the place, and answers whether the player chose to.
bool ShowGameMessage(const std::u16string& text, bool withGo);

int QV_LOGCHECK(lua_State* L);
int QV_LOG_DBLCLICK(lua_State* L);
int QV_MINIMAP_CLICK(lua_State* L);
int QV_GETFONT(lua_State* L);
int QV_SETFONT_SHADER_RANGE(lua_State* L);
int QV_RESOURCEBAR_CLICK(lua_State* L);
int QV_FORM_CLOSE_TOP(lua_State* L);
int QV_TEAMSELECT_CANCEL(lua_State* L);
int QV_ERROR(lua_State* L);
int QV_DEBUG_RES(lua_State* L);
int QV_GETICONTYPEINDEX(lua_State* L);
int QV_MULTI_ENABLE(lua_State* L);
// Installs the functions in the game's Lua API.
void BindInterfaceActionLua();

} // namespace kelm
