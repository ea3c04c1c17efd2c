// The mouse, the keys and the cursor state; see mouse_input.h.
#include "session/command/mouse_input.h"

#include "core/diag/debug_log.h"
#include "core/input/key_codes.h"
#include "core/text/lang_texts.h"
#include "map/bases.h"
#include "map/command_rules.h"
#include "map/creation_checks.h"
#include "map/drive_tests.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/clock.h"
#include "platform/display/window.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "session/command/build_orders.h"
#include "session/command/icon_commands.h"
#include "session/command/interface_orders.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/orders/order_format.h"
#include "session/tick/game_tick.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <string>

namespace kelm {

// ProcessCursor works out the picture (cur_set), the colour (cur_color) and whether it moves
// (cur_anim); mouse_draw turns cur_anim into the frame (cur_type) and hands the three numbers to
// the cursor hook.
int32_t cur_set = curset_Default, cur_color = 1, cur_type = 1;
// Where draw_formation last put each member, in map pixels. MouseDown starts the order markers
// from here, so the values must come from a draw made before the click. Members past the hundredth
// have no entry.
std::array<int16_t, 100> form_x{}, form_y{};
bool cur_anim = false;
// Map pixels, not window pixels: the window point plus the view origin. A scroll therefore has to
// shift them too, which mouse_view_moved does.
int32_t MouseX = 0, MouseY = 0;
// IgnoreMouseUp marks a press that has already been used up (a target click, a double click, a
// click on a unit), so that its release does not also select what lies under the mouse.
bool MouseIsDown = false, IgnoreMouseUp = false, DRAWING = false;
// The selection rectangle in map pixels: b is the corner where the drag began, e the corner that
// follows the mouse. The corners are not sorted, so e may lie left of or above b.
int32_t selrect_bx = 0, selrect_by = 0, selrect_ex = 0, selrect_ey = 0;
// 0 shows no preview, 1 a place that passed the checks, 2 a place that failed one.
uint8_t ghost_shown = 0;
int32_t ghost_hx = 0, ghost_hy = 0, ghost_dir = 0;
// The unit the armed build command belongs to. When command_actor() no longer gives this unit,
// placement_preview and game_key_down drop the command, so another unit cannot inherit the
// placement.
TQVUnit* pzednik = nullptr;

namespace {

// Decides what a press, a key and the cursor picture mean. Outside the normal state MouseUp
// selects nothing, and akt_command counts only while a target is awaited.
TCursorState cursor_state = CursorState_Normal;

constexpr uint32_t kIconActionKey = kIconActionBase;
// Virtual keys.
constexpr uint32_t VK_ESCAPE = 27, VK_MENU = 18, VK_X = 88;

bool interface_hidden() {
    return MouseInputHooks.InterfaceHidden && MouseInputHooks.InterfaceHidden();
}

// The value is unsigned, so a difference of two readings stays right when the counter wraps.
uint32_t now_ms() {
    return MouseInputHooks.TickCount ? MouseInputHooks.TickCount() : platform::GetTickCount();
}

// A building of kind 31 acts through its first occupant.
TQVUnit* actor_for_default(TQVUnit* actor) {
    // The occupants are numbered from 1, so uvnitr[1] is the first one, and the count must be
    // tested before it is read. A unit that is no building, an empty building and a type outside
    // the table all come back unchanged.
    const TQVBuilding* b = as_building(actor);
    if (!b || b->nuvnitr == 0) return actor;
    const auto& types = defbuildings.buildings;
    if (b->druh < types.size() && types[b->druh].kind == 31) return b->uvnitr[1];
    return actor;
}

// The hook is asked before the actor is tested, so a hook has to cope with a null actor; the
// built-in rule answers com_none for it.
uint8_t default_command(TQVUnit* actor, TQVUnit* target, int32_t hx, int32_t hy) {
    if (MouseInputHooks.DefaultCommand)
        return MouseInputHooks.DefaultCommand(actor, target, hx, hy);
    if (!actor) return com_none;
    return GetDefaultCommand(actor, target, hx, hy, false);
}

// The visible unit under the mouse, and the hex; false when the point is over no hex.
bool target_under_mouse(TQVUnit*& unit, int32_t& hx, int32_t& hy) {
    // True with a null unit means a hex without a visible unit, which is still a valid target for
    // ground orders. Callers have to look at both results.
    unit = nullptr;
    if (!mouse::find_hex(MouseX, MouseY, hx, hy)) return false;
    unit = FindUnitExtra(MouseX, MouseY, hx, hy);
    if (unit && !Unit_is_visible(unit)) unit = nullptr;
    return true;
}

// Gets just the buttons that went down in this event. If both did, the right one decides.
void MouseDown(uint8_t buttons_down) {
    MouseIsDown = true;
    const bool right = buttons_down & sh_Right;
    switch (cursor_state) {
    case CursorState_Normal: {
        if (!right) {
            // A left press does nothing yet: whether it is a click or the start of a rectangle is
            // known at the release. Clearing the flag here lets that release select.
            IgnoreMouseUp = false;
            return;
        }
        TQVUnit* target = nullptr;
        int32_t hx = 0, hy = 0;
        if (!ActiveUnit || ingame_video || !target_under_mouse(target, hx, hy)) return;
        // The active unit only opens the way; the order is worked out for command_actor(), which
        // may be the fictive unit, or for the occupant that acts for it.
        TQVUnit* actor = actor_for_default(command_actor());
        GenMessage(default_command(actor, target, hx, hy), target ? target->cislo : 0, hx, hy);
        return;
    }
    case CursorState_WaitForTarget: {
        // Set before anything else, because the command may end below and put the state back to
        // normal while the button is still down. The release would then pass MouseUp's state test
        // and change the selection.
        IgnoreMouseUp = true;
        const bool sail =
            akt_command == com_TargetableSAIL || akt_command == com_TargetableSAIL_NOUNIT;
        TQVUnit* target = nullptr;
        int32_t hx = 0, hy = 0;
        // The two sail commands work with nothing selected; the others need an active or a
        // selected unit. A click beside the map returns here and leaves the command armed.
        if (!(sail || ActiveUnit || SelectedUnit) || !target_under_mouse(target, hx, hy)) return;
        if (right && (akt_command == com_build || akt_command == com_BuildBehemoth)) {
            // The right button turns the placement preview instead.
            ghost_dir = (ghost_dir + 1) % 6;
            return;
        }
        ProcessCommand(target ? target->cislo : 0, hx, hy);
        // A right click gives the order and then ends the wait, whatever ProcessCommand left
        // behind.
        if (right) reset_state_zobr();
        return;
    }
    case CursorState_MoveInFormation: {
        if (!ActiveUnit) return;
        if (right) {
            rotate_formation(akt_formation, K_SHIFT ? -1 : 1);
            return;
        }
        int32_t hx = 0, hy = 0;
        if (ingame_video || !mouse::find_hex(MouseX, MouseY, hx, hy)) return;
        // The order carries the hex under the mouse and the whole formation; each member's offset
        // is added to that hex for its marker below.
        gen_msg_move_formation(hx, hy, akt_formation);
        // Each member's marker starts where its preview stood.
        if (InterfaceOrderHooks.animsel_add)
            for (size_t i = 0; i < akt_formation.size() && i < form_x.size(); ++i)
                InterfaceOrderHooks.animsel_add(1, form_x[i], form_y[i], hx + akt_formation[i].dx,
                                                hy + akt_formation[i].dy, nullptr);
        return;
    }
    }
}

// The engine log of a logging run names the units a rectangle selected, so that a run driven
// from outside can tell when its drag has arrived and which orders to expect.
void log_rectangle_selection() {
    std::string units;
    int32_t count = 0;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (jednotky[i] && jednotky[i]->selected == 1) {
            // The counter is tested before it is raised, so the first unit gets no comma: units 4,
            // 7 and 12 give a count of 3 and the list 4,7,12.
            units += (count++ ? "," : "") + w2s(i);
        }
    DebugLog(LOG_ENGINE, "Selected by a rectangle: " + w2s(count) + ":" + units, true);
}

void MouseUp(uint8_t buttons_up) {
    // Cleared before the state test, so a release that ends a target click also counts as a
    // release.
    MouseIsDown = false;
    if (cursor_state != CursorState_Normal) return;
    if (!(buttons_up & sh_Left)) return;
    if (DRAWING) {
        // Shift keeps the present selection, but not when the active unit is a building or there
        // is none. What is kept matters to select_all_in_rect, which flips units instead of just
        // selecting them.
        if (!(K_SHIFT && ActiveUnit && ActiveUnit->FTyp != jednbudova)) deselect_all();
        select_all_in_rect();
        // Records the finished selection, so it has to follow the rectangle's changes.
        AddNewSelection();
        DRAWING = false;
        log_rectangle_selection();
        return;
    }
    // Tested after the rectangle branch: a drag in progress is completed even with the flag set.
    if (IgnoreMouseUp || interface_hidden()) return;
    cur_type = 2;
    TQVUnit* unit = nullptr;
    int32_t hx = 0, hy = 0;
    if (!target_under_mouse(unit, hx, hy) || !unit) return;
    SelectUnit(unit, ShiftState, false);
    AddNewSelection();
    // The random number is drawn before the hook is tested, so the stream advances for a selected
    // unit whether or not anyone shows the remark.
    if (unit->selected && rand_hlasky(100) < 80 && MouseInputHooks.SelectRemark)
        MouseInputHooks.SelectRemark(*unit);
}

// Takes the place of the second press. It selects at once unless a command awaits its target; the
// flag set at the end keeps the following release from selecting again.
void MouseDoubleClick() {
    MouseIsDown = false;
    if (cursor_state != CursorState_WaitForTarget) {
        TQVUnit* unit = nullptr;
        int32_t hx = 0, hy = 0;
        if (target_under_mouse(unit, hx, hy) && unit) {
            SelectUnit(unit, ShiftState, false);
            AddNewSelection();
        }
    }
    IgnoreMouseUp = true;
}

// The next idle own unit after the last one found this way.
int32_t LastIdleUnit = 0;
void next_idle_unit() {
    for (int32_t step = 1; step <= njednotek; ++step) {
        // Goes once round the units 1 to njednotek and ends with the one found last. With 10 units
        // and the last at 7, step 1 gives 8, step 3 gives 10, step 4 gives 1 and step 10 gives 7
        // again.
        const int32_t n = (LastIdleUnit + step - 1) % njednotek + 1;
        TQVUnit* u = jednotky[n];
        // A local side of 0 accepts units of every side.
        if (!u || !u->placed || (ktery_hrac != 0 && u->strana != ktery_hrac) || !unit_idle(u))
            continue;
        LastIdleUnit = n;
        SelectUnit(u, 0, false);
        // Someone inside a vehicle or a building is shown at the place of what he sits in.
        int32_t hx = u->xs, hy = u->ys;
        if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) {
            hx = h->jeuvnitr->xs;
            hy = h->jeuvnitr->ys;
        }
        int32_t px = 0, py = 0;
        hex_coordinates(hx, hy, px, py);
        // Half the view size is taken off so that the hex lands in the middle of the view; the
        // result may reach past the map until NormalizeMvrXY has run.
        mvr.x = px - mvr.dx / 2;
        mvr.y = py - mvr.dy / 2;
        NormalizeMvrXY();
        return;
    }
}

// The key table; false for a code it does not know.
bool key_table(int32_t code) {
    if (code == 33) {
        RedoSelection();
    } else if (code == 34) {
        UndoSelection();
    } else if (code == 37 || code == 1061) {
        scroll_dir_x = -1;
    } else if (code == 38 || code == 1062) {
        scroll_dir_y = -1;
    } else if (code == 39 || code == 1063) {
        scroll_dir_x = 1;
    } else if (code == 40 || code == 1064) {
        scroll_dir_y = 1;
    } else if (code >= 549 && code <= 552) {
        (code == 549 || code == 551 ? scroll_dir_x : scroll_dir_y) = code <= 550 ? -2 : 2;
    } else if (code >= 48 && code <= 57) {
        const int32_t digit = code - 48;
        const uint32_t now = now_ms();
        // A plain digit replaces the selection, so the old one is cleared first.
        deselect_all();
        select_group_number(digit);
        // Compared before the two values below are overwritten; otherwise each tap would count as
        // a double one. The group is already selected when the view is centred on it.
        if (digit == LastSelectGroupNumber && now - LastSelectGroupTime < kGroupDoubleTapMs)
            CenterOnGroup(digit);
        LastSelectGroupNumber = digit;
        LastSelectGroupTime = now;
    } else if (code >= 560 && code <= 569) {
        set_group_number(code - 560);
    } else if (code >= 1072 && code <= 1081) {
        const int32_t digit = code - 1072;
        // This form of the digit switches one group on or off and leaves the other selected units
        // alone.
        if (numberedgroup[size_t(digit)].isselected)
            deselect_group_number(digit);
        else
            select_group_number(digit);
    } else if (code >= 1584 && code <= 1593) {
        add_group_number(code - 1584);
    } else if (code == 190) {
        next_idle_unit();
    } else if (code == 581) {
        if (MouseInputHooks.SwitchEditModeRequest) MouseInputHooks.SwitchEditModeRequest();
    } else {
        return false;
    }
    return true;
}

// ShiftState keeps the button bits as well, while the three flags are copies of its modifier bits.
// Change them only through here, or the two will disagree.
void set_modifiers(uint8_t shift) {
    ShiftState = shift;
    K_SHIFT = shift & sh_Shift;
    K_ALT = shift & sh_Alt;
    K_CTRL = shift & sh_Ctrl;
}

} // namespace

