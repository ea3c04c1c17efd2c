// The mouse, the keys and the cursor state; see mouse_input.h.
#include "session/command/mouse_input.h"

#include "core/input/key_codes.h"
#include "map/command_rules.h"
#include "map/drive_tests.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "session/command/icon_commands.h"
#include "session/command/interface_orders.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/tick/game_tick.h"

#include <cstdlib>

namespace kelm {

int32_t cur_set = curset_Default, cur_color = 1, cur_type = 1;
bool cur_anim = false;
int32_t MouseX = 0, MouseY = 0;
bool MouseIsDown = false, IgnoreMouseUp = false, DRAWING = false;
int32_t selrect_bx = 0, selrect_by = 0, selrect_ex = 0, selrect_ey = 0;
uint8_t ghost_shown = 0;
int32_t ghost_hx = 0, ghost_hy = 0, ghost_dir = 0;
TQVUnit* pzednik = nullptr;

namespace {

TCursorState cursor_state = CursorState_Normal;

constexpr uint32_t kIconActionKey = kIconActionBase;
// Virtual keys.
constexpr uint32_t VK_ESCAPE = 27, VK_MENU = 18, VK_X = 88;

bool interface_hidden() {
    return MouseInputHooks.InterfaceHidden && MouseInputHooks.InterfaceHidden();
}

uint32_t now_ms() {
    return MouseInputHooks.TickCount ? MouseInputHooks.TickCount() : platform::GetTickCount();
}

// The unit whose commands the cursor previews: the command panel's copy of the active unit,
// or the active unit itself while the panel has prepared none.
TQVUnit* acting_unit() {
    return fictive_unit ? fictive_unit : ActiveUnit;
}

// A building of kind 31 acts through its first occupant.
TQVUnit* actor_for_default(TQVUnit* actor) {
    const TQVBuilding* b = as_building(actor);
    if (!b || b->nuvnitr == 0) return actor;
    const auto& types = defbuildings.buildings;
    if (b->druh < types.size() && types[b->druh].kind == 31) return b->uvnitr[1];
    return actor;
}

uint8_t default_command(TQVUnit* actor, TQVUnit* target, int32_t hx, int32_t hy) {
    if (MouseInputHooks.DefaultCommand)
        return MouseInputHooks.DefaultCommand(actor, target, hx, hy);
    if (!actor) return com_none;
    return GetDefaultCommand(actor, target, hx, hy, false);
}

// The visible unit under the mouse, and the hex; false when the point is over no hex.
bool target_under_mouse(TQVUnit*& unit, int32_t& hx, int32_t& hy) {
    unit = nullptr;
    if (!mouse::find_hex(MouseX, MouseY, hx, hy)) return false;
    unit = FindUnitExtra(MouseX, MouseY, hx, hy);
    if (unit && !Unit_is_visible(unit)) unit = nullptr;
    return true;
}

void MouseDown(uint8_t buttons_down) {
    MouseIsDown = true;
    const bool right = buttons_down & sh_Right;
    switch (cursor_state) {
    case CursorState_Normal: {
        if (!right) {
            IgnoreMouseUp = false;
            return;
        }
        TQVUnit* target = nullptr;
        int32_t hx = 0, hy = 0;
        if (!ActiveUnit || ingame_video || !target_under_mouse(target, hx, hy)) return;
        TQVUnit* actor = actor_for_default(acting_unit());
        GenMessage(default_command(actor, target, hx, hy), target ? target->cislo : 0, hx, hy);
        return;
    }
    case CursorState_WaitForTarget: {
        IgnoreMouseUp = true;
        const bool sail =
            akt_command == com_TargetableSAIL || akt_command == com_TargetableSAIL_NOUNIT;
        TQVUnit* target = nullptr;
        int32_t hx = 0, hy = 0;
        if (!(sail || ActiveUnit || SelectedUnit) || !target_under_mouse(target, hx, hy)) return;
        if (right && (akt_command == com_build || akt_command == com_BuildBehemoth)) {
            // The right button turns the placement preview instead.
            ghost_dir = (ghost_dir + 1) % 6;
            return;
        }
        ProcessCommand(target ? target->cislo : 0, hx, hy);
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
        gen_msg_move_formation(hx, hy, akt_formation);
        if (InterfaceOrderHooks.animsel_add)
            for (size_t i = 0; i < akt_formation.size() && i < 100; ++i)
                InterfaceOrderHooks.animsel_add(1, MouseX, MouseY, hx + akt_formation[i].dx,
                                                hy + akt_formation[i].dy, nullptr);
        return;
    }
    }
}

void MouseUp(uint8_t buttons_up) {
    MouseIsDown = false;
    if (cursor_state != CursorState_Normal) return;
    if (!(buttons_up & sh_Left)) return;
    if (DRAWING) {
        if (!(K_SHIFT && ActiveUnit && ActiveUnit->FTyp != jednbudova)) deselect_all();
        select_all_in_rect();
        AddNewSelection();
        DRAWING = false;
        return;
    }
    if (IgnoreMouseUp || interface_hidden()) return;
    cur_type = 2;
    TQVUnit* unit = nullptr;
    int32_t hx = 0, hy = 0;
    if (!target_under_mouse(unit, hx, hy) || !unit) return;
    SelectUnit(unit, ShiftState, false);
    AddNewSelection();
    if (unit->selected && rand_hlasky(100) < 80 && MouseInputHooks.SelectRemark)
        MouseInputHooks.SelectRemark(*unit);
}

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
        const int32_t n = (LastIdleUnit + step - 1) % njednotek + 1;
        TQVUnit* u = jednotky[n];
        if (!u || !u->placed || (ktery_hrac != 0 && u->strana != ktery_hrac) || !unit_idle(u))
            continue;
        LastIdleUnit = n;
        SelectUnit(u, 0, false);
        int32_t hx = u->xs, hy = u->ys;
        if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) {
            hx = h->jeuvnitr->xs;
            hy = h->jeuvnitr->ys;
        }
        int32_t px = 0, py = 0;
        hex_coordinates(hx, hy, px, py);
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
        deselect_all();
        select_group_number(digit);
        if (digit == LastSelectGroupNumber && now - LastSelectGroupTime < kGroupDoubleTapMs)
            CenterOnGroup(digit);
        LastSelectGroupNumber = digit;
        LastSelectGroupTime = now;
    } else if (code >= 560 && code <= 569) {
        set_group_number(code - 560);
    } else if (code >= 1072 && code <= 1081) {
        const int32_t digit = code - 1072;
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

void set_modifiers(uint8_t shift) {
    ShiftState = shift;
    K_SHIFT = shift & sh_Shift;
    K_ALT = shift & sh_Alt;
    K_CTRL = shift & sh_Ctrl;
}

} // namespace

