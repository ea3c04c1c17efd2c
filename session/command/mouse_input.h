// The game map's input layer: the mouse position and buttons and the keys the game screen hands
// over (GameMouse, GameKeyDown, GameKeyUp of the session), the cursor state machine (normal,
// waiting for a target, moving in formation), the cursor picture a click at the current point
// would show, and the turning of clicks and keys into selection changes (selection.h) and
// orders (interface_orders.h).
//
// Keys arrive as Windows virtual-key codes with the modifier set (Shift 1, Alt 2, Ctrl 4); a
// command button arrives as the key 0xBB00 plus its icon type. Mouse events carry the window
// point and the modifier and button set (Left 8, Right 16, Middle 32, Double 64).
#pragma once

#include "session/command/selection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVUnit;

enum TCursorState : uint8_t {
    CursorState_Normal = 0,
    CursorState_WaitForTarget = 1,
    CursorState_MoveInFormation = 2,
};
TCursorState GetCursorState();
void SetCursorState(TCursorState state);

// Cursor picture sets.
constexpr int32_t curset_Default = 1, curset_Attack = 2, curset_Move = 3, curset_Build = 7,
                  curset_Patrol = 16, curset_Move_UnpassableTerrain = 19, curset_FollowUnit = 23,
                  curset_default_Attack = 52, curset_default_Move = 53, curset_default_Patrol = 66,
                  curset_default_FollowUnit = 73, curset_default_CenterOnUnit = 74,
                  curset_UnpassableTerrain_default = 84;
extern int32_t cur_set, cur_color, cur_type;
extern bool cur_anim;
// Where each formation member's preview is drawn (map pixels); the leader's is the mouse point.
extern std::array<int16_t, 100> form_x, form_y;

// How the interface draws a unit's portrait while a target is awaited.
enum TGreyState : uint8_t { grey_none = 0, grey_yes = 1, grey_no = 2 };

// The mouse point in map pixels; the drag state and the selection rectangle.
extern int32_t MouseX, MouseY;
extern bool MouseIsDown, IgnoreMouseUp, DRAWING;
extern int32_t selrect_bx, selrect_by, selrect_ex, selrect_ey;
// Above this Manhattan distance (pixels) a held left button drags a rectangle.
constexpr int32_t kDragThreshold = 10;
// The same digit pressed twice within this time (ms) centres the view on the group.
constexpr uint32_t kGroupDoubleTapMs = 500;

// The building placement preview.
extern uint8_t ghost_shown;
extern int32_t ghost_hx, ghost_hy, ghost_dir;
// The builder of the placement.
extern TQVUnit* pzednik;

// What the input asks of the layers above and beside it. Unset: as stated.
struct TMouseInputHooks {
    // The interface is hidden; [false].
    std::function<bool()> InterfaceHidden;
    // The view origin the window point is offset by; [mvr].
    std::function<void(int32_t& x, int32_t& y)> ViewOrigin;
    // The system tick counter in ms; [the platform clock].
    std::function<uint32_t()> TickCount;
    // The cursor picture (set, colour, frame; -1 each while the interface is hidden).
    std::function<void(int32_t set, int32_t color, int32_t frame)> SetMouseCursor;
    // A unit's selection remark when it was selected by a click.
    std::function<void(TQVUnit&)> SelectRemark;
    // The command button table (key 0xBB00 + icon type); handled or not; [command_button].
    std::function<bool(uint32_t key, uint8_t shift)> CommandButton;
    // Ctrl+E: the request to switch the running game to editing turned off when editing or the
    // request is on, else on (the editor's build).
    std::function<void()> SwitchEditModeRequest;
    // The cursor's default command for a target: [GetDefaultCommand of the unit model].
    std::function<uint8_t(TQVUnit* actor, TQVUnit* target, int32_t hx, int32_t hy)> DefaultCommand;
    // The system cursor's window point, which the map point follows over a panel; [it stays].
    std::function<void(int32_t& x, int32_t& y)> SystemCursor;
    // One side of the selection rectangle on the animation layer (view-relative points).
    std::function<void(int32_t x0, int32_t y0, int32_t x1, int32_t y1)> DrawLine;
    // A cursor picture (set, colour, frame) at a view-relative point: the formation preview.
    std::function<void(int32_t x, int32_t y, int32_t set, int32_t color, int32_t frame)>
        DrawCursorPicture;
    // The diagnostic mouse text: the letters at a map point for a number of frames.
    std::function<void(const std::string& letters, int32_t x, int32_t y, int32_t frames)>
        Mouse_textik;
};
#define KELM_MOUSE_INPUT_HOOKS_FIELDS(X)                                                           \
    X(TMouseInputHooks, InterfaceHidden)                                                           \
    X(TMouseInputHooks, ViewOrigin)                                                                \
    X(TMouseInputHooks, TickCount)                                                                 \
    X(TMouseInputHooks, SetMouseCursor)                                                            \
    X(TMouseInputHooks, SelectRemark)                                                              \
    X(TMouseInputHooks, CommandButton)                                                             \
    X(TMouseInputHooks, SwitchEditModeRequest)                                                     \
    X(TMouseInputHooks, DefaultCommand)                                                            \
    X(TMouseInputHooks, SystemCursor)                                                              \
    X(TMouseInputHooks, DrawLine)                                                                  \
    X(TMouseInputHooks, DrawCursorPicture)                                                         \
    X(TMouseInputHooks, Mouse_textik)
inline TMouseInputHooks MouseInputHooks;

// One mouse event: the window point and the modifier and button set.
void MouseChange(int32_t X, int32_t Y, uint8_t Shift);
// A click on a unit in an interface list or panel; ANS records the selection.
void click_on_unit(TQVUnit* unit, uint8_t Shift, bool ANS);
// Keys; true when the key was handled. game_key_up always answers false.
bool game_key_down(uint32_t key, uint8_t shift);
bool game_key_up(uint32_t key, uint8_t shift);
// The cursor refresh: the default command, picture set and colour for the point under the mouse.
void ProcessCursor();
int32_t GetCursorColor(const TQVUnit* actor, const TQVUnit* target);
// The unit that acts on an armed command's target: a human inside a building acts through the
// building, except for the control tower's link commands.
TQVUnit* target_actor(uint8_t command);
TGreyState GetGreyState(const TQVUnit* unit);
// Each frame, on the animation layer: the selection rectangle, the formation preview and the
// cursor picture with its animation frame.
void mouse_draw();
void draw_formation(const TFormation& formation);
// The diagnostic mouse text at the mouse point while the mission's option textiky is on: the
// letters for a duration in frames (0: 20). GenMouseText writes those of a mouse event: "s", "c",
// "a" for Shift, Ctrl and Alt, "L" and "R" for a released button, "D" for a finished drag.
void Mouse_textik(const std::string& letters, int32_t duration = 0);
void GenMouseText(uint8_t buttons_up, bool drag_ended);
// Back to the normal state with the preview hidden.
void reset_state_zobr();
// The standard map cursor: still frame 1 of set 1 in colour 0.
void ResetCursor();
// The view scrolled by (dx, dy) map pixels under a still mouse: the mouse's map point and the
// far corner of a rectangle being dragged move with it.
void mouse_view_moved(int32_t dx, int32_t dy);
// The session's start: still frame 1 of set 1, no modifiers, no rectangle, normal state.
void mouse_prepare();
// The unit whose commands the cursor previews and the placement builds with: the command
// panel's copy of the active unit, or the active unit itself while the panel has prepared none.
TQVUnit* command_actor();
// Arms a command: a target is now awaited.
void arm_command(uint8_t command);

} // namespace kelm
