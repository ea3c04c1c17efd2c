// The local player's selection: which units are selected, which of them is the active unit (the
// one whose buttons the interface shows and whose commands the cursor previews), the ten numbered
// groups, the undo and redo history of selections, the search for the unit under a point of the
// map picture, and the formation a group move uses.
//
// The selection is each machine's own state, never part of the simulation: orders take their
// unit lists from it (interface_orders.h), and the simulation reaches it only through the unit
// model's hooks when units enter, leave, die or change side. Everything runs on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelm {

class TQVUnit;
class TQVBuilding;
struct tprekazka;

// The local player's modifier and button set of the last mouse or key event, in this bit order.
enum TShiftBit : uint8_t {
    sh_Shift = 1,
    sh_Alt = 2,
    sh_Ctrl = 4,
    sh_Left = 8,
    sh_Right = 16,
    sh_Middle = 32,
    sh_Double = 64,
};
extern uint8_t ShiftState;
extern bool K_SHIFT, K_ALT, K_CTRL;

// Selection changes since the last deselect_all (selections minus deselections).
extern int32_t SelectedCount;

// What the selection asks of the interface: the factory part lists shown for a unit (none: the
// lists go). Only notifies; skipped when unset. Sounds go through the unit sound hooks, and the
// change of the active unit reaches the scripts as their event 31.
struct TSelectionHooks {
    std::function<void(TQVUnit*)> obnov_seznamy;
};
#define KELM_SELECTION_HOOKS_FIELDS(X) X(TSelectionHooks, obnov_seznamy)
inline TSelectionHooks SelectionHooks;

// One unit's selection, 0 or 1; reports it as an order when SELECTMSG is on.
void SetSelected(TQVUnit* unit, uint8_t state);
// A click on a unit (Shift is the whole modifier set; the Double bit asks for the same type).
void SelectUnit(TQVUnit* unit, uint8_t shift, bool FromInterface);
void Deselect_unit(TQVUnit* unit);
void deselect_all();
// Toggles the units inside selrect (see mouse_input.h) and chooses the active unit.
void select_all_in_rect();
void select_all_units_of_the_same_type(TQVUnit* unit, bool EntireMap, bool Shift);
bool select_all_units_of_the_same_type_types_match(const TQVUnit* clicked, const TQVUnit* other);
void Update_selection(TQVUnit* unit, bool UpdateInside, bool Shift);
void Update_extensions_selection(TQVBuilding* building);
void set_active_unit(TQVUnit* unit);
void find_and_set_active_unit();
// A script's SelectUnits and DeselectUnits: each existing unit of the numbers is selected or
// deselected (the active unit cleared when it is one of them), then the active unit is chosen
// again.
void select_units_from_script(const std::vector<int32_t>& units, bool select);
int32_t GetImportance(const TQVUnit* unit);
int32_t count_selected();
bool IsDifferentSideSelected(int32_t side);
bool IsMultipleSideSelected();
// The selection refresh after every change made here.
void do_select_command();
// The unit model's hook before a unit is destroyed.
void unit_will_be_destroyed(TQVUnit& unit);
// Every selection state back to its start (program start and each session).
void reset_selection();

// The selection history.
constexpr int32_t SelBufSize = 100;
constexpr int32_t SelBufUnits = 255;
struct TSelectionItem {
    int32_t Count = 0;
    std::array<int32_t, SelBufUnits + 1> Selected{};     // 1..255
    std::array<TQVUnit*, SelBufUnits + 1> SelectedObj{}; // 1..255; compared, never followed
    int32_t ActiveUnit = 0;
    TQVUnit* ActiveObj = nullptr;
};
extern std::array<TSelectionItem, SelBufSize + 1> SelBuf; // 1..100
extern int32_t SelBufActIndex, SelBufTopIndex;
bool SelectionChanged();
void AddNewSelection();
void SetSelectionFromBuffer(int32_t index);
void UndoSelection();
void RedoSelection();

// Numbered groups 0..9.
struct tnumberedgroup {
    int32_t number = 0;
    int32_t nmembers = 0;
    std::vector<uint16_t> members;
    bool isselected = false;
};
extern std::array<tnumberedgroup, 10> numberedgroup;
extern int32_t LastSelectGroupNumber;
extern uint32_t LastSelectGroupTime;
void select_group_number(int32_t n);
void deselect_group_number(int32_t n);
void set_group_number(int32_t n);
void add_group_number(int32_t n);
void CenterOnGroup(int32_t n);
void reset_numbgr();
void mouse_destroy_all_structures();

// Finding things under a point of the map picture (map pixels).
// Set by the game window while the mouse is over an interface panel, with the portrait under it.
extern bool MouseInInterface;
extern TQVUnit* LastFaceMouseOver;
int32_t count_dist_unit(int32_t X, int32_t Y, const TQVUnit& unit);
TQVUnit* FindUnit(int32_t X, int32_t Y);
TQVUnit* FindUnitExtra(int32_t X, int32_t Y, int32_t& hx, int32_t& hy);
TQVUnit* GetUnitFromHex(int32_t hx, int32_t hy);
// The map obstacle on a hex; none for an invalid or border hex.
tprekazka* GetBarrierFromHex(int32_t hx, int32_t hy);
bool isinrect(int32_t x, int32_t y, int32_t bx, int32_t by, int32_t ex, int32_t ey);
// The hex under a map point by the screen sectors; false with hx 0 and hy one past the last row
// when there is none. (The editor has a search of its own by the same name.)
namespace mouse {
bool find_hex(int32_t X, int32_t Y, int32_t& hx, int32_t& hy);
} // namespace mouse

// The formation: the leader first with offsets 0, 0.
struct TFormationMember {
    int32_t unit = 0;
    int16_t dx = 0, dy = 0;
};
using TFormation = std::vector<TFormationMember>;
extern TFormation akt_formation;
bool prepare_formation();
void rotate_formation(TFormation& formation, int32_t turn);
void destroy_formation(TFormation& formation);

} // namespace kelm