void Mouse_textik(const std::string& letters, int32_t duration) {
    if (!textiky || !MouseInputHooks.Mouse_textik) return;
    MouseInputHooks.Mouse_textik(letters, MouseX, MouseY, duration == 0 ? 20 : duration);
}

// Shift held while the left button ends a drag gives "sLD". The modifiers come from the K_ flags,
// so set_modifiers must have run for this event first.
void GenMouseText(uint8_t buttons_up, bool drag_ended) {
    std::string letters;
    if (K_SHIFT) letters += 's';
    if (K_CTRL) letters += 'c';
    if (K_ALT) letters += 'a';
    if (buttons_up & sh_Left) letters += 'L';
    if (buttons_up & sh_Right) letters += 'R';
    if (drag_ended) letters += 'D';
    if (!letters.empty()) Mouse_textik(letters);
}

// The fictive unit goes before the active one wherever an order or a cursor needs its actor.
TQVUnit* command_actor() {
    return fictive_unit ? fictive_unit : ActiveUnit;
}

TCursorState GetCursorState() {
    return cursor_state;
}

void SetCursorState(TCursorState state) {
    cursor_state = state;
}

// akt_command keeps its old value, so code that asks whether a command is armed must test
// cursor_state along with it, as game_key_down does.
void reset_state_zobr() {
    cursor_state = CursorState_Normal;
    ghost_shown = 0;
}

