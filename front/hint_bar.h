// The in-game hints: events and tips shown as small pictures that enter at the right end of the
// interface's hint bar, slide left and queue up until they expire or the player clicks one. The
// picture comes from the hint type's definition (game_hints.h); the interface scripts make the
// element (MakeHint) and hand it back (QV_SETHINTELEMENT). Chat lines (types 20..29) share the
// entry point but go to the chat log. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

struct THint {
    std::u16string Hint;
    uint32_t Time = 0;
    uint32_t ExpireTime = 0; // 0: no expiry
    int32_t Typ = 0;
    int32_t x = -1, y = -1; // the event's hex; x -1 without one
    bool Deleted = false;
    int32_t Element = 0; // the GUI element's id
};

extern std::vector<std::unique_ptr<THint>> GameHints;
// The element the scripts handed back last (its id, 0 none).
extern int32_t HINT_Element;
// The hint bar (QV_HINTBAR_SET; its id, 0 none).
extern int32_t KGUI_Hintbar;

// What the hints need of the game screen: the millisecond clock (the system's when unset), the
// game's Lua statement runner, and the dialog that shows a clicked hint's whole text with OK,
// and "go" for a hint tied to a hex (true: "go" chosen).
struct THintHooks {
    std::function<uint32_t()> Clock;
    std::function<void(const std::string&)> RunLua;
    std::function<bool(const std::u16string& text, bool withGo)> ShowHint;
};
#define KELM_HINT_HOOKS_FIELDS(X) X(THintHooks, Clock) X(THintHooks, RunLua) X(THintHooks, ShowHint)
extern THintHooks HintHooks;

// The picture a hint of that type shows: its definition's file name without folders, with the
// extension ".png" and "/" for "\", or "hint-default.png" without a definition.
std::string HintPicture(int32_t Typ);
// Adds a hint; a type outside 0..255 is taken as 0. A hint whose element the scripts did not make
// is not kept.
void AddHint(const std::u16string& Hint, uint32_t ExpireTime, int32_t Typ, int32_t x, int32_t y);
// Moves the hints along the bar and removes the expired ones.
void HintTick();
// At most every 100 ms of the clock (now, milliseconds): while the game stands (paused, or its
// screen covered by a form) every hint with an expiry has it moved later by the time since the
// previous check, so hints do not expire while the game stands.
void HintPauseAdjust(uint32_t now, bool standing);
// Removes every hint (a game closes); the GUI's restart frees the elements itself.
void ClearHints();
// Forgets the hints without touching their elements (program exit).
void FreeHints();
// A click on a hint's element: the left button marks it deleted and shows its text (with "go"
// to its hex when it has one); any click then removes it.
void KGUI_DoHint(int32_t ElementId, bool Left);

int QV_SETHINTELEMENT(lua_State* L);
int QV_HINTBAR_SET(lua_State* L);
int QV_HINTCLICK(lua_State* L);
void BindHintLuaFunctions();

} // namespace kelm