TCursorState GetCursorState() {
    return cursor_state;
}

void SetCursorState(TCursorState state) {
    cursor_state = state;
}

void reset_state_zobr() {
    cursor_state = CursorState_Normal;
    ghost_shown = 0;
}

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
    LastIdleUnit = 0;
}

void select_all_in_rect() {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->FTyp == jednbudova || !unit_can_be_active(u)) continue;
        if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) continue;
        if (!isinrect(u->draw_x, u->draw_y, selrect_bx, selrect_by, selrect_ex, selrect_ey))
            continue;
        SetSelected(u, u->selected ? 0 : 1);
        if (TQVVehicle* v = as_vehicle(u); v && v->driver) SetSelected(v->driver, v->selected);
    }
    find_and_set_active_unit();
    do_select_command();
}

void MouseChange(int32_t X, int32_t Y, uint8_t Shift) {
    const int32_t old_x = MouseX, old_y = MouseY;
    const uint8_t old = ShiftState;
    int32_t ox = mvr.x, oy = mvr.y;
    if (MouseInputHooks.ViewOrigin) MouseInputHooks.ViewOrigin(ox, oy);
    MouseX = X + ox;
    MouseY = Y + oy;
    set_modifiers(Shift);
    const uint8_t went_down = uint8_t(~old & Shift & (sh_Left | sh_Right));
    const uint8_t went_up = uint8_t(old & ~Shift & (sh_Left | sh_Right));
    if (went_down & sh_Left) {
        selrect_bx = old_x;
        selrect_by = old_y;
    }
    const bool moved = MouseX != old_x || MouseY != old_y;
    if (!interface_hidden() && (old & sh_Left) && (Shift & sh_Left) &&
        cursor_state == CursorState_Normal && moved && MouseIsDown) {
        if (!DRAWING &&
            std::abs(selrect_bx - MouseX) + std::abs(selrect_by - MouseY) > kDragThreshold)
            DRAWING = true;
        selrect_ex = MouseX;
        selrect_ey = MouseY;
    }
    if ((Shift & sh_Double) && !(went_down & sh_Right)) {
        MouseDoubleClick();
        return;
    }
    if (went_down) MouseDown(went_down);
    if (went_up) MouseUp(went_up);
}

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
    if ((Shift & sh_Right) && (unit == ActiveUnit || unit == SelectedUnit ||
                               (h && ActiveUnit && h->jeuvnitr == ActiveUnit))) {
        center_on_unit = unit->cislo;
        return;
    }
    if (ActiveUnit)
        GenMessage(default_command(acting_unit(), unit, unit->xs, unit->ys), unit->cislo, unit->xs,
                   unit->ys);
}