void ResetCursor() {
    if (MouseInputHooks.SetMouseCursor) MouseInputHooks.SetMouseCursor(curset_Default, 0, 1);
}

// Called when the view scrolls under a still pointer. The free corner of the rectangle goes along
// with the mouse, while the first corner stays at its place on the map.
void mouse_view_moved(int32_t dx, int32_t dy) {
    MouseX += dx;
    MouseY += dy;
    if (!DRAWING) return;
    selrect_ex += dx;
    selrect_ey += dy;
}

// For a build command pzednik must already name the present command_actor(), or the next preview
// disarms it.
void arm_command(uint8_t command) {
    akt_command = command;
    cursor_state = CursorState_WaitForTarget;
}

void mouse_prepare() {
    cur_type = 1;
    cur_set = curset_Default;
    cur_anim = false;
    set_modifiers(0);
    DRAWING = false;
    MouseIsDown = false;
    IgnoreMouseUp = false;
    cursor_state = CursorState_Normal;
    akt_command = com_none;
    // With 0 here the next search begins at unit 1.
    LastIdleUnit = 0;
}

// Flips each unit it finds: after deselect_all everything in the rectangle becomes selected, while
// with Shift the units selected before drop out. Buildings and people inside something are passed
// over.
void select_all_in_rect() {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->FTyp == jednbudova || !unit_can_be_active(u)) continue;
        if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) continue;
        if (!isinrect(u->draw_x, u->draw_y, selrect_bx, selrect_by, selrect_ex, selrect_ey))
            continue;
        SetSelected(u, u->selected ? 0 : 1);
        // The driver was skipped above as someone inside, so he takes over the vehicle's state,
        // read after it has been flipped.
        if (TQVVehicle* v = as_vehicle(u); v && v->driver) SetSelected(v->driver, v->selected);
    }
    // Has to wait for the end of the loop, when every selected mark has its final value.
    find_and_set_active_unit();
    do_select_command();
}

// Takes the whole state of the mouse, not a single press or release, and finds the changes by
// comparing it with the last state. The point and the modifiers are stored before the handlers
// run, because those read MouseX, MouseY and the K_ flags.
void MouseChange(int32_t X, int32_t Y, uint8_t Shift) {
    const int32_t old_x = MouseX, old_y = MouseY;
    const uint8_t old = ShiftState;
    int32_t ox = mvr.x, oy = mvr.y;
    if (MouseInputHooks.ViewOrigin) MouseInputHooks.ViewOrigin(ox, oy);
    MouseX = X + ox;
    MouseY = Y + oy;
    set_modifiers(Shift);
    // If Left was down and now Left and Right are, the result is Right alone, and nothing went up.
    const uint8_t went_down = uint8_t(~old & Shift & (sh_Left | sh_Right));
    const uint8_t went_up = uint8_t(old & ~Shift & (sh_Left | sh_Right));
    if (went_down & sh_Left) {
        // The rectangle is anchored where the mouse was before this event, and it is anchored at
        // each left press, whether or not a drag follows.
        selrect_bx = old_x;
        selrect_by = old_y;
    }
    const bool moved = MouseX != old_x || MouseY != old_y;
    // The button must have been down before this event and still be down. MouseIsDown also rules
    // out a drag after a double click, since MouseDoubleClick clears it.
    if (!interface_hidden() && (old & sh_Left) && (Shift & sh_Left) &&
        cursor_state == CursorState_Normal && moved && MouseIsDown) {
        // The distance is the sum of both axes, so 3 across and 2 down count as 5. Once begun, the
        // rectangle stays even if the mouse comes back to its start.
        if (!DRAWING &&
            std::abs(selrect_bx - MouseX) + std::abs(selrect_by - MouseY) > kDragThreshold)
            DRAWING = true;
        selrect_ex = MouseX;
        selrect_ey = MouseY;
    }
    // Returning here keeps the same press from reaching MouseDown, which would clear IgnoreMouseUp
    // again. A right press in the same event takes the ordinary way.
    if ((Shift & sh_Double) && !(went_down & sh_Right)) {
        MouseDoubleClick();
        return;
    }
    if (went_down) MouseDown(went_down);
    if (went_up) {
        // MouseUp clears DRAWING, so the old value is kept to tell that this release ended a drag.
        const bool dragging = DRAWING;
        MouseUp(went_up);
        GenMouseText(went_up, dragging && !DRAWING);
    }
}

// A click on a unit given directly, not looked up under the mouse. The target hex is the unit's
// own, and ANS decides whether the change goes into the selection history.
void click_on_unit(TQVUnit* unit, uint8_t Shift, bool ANS) {
    set_modifiers(Shift);
    IgnoreMouseUp = true;
    if (!unit) return;
    if (cursor_state == CursorState_WaitForTarget) {
        ProcessCommand(unit->cislo, unit->xs, unit->ys);
        return;
    }
    if (cursor_state != CursorState_Normal) return;
    if (Shift & sh_Left) {
        SelectUnit(unit, Shift, true);
        if (ANS) AddNewSelection();
        if (unit->selected && rand_hlasky(100) < 80 && MouseInputHooks.SelectRemark)
            MouseInputHooks.SelectRemark(*unit);
        return;
    }
    const TQVHuman* h = as_human(unit);
    // A right click on the active or the selected unit, or on someone sitting in the active unit,
    // asks for the view to be centred and gives no order.
    if ((Shift & sh_Right) && (unit == ActiveUnit || unit == SelectedUnit ||
                               (h && ActiveUnit && h->jeuvnitr == ActiveUnit))) {
        center_on_unit = unit->cislo;
        return;
    }
    if (ActiveUnit)
        GenMessage(default_command(command_actor(), unit, unit->xs, unit->ys), unit->cislo,
                   unit->xs, unit->ys);
}

bool game_key_down(uint32_t key, uint8_t shift) {
    int32_t code = 0;
    uint8_t character = 0;
    prevod_znaku(uint16_t(key), shift & (sh_Shift | sh_Alt | sh_Ctrl), code, character);
    // The translation sees just the low 16 bits of the key; a command button's key has to keep its
    // full value.
    if (key >= kIconActionKey) code = int32_t(key);
    // Runs before the switch, so a key pressed after the builder has changed is already handled in
    // the normal state.
    if ((akt_command == com_build || akt_command == com_BuildBehemoth) &&
        cursor_state == CursorState_WaitForTarget &&
        (!pzednik || !command_actor() || pzednik != command_actor()))
        reset_state_zobr();
    const bool button = key >= kIconActionKey && key <= kIconActionKey + 0xFF;
    switch (cursor_state) {
    case CursorState_Normal:
        if (key == VK_MENU) {
            // Alt counts as handled even when no formation comes about. ProcessCursor ends the
            // formation state when Alt is released.
            if (prepare_formation()) {
                cursor_state = CursorState_MoveInFormation;
                Mouse_textik("a");
            }
            return true;
        }
        if (key == VK_X) return true;
        if (button) {
            set_modifiers(shift);
            // The key's modifiers are the order's (Shift appends, Ctrl: the active unit).
            return MouseInputHooks.CommandButton ? MouseInputHooks.CommandButton(key, shift)
                                                 : command_button(key, shift);
        }
        return key_table(code);
    case CursorState_WaitForTarget:
        if (key == VK_ESCAPE) {
            reset_state_zobr();
            return true;
        }
        if (button) {
            const uint32_t icon = key - kIconActionKey;
            // While a target is awaited the command buttons give no orders: the two stop buttons
            // drop the armed command, the rest are swallowed.
            if (icon == IT_Stop || icon == IT_FortStop) reset_state_zobr();
            return true;
        }
        return key_table(code);
    case CursorState_MoveInFormation:
        return key_table(code);
    }
    return false;
}

bool game_key_up(uint32_t key, uint8_t /*shift*/) {
    // Tests the raw key, not the translated code, so an arrow pressed with a modifier also stops
    // its axis. Releasing either arrow of a pair stops the axis, even with the other one still
    // held.
    if (key == 37 || key == 39) scroll_dir_x = 0;
    if (key == 38 || key == 40) scroll_dir_y = 0;
    return false;
}