bool game_key_down(uint32_t key, uint8_t shift) {
    int32_t code = 0;
    uint8_t character = 0;
    prevod_znaku(uint16_t(key), shift & (sh_Shift | sh_Alt | sh_Ctrl), code, character);
    if (key >= kIconActionKey) code = int32_t(key);
    if ((akt_command == com_build || akt_command == com_BuildBehemoth) &&
        cursor_state == CursorState_WaitForTarget &&
        (!pzednik || !acting_unit() || pzednik != acting_unit()))
        reset_state_zobr();
    const bool button = key >= kIconActionKey && key <= kIconActionKey + 0xFF;
    switch (cursor_state) {
    case CursorState_Normal:
        if (key == VK_MENU) {
            if (prepare_formation()) cursor_state = CursorState_MoveInFormation;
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
    if (key == 37 || key == 39) scroll_dir_x = 0;
    if (key == 38 || key == 40) scroll_dir_y = 0;
    return false;
}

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

void ProcessCursor() {
    if (interface_hidden()) return;
    set_modifiers(
        uint8_t((ShiftState & ~(sh_Shift | sh_Alt | sh_Ctrl)) | (platform::ModifierKeys() & 7u)));
    if (cursor_state == CursorState_MoveInFormation && !K_ALT) {
        destroy_formation(akt_formation);
        cursor_state = CursorState_Normal;
    }
    cur_anim = true;
    cur_color = 1;
    cur_set = curset_Default;
    Akt_default_command = akt_command;
    TQVUnit* actor = acting_unit();
    TQVUnit* target = nullptr;
    int32_t hx = 0, hy = 0;
    const bool over_hex = !MouseInInterface && target_under_mouse(target, hx, hy);
    if (MouseInInterface) target = FindUnitExtra(MouseX, MouseY, hx, hy);
    actor = actor_for_default(actor);
    cur_color = GetCursorColor(actor, target);
    if (cursor_state == CursorState_Normal) {
        const uint8_t command =
            over_hex ? default_command(actor, target, hx, hy) : uint8_t(com_none);
        Akt_default_command = command;
        switch (command) {
        case com_move:
        case com_force_move:
            cur_set = curset_default_Move;
            break;
        case com_attack:
            cur_set = curset_default_Attack;
            break;
        case com_heal:
            cur_set = 54;
            break;
        case com_repair:
            cur_set = 55;
            break;
        case com_repair_building:
            cur_set = 59;
            break;
        case com_tame:
            cur_set = 60;
            break;
        case com_refuel:
        case com_refuelling:
            cur_set = 61;
            break;
        case com_enter:
        case com_enter_building:
            cur_set = 62;
            break;
        case com_TameAnimal:
            cur_set = 65;
            break;
        case com_push:
            cur_set = 67;
            break;
        case com_take:
            cur_set = 68;
            break;
        case com_pomstav:
            cur_set = 57;
            break;
        case com_teleport:
            cur_set = 72;
            break;
        case com_unload:
        case com_Transfer:
            cur_set = 82;
            break;
        case com_transport:
            cur_set = 83;
            break;
        default:
            cur_set = curset_Default;
            break;
        }
        if (cur_set == curset_default_Move && !MouseInInterface && actor && over_hex &&
            command != com_force_move && actor->FTyp != jednbudova &&
            narocnost_simple(actor, hx, hy, 6) <= 0)
            cur_set = curset_UnpassableTerrain_default;
        if (cur_set == curset_default_Move && target && target != actor &&
            (target->FTyp == jednclovek || target->FTyp == jednvozidlo) && unit_ready(target))
            cur_set = curset_default_FollowUnit;
    } else if (cursor_state == CursorState_WaitForTarget) {
        switch (akt_command) {
        case com_move:
            if (over_hex) {
                const uint8_t d = default_command(actor, target, hx, hy);
                if (d != com_none) Akt_default_command = d;
            }
            cur_set = target && target != actor &&
                              (target->FTyp == jednclovek || target->FTyp == jednvozidlo) &&
                              unit_ready(target)
                          ? curset_FollowUnit
                          : curset_Move;
            break;
        case com_attack:
        case com_Soporific:
        case com_AttackGround:
            cur_set = curset_Attack;
            break;
        case com_build:
        case com_BuildBehemoth:
            cur_set = curset_Build;
            cur_color = 0;
            if (over_hex) {
                ghost_hx = hx;
                ghost_hy = hy;
            }
            break;
        default:
            break;
        }
    }
    if (MouseInInterface && cur_set == curset_default_Move) cur_set = curset_Default;
    if (MouseInInterface && cursor_state == CursorState_Normal && LastFaceMouseOver &&
        (LastFaceMouseOver == actor || LastFaceMouseOver == SelectedUnit))
        cur_set = curset_default_CenterOnUnit;
    cur_anim = cur_color != 1 || cur_set == curset_Move || cur_set == 8 || cur_set == 20 ||
               cur_set == 21 || cur_set == 27 || cur_set == 28 || cur_set == 29;
    int32_t frame = 1;
    if (cursor_state == CursorState_Normal && (ShiftState & sh_Left)) {
        frame = 1;
    } else if (cur_anim) {
        const uint32_t t = (now_ms() / 160) % 6;
        frame = t == 0 ? 2 : int32_t(t) + 1;
    }
    cur_type = frame;
    if (MouseInputHooks.SetMouseCursor) MouseInputHooks.SetMouseCursor(cur_set, cur_color, frame);
}

} // namespace kelm