namespace {

// A patrol flag at the hex or on the target, when more than one flag is set.
bool over_patrol_flag(int32_t hx, int32_t hy, const TQVUnit* target) {
    // A single flag makes no patrol. The flags are numbered from 1, and the size test keeps a
    // count larger than the table from reading past its end.
    if (nvlajecek <= 1) return false;
    for (int32_t i = 1; i <= nvlajecek && i < int32_t(vlajecky.size()); ++i) {
        // A flag stands either on a hex or on a unit: x = -1 means that y holds a unit number, so
        // (-1, 12) is on unit 12.
        const tvlajecka& f = vlajecky[size_t(i)];
        if (f.x >= 0 && f.x == hx && f.y == hy) return true;
        if (f.x == -1 && target && f.y == target->cislo) return true;
    }
    return false;
}

// Whether the unit cannot step onto the hex.
bool cannot_step(const TQVUnit* unit, int32_t hx, int32_t hy) {
    return narocnost_simple(unit, hx, hy, 6) <= 0;
}

bool ready_other(const TQVUnit* target, const TQVUnit* actor) {
    return target && target != actor &&
           (target->FTyp == jednclovek || target->FTyp == jednvozidlo) && unit_ready(target);
}

// The normal state's picture for the default command away from the fog.
int32_t default_set(uint8_t command) {
    switch (command) {
    case com_move:
    case com_force_move:
        return curset_default_Move;
    case com_attack:
        return curset_default_Attack;
    case com_heal:
        return 54;
    case com_repair:
        return 55;
    case com_repair_building:
        return 59;
    case com_tame:
        return 60;
    case com_refuel:
    case com_refuelling:
        return 61;
    case com_enter:
    case com_enter_building:
        return 62;
    case com_TameAnimal:
        return 65;
    case com_push:
        return 67;
    case com_take:
        return 68;
    case com_pomstav:
        return 57;
    case com_teleport:
        return 72;
    case com_unload:
    case com_Transfer:
        return 82;
    case com_transport:
        return 83;
    default:
        return curset_Default;
    }
}

// The recycling and dismantling hints: text 371 with what the target gives back.
void material_hint(const TQVUnit* target, bool recycle) {
    tmaterial m{};
    try {
        std::u16string text;
        if (recycle) {
            const TQVVehicle* v = as_vehicle(target);
            if (!v) return;
            GetMaterialFromRecycle(v->podvozek, v->motor, v->controler, m, RecycleRatio, v->zbran);
            // Whole division, so a remainder is lost: 3333 gives 0 and 10000 gives 2.
            if (v->motor == 1) m[2] = v->fuel / 3334;
            text = LangGetString(371, {m[1], m[2], m[3]});
        } else {
            GetMaterialFromDismantlement(target, m, RebuildRatio);
            // Rounded to the nearest ten, with 5 going up: 44 becomes 40, 45 becomes 50.
            text = LangGetString(371, {(m[1] + 5) / 10 * 10});
        }
        SetInterfaceHint(ktery_hrac, text, ticks_as_ms(100), false);
    } catch (const std::exception&) {
        // A language text whose fields do not fit the amounts shows no hint.
    }
}

// The placement preview under the mouse while a building waits for its place.
void placement_preview(TQVUnit* actor, bool over_hex, int32_t hx, int32_t hy) {
    if (!pzednik || !actor || pzednik != actor) {
        reset_state_zobr();
        return;
    }
    // The preview is tried at the mouse hex with the current direction. Afterwards the ghost takes
    // its place and direction back from bc, so that it shows what the check left there.
    bc.unitcr.sm = uint8_t(ghost_dir);
    bc.unitcr.x = hx;
    bc.unitcr.y = hy;
    int32_t error = 0;
    // The "or" binds first: either a passed check or LzeUhnout gives 1.
    ghost_shown = can_create_building(bc, false, error, true) || bc.LzeUhnout ? 1 : 2;
    ghost_dir = bc.unitcr.sm;
    ghost_hx = bc.unitcr.x;
    ghost_hy = bc.unitcr.y;
    PrepareBuildInformation();
    if (ghost_multi) set_ghost_multi();
    // The distance and base rules below can only turn a good place into a bad one. They need a
    // real hex, so a ghost at the edge or off the map stops here.
    if (ghost_shown != 1 || !over_hex || invalid_hex(ghost_hx, ghost_hy)) return;
    const int32_t kind = get_kind(bc.ntyp);
    if (kind == 0 || kind == 1 || kind == 35) {
        // A distance of exactly max_distance is still allowed. Kinds other than these three must
        // instead belong to a base.
        if (depot_dist(bc.unitcr.side, ghost_hx, ghost_hy) < max_distance) {
            ghost_shown = 2;
            SetInterfaceHint(ktery_hrac, 458, ticks_as_ms(200), false);
        }
    } else if (get_base_bc(bc.ntyp, ghost_dir, bc.unitcr.side, ghost_hy, ghost_hx) == 0) {
        ghost_shown = 2;
        SetInterfaceHint(ktery_hrac, 459, ticks_as_ms(200), false);
    }
}

// The cursor while a command waits for its target; possible is what the unit model says.
void wait_cursor(TQVUnit* actor, TQVUnit* target, bool over_hex, int32_t hx, int32_t hy,
                 bool obstacle, bool in_fog, bool& possible, bool& animated) {
    const uint8_t c = akt_command;
    possible = UnitCanProcessCommand(actor, target, hx, hy, c, false, false);
    // An impossible target loses its side colour, but some commands below set a colour of their
    // own afterwards.
    if (!possible) cur_color = 1;
    const auto pick = [&](int32_t yes, int32_t no) { cur_set = possible ? yes : no; };
    switch (c) {
    case com_move:
        if (over_hex) {
            const uint8_t d = default_command(actor_for_default(actor), target, hx, hy);
            // Kept for the test after the switch: a forced move does not get the picture for
            // impassable ground.
            if (d != com_none) Akt_default_command = d;
        }
        cur_set = ready_other(target, actor) ? curset_FollowUnit : curset_Move;
        break;
    case com_attack:
    case com_Soporific: {
        cur_set = curset_Attack;
        const tprekazka* p = obstacle ? GetBarrierFromHex(hx, hy) : nullptr;
        const TQVVehicle* v = as_vehicle(actor);
        // The environment kinds are numbered from 1, and the range is tested before the table is
        // read.
        const bool destructible = p && p->sada >= 1 && p->sada <= maxenviroments &&
                                  defenviroments.enviroments[p->sada].destroy;
        // An obstacle can be a target here although the unit model said no, so possible is raised
        // for the final animation and panel tests.
        if (destructible && v && (v->typ_utoku == 12 || getWeaponCanDestroyEnv(*v))) {
            cur_color = 4;
            possible = true;
        }
        break;
    }
    case com_heal:
        cur_set = 4;
        break;
    case com_repair:
        cur_set = 5;
        break;
    case com_repair_building:
        cur_set = 9;
        break;
    case com_tame:
        cur_set = 10;
        break;
    case com_TameAnimal:
        cur_set = 15;
        break;
    case com_Hack:
        cur_set = 14;
        break;
    case com_build:
    case com_BuildBehemoth:
        cur_set = curset_Build;
        cur_color = 0;
        // Uses command_actor() and not the actor passed in, which may be the building the builder
        // stands in and would then not match pzednik.
        placement_preview(command_actor(), over_hex, hx, hy);
        break;
    case com_place_charge:
    case com_place_exp:
        pick(8, 19);
        break;
    case com_link:
    case com_TargetableSAIL:
    case com_TargetableSAIL_NOUNIT:
        pick(26, 29);
        break;
    case com_SelectTeleport2:
        pick(26, 29);
        animated = true;
        break;
    case com_ct_link:
    case com_ct_unlink:
        pick(26, 28);
        break;
    case com_SelectTeleport:
        animated = true;
        pick(26, 27);
        break;
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_sib:
    case com_transport_multi:
    case com_LinkToBase:
        animated = true;
        // Only a building shows the refusal picture; other actors keep 26 either way.
        pick(26, actor && actor->FTyp == jednbudova ? 27 : 26);
        break;
    case com_SpaceShifting:
    case com_TimeShifting:
        cur_set = curset_Attack;
        cur_color = 4;
        break;
    case com_AttackFogBuilding:
    case com_AttackFogCrate:
        cur_set = curset_Attack;
        cur_color = 3;
        break;
    case com_CaptureFogBuilding:
        cur_set = 12;
        cur_color = 3;
        break;
    case com_AttackGround:
        cur_set = curset_Attack;
        cur_color = 1;
        break;
    case com_PlaceTeleportExit:
    case com_PlaceTeleportExit2:
        cur_set = target && target->zavazeni != 3 ? 19 : 21;
        break;
    case com_PlaceHiddenCamera:
        cur_set = 25;
        if (!possible || in_fog)
            cur_anim = false;
        else
            cur_color = 4;
        break;
    case com_Contaminate:
        cur_set = 24;
        if (possible && !target) cur_color = 4;
        break;
    case com_Recycle:
    case com_Dismantle:
        animated = true;
        if (possible) {
            cur_set = 26;
            if (c == com_Dismantle || (target && target->FTyp == jednvozidlo))
                material_hint(target, c == com_Recycle);
        } else {
            cur_set = 27;
        }
        break;
    case com_UseArtefact: {
        // Both numbers are held inside the table before it is read: sides 0 to 9, artefact slots 1
        // to 15.
        const int32_t slot = std::clamp(ArtefactIcon, 1, 15);
        const int32_t state =
            artifact_use[size_t(std::clamp(ktery_hrac, 0, 9))][size_t(slot)].state;
        // State 3 wins over everything, then a possible target; the remaining states only choose
        // between the refusal pictures.
        if (state == 3)
            cur_set = curset_Move;
        else if (possible)
            cur_set = 26;
        else if (state == 5 || state == 9 || state == 13)
            cur_set = 29;
        else if (state == 6 || state == 10 || state == 14)
            cur_set = 28;
        else if (state == 7 || state == 11 || state == 15)
            cur_set = 27;
        else
            cur_set = 26;
        break;
    }
    default:
        break;
    }
    if (c == com_PlaceHiddenCamera) return;
    // A target on the hex normally keeps the move picture, except one whose zavazeni is 4.
    if (cur_set == curset_Move && !MouseInInterface && Akt_default_command != com_force_move &&
        actor && actor->FTyp != jednbudova && over_hex && cannot_step(actor, hx, hy) &&
        (!target || target->zavazeni == 4))
        cur_set = curset_Move_UnpassableTerrain;
    // Comes after the terrain test, so a flag on ground the unit cannot enter does not hide the
    // warning.
    if (cur_set == curset_Move && over_patrol_flag(hx, hy, target)) {
        cur_set = curset_Patrol;
        animated = true;
    }
}

// The animation frame: 1 still; else frames 2, 2, 3, 4, 5, 6 in a cycle of 960 ms.
int32_t animation_frame() {
    if (!cur_anim) return 1;
    // The phase comes from the clock alone, so a change of picture does not restart it. At 0 and
    // 160 ms the frame is 2, at 480 ms it is 4, at 800 ms it is 6.
    const uint32_t t = (now_ms() / 160) % 6;
    return t == 0 ? 2 : int32_t(t) + 1;
}

} // namespace

// Seen from the actor's side, or from the local side without an actor. With an actor, crates and
// targets of side 0 or above 9 count as neutral (4); both sides must lie in 0 to 9 before the
// attitude table is read.
int32_t GetCursorColor(const TQVUnit* actor, const TQVUnit* target) {
    if (!target) return 1;
    int32_t side = ktery_hrac;
    if (actor) {
        if (target->FTyp == jednbedny || target->strana == 0 || target->strana > 9) return 4;
        side = actor->strana;
    }
    if (side < 0 || side > 9 || target->strana > 9) return 1;
    switch (attitudes[size_t(side)][target->strana]) {
    case att_neutral:
        return 4;
    case att_friend:
        return 2;
    case att_enemy:
        return 3;
    default:
        return 1;
    }
}

// The opposite way to actor_for_default: someone inside a building lets the building act, except
// for the two ct commands, which stay with the person.
TQVUnit* target_actor(uint8_t command) {
    TQVUnit* actor = command_actor();
    if (const TQVHuman* h = as_human(actor); h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova &&
                                             command != com_ct_link && command != com_ct_unlink)
        return h->jeuvnitr;
    return actor;
}

void ProcessCursor() {
    if (interface_hidden()) return;
    // Only the modifier bits are refreshed. The button bits must stay, because MouseChange
    // compares against them and would otherwise see a false press or miss a release.
    set_modifiers(
        uint8_t((ShiftState & ~(sh_Shift | sh_Alt | sh_Ctrl)) | (platform::ModifierKeys() & 7u)));
    // Needs the fresh modifiers from above, so that releasing Alt is noticed without a mouse
    // event.
    if (cursor_state == CursorState_MoveInFormation && !K_ALT) {
        destroy_formation(akt_formation);
        cursor_state = CursorState_Normal;
    }
    if (MouseInInterface && MouseInputHooks.SystemCursor) {
        // Over a panel the mouse events go to the panel; the point follows the system cursor.
        int32_t x = 0, y = 0, ox = mvr.x, oy = mvr.y;
        MouseInputHooks.SystemCursor(x, y);
        if (MouseInputHooks.ViewOrigin) MouseInputHooks.ViewOrigin(ox, oy);
        MouseX = x + ox;
        MouseY = y + oy;
    }
    cur_anim = true;
    cur_color = 1;
    cur_set = curset_Default;
    Akt_default_command = akt_command;
    TQVUnit* actor = ActiveUnit ? command_actor() : nullptr;
    TQVUnit* target = nullptr;
    int32_t hx = 0, hy = 0;
    bool over_hex = false, obstacle = false, in_fog = false;
    if (MouseInInterface) {
        target = FindUnitExtra(MouseX, MouseY, hx, hy);
    } else if (mouse::find_hex(MouseX, MouseY, hx, hy)) {
        over_hex = true;
        target = FindUnitExtra(MouseX, MouseY, hx, hy);
        // Worked out before an unseen unit is dropped, so a hex with a hidden unit is not reported
        // as an obstacle.
        obstacle = !target && GetBarrierFromHex(hx, hy) != nullptr;
        const bool unseen = target && !Unit_is_visible(target);
        if (unseen) target = nullptr;
        // With this kind of fog, a hidden unit and an empty fogged hex lead to the same in_fog
        // state. A visible unit does not count as fogged.
        if (druh_fogu == 0 &&
            ((!target && !unseen && sectors_get_zobrfog_old(hx, hy) != 0) || unseen)) {
            target = nullptr;
            in_fog = true;
            if (actor) cur_set = curset_default_Move;
        }
    }
    actor = actor_for_default(actor);
    cur_color = GetCursorColor(actor, target);
    bool possible = false, animated = false;
    if (cursor_state == CursorState_Normal) {
        // Over a panel there is no hex, so the normal state finds no command there.
        const uint8_t command =
            over_hex ? default_command(actor, target, hx, hy) : uint8_t(com_none);
        Akt_default_command = command;
        if (in_fog) {
            if (command == com_none) {
                cur_set = curset_Default;
            } else if (command == com_take) {
                cur_set = 68;
            } else if (command == com_AttackFogBuilding || command == com_AttackFogCrate) {
                cur_set = curset_default_Attack;
                cur_color = 3;
            } else if (command == com_CaptureFogBuilding) {
                cur_set = 62;
            } else {
                cur_set = curset_default_Move;
            }
        } else {
            cur_set = default_set(command);
            if (cur_set == curset_default_Move && !MouseInInterface && actor && over_hex &&
                command != com_force_move) {
                // A building cannot move itself: the move picture stays only if its first occupant
                // could step onto the hex.
                if (const TQVBuilding* b = as_building(actor)) {
                    if (!(b->nuvnitr > 0 && b->uvnitr[1] && !cannot_step(b->uvnitr[1], hx, hy)))
                        cur_set = curset_Default;
                } else if (cannot_step(actor, hx, hy)) {
                    cur_set = curset_UnpassableTerrain_default;
                }
            }
        }
        if (cur_set == curset_default_Attack && obstacle) cur_color = 4;
        if (cur_set == curset_default_Move && over_patrol_flag(hx, hy, target)) {
            cur_set = curset_default_Patrol;
            animated = true;
        }
        // Follows the patrol test, so a unit that carries a patrol flag keeps the patrol picture.
        if (cur_set == curset_default_Move && !in_fog && ready_other(target, actor))
            cur_set = curset_default_FollowUnit;
    } else if (cursor_state == CursorState_WaitForTarget) {
        // The actor is chosen anew, since an armed command may belong to the building around the
        // unit and not to the unit itself.
        wait_cursor(target_actor(akt_command), target, over_hex, hx, hy, obstacle, in_fog, possible,
                    animated);
    }
    if (MouseInInterface) {
        if (cur_set == curset_default_Move) cur_set = curset_Default;
        const TQVUnit* face = LastFaceMouseOver;
        const bool over_face = face && face->placed;
        if (cursor_state == CursorState_Normal) {
            // The cases where a right click in click_on_unit centres the view: the face is the
            // actor, someone inside it, or the selected unit.
            const TQVHuman* fh = as_human(face);
            if (over_face && actor &&
                (face == actor || (fh && fh->jeuvnitr == actor) || face == SelectedUnit))
                cur_set = curset_default_CenterOnUnit;
            else if (over_face && !actor && face == SelectedUnit)
                cur_set = curset_default_CenterOnUnit;
        } else if (cursor_state == CursorState_WaitForTarget) {
            // The pictures that already answer yes or no stay over a panel; the others need a face
            // that the command can be applied to.
            const bool keep = cur_set == 20 || (cur_set >= 26 && cur_set <= 29) || cur_set == 85;
            if (!keep && !(face && possible)) cur_set = curset_Default;
        }
    }
    // Decided last, since the panel rules may have changed the picture. Colour 1 alone gives no
    // reason to animate.
    cur_anim = animated || cur_color != 1 || possible || cur_set == curset_Move || cur_set == 8 ||
               cur_set == 20 || cur_set == 21 || cur_set == 27 || cur_set == 28 || cur_set == 29;
}

TGreyState GetGreyState(const TQVUnit* unit) {
    if (cursor_state != CursorState_WaitForTarget) return grey_none;
    const uint8_t c = akt_command;
    const TQVUnit* actor = target_actor(c);
    switch (c) {
    case com_heal:
    case com_repair:
    case com_repair_building:
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_sib:
    case com_transport_multi:
    case com_SelectTeleport:
    case com_Dismantle:
    case com_Recycle:
    case com_SelectTeleport2:
        // These commands cannot be judged without an actor, so every face is greyed. The ones
        // below pass even a null actor on to the rule check.
        if (!actor) return grey_yes;
        [[fallthrough]];
    case com_link:
    case com_ct_link:
    case com_ct_unlink:
    case com_UseArtefact:
    case com_LinkToBase:
    case com_TargetableSAIL:
        return UnitCanProcessCommand(actor, unit, c, true, false) ? grey_no : grey_yes;
    default:
        return grey_none;
    }
}

// Draws the members around the mouse and records their points for MouseDown. Member 0 stands at
// the mouse point itself, where the cursor is its picture, so it is recorded but not drawn here.
void draw_formation(const TFormation& formation) {
    int32_t hx = 0, hy = 0;
    if (!mouse::find_hex(MouseX, MouseY, hx, hy)) return;
    if (formation.empty()) {
        reset_state_zobr();
        return;
    }
    const auto height = [](int32_t x, int32_t y) {
        // The row is tested before it is used as an index. Outside the map the height counts as 0,
        // so members may hang over the edge.
        if (!map || y < map->hminy || y > map->hmaxy || x < map->hminx[size_t(y)] ||
            x > map->hmaxx[size_t(y)])
            return 0;
        return 3 * int32_t(hexes[y][x].vyska2);
    };
    const int32_t lead = height(hx + formation[0].dx, hy + formation[0].dy);
    int32_t ox = mvr.x, oy = mvr.y;
    if (MouseInputHooks.ViewOrigin) MouseInputHooks.ViewOrigin(ox, oy);
    for (size_t i = 0; i < formation.size(); ++i) {
        const TFormationMember& m = formation[i];
        int32_t px = MouseX, py = MouseY;
        if (i > 0) {
            // A step in x is 28 pixels to the right, a step in y 18 down and 14 to the left. For
            // dx 1, dy 2 that is 0 across and 36 down; ground 6 pixels above the leader's lifts
            // the picture to 30 down.
            px += 28 * m.dx - 14 * m.dy;
            py += 18 * m.dy - height(hx + m.dx, hy + m.dy) + lead;
            if (MouseInputHooks.DrawCursorPicture)
                MouseInputHooks.DrawCursorPicture(px - ox, py - oy, cur_set, cur_color, cur_type);
        }
        if (i < form_x.size()) {
            form_x[i] = int16_t(px);
            form_y[i] = int16_t(py);
        }
    }
}

void mouse_draw() {
    if (interface_hidden()) {
        if (MouseInputHooks.SetMouseCursor) MouseInputHooks.SetMouseCursor(-1, -1, -1);
        return;
    }
    int32_t ox = mvr.x, oy = mvr.y;
    if (MouseInputHooks.ViewOrigin) MouseInputHooks.ViewOrigin(ox, oy);
    if (DRAWING && cursor_state == CursorState_Normal && MouseInputHooks.DrawLine) {
        // The rectangle is kept in map pixels and drawn in window pixels, so the view origin comes
        // off each corner.
        const int32_t bx = selrect_bx - ox, by = selrect_by - oy;
        const int32_t ex = selrect_ex - ox, ey = selrect_ey - oy;
        MouseInputHooks.DrawLine(bx, by, ex, by);
        MouseInputHooks.DrawLine(ex, by, ex, ey);
        MouseInputHooks.DrawLine(ex, ey, bx, ey);
        MouseInputHooks.DrawLine(bx, ey, bx, by);
    }
    switch (cursor_state) {
    case CursorState_Normal:
        // The picture stands still while the left button is held.
        cur_type = (ShiftState & sh_Left) ? 1 : animation_frame();
        break;
    case CursorState_WaitForTarget:
        cur_type = animation_frame();
        break;
    case CursorState_MoveInFormation:
        // Set before draw_formation, which draws the members with the same picture and frame.
        cur_set = curset_Move;
        cur_type = animation_frame();
        draw_formation(akt_formation);
        break;
    }
    if (MouseInputHooks.SetMouseCursor)
        MouseInputHooks.SetMouseCursor(cur_set, cur_color, cur_type);
}

} // namespace kelm
