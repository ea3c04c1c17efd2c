// The selection history, the numbered groups and the formation; see selection.h. Stored units
// are checked against the unit table (same object, placed) before use, so a number that a new
// unit took over is never mistaken for the old unit.
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "session/command/selection.h"

#include <algorithm>

namespace kelm {

// Keeps past selections in SelBuf as numbers paired with object pointers, ten groups as numbers
// alone, and one formation as hex offsets from its leader. AddNewSelection snapshots the live
// selected flags and ActiveUnit; undo and redo move SelBufActIndex and replay an entry through
// SetSelectionFromBuffer, which deselects everything before selecting again. Groups are built from
// the same flags with their leader first, and recalling one adds to a selection of the player's
// own side. All of it works on the unit table jednotky, scanned from 1 to njednotek, so results
// come in number order after any leader.
std::array<TSelectionItem, SelBufSize + 1> SelBuf;
// Entries count from 1, and 0 means that no entry is current. Entries above SelBufActIndex up to
// SelBufTopIndex are those redo can still reach.
int32_t SelBufActIndex = 0, SelBufTopIndex = 0;
std::array<tnumberedgroup, 10> numberedgroup;
int32_t LastSelectGroupNumber = -1;
uint32_t LastSelectGroupTime = 0;
TFormation akt_formation;

namespace {

int32_t last_reported_active = 0;

// The unit a stored number still names, when it is the same placed object.
TQVUnit* same_placed(int32_t number, const TQVUnit* object) {
    TQVUnit* u = unit_by_number(number);
    // The pointer is only compared, so a stored object that is gone is never read. A stored active
    // unit of 0 and null gives null here, whatever the table returns.
    return u && u == object && u->placed ? u : nullptr;
}

TQVUnit* existing(int32_t number) {
    // Placement is not tested, so a group member that exists but is not placed still counts.
    return unit_by_number(number);
}

} // namespace

bool SelectionChanged() {
    if (SelBufActIndex < 1) return true;
    const TSelectionItem& e = SelBuf[size_t(SelBufActIndex)];
    if (e.ActiveObj != ActiveUnit) return true;
    // This pass goes by number and finds stored units that have left the selection; the pass after
    // it goes by object and finds selected units the entry lacks. Both are needed: with 3 and 5
    // stored, selecting 3 alone fails the first, selecting 3, 5 and 8 the second.
    for (int32_t i = 1; i <= e.Count; ++i) {
        const TQVUnit* u = unit_by_number(e.Selected[size_t(i)]);
        if (!u || !u->placed || !u->selected) return true;
    }
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVUnit* u = jednotky[n];
        if (!u || !u->placed || !u->selected) continue;
        const auto first = e.SelectedObj.begin() + 1;
        if (std::find(first, first + e.Count, u) == first + e.Count) return true;
    }
    return false;
}

void AddNewSelection() {
    if (!SelectedUnit) return;
    if (!SelectionChanged()) return;
    if (SelBufActIndex >= SelBufSize) {
        // When full, entries 2 to 100 slide down to 1 to 99 and the oldest is lost. Both indexes
        // follow, so the new entry lands at 100 again.
        std::move(SelBuf.begin() + 2, SelBuf.end(), SelBuf.begin() + 1);
        --SelBufActIndex;
        --SelBufTopIndex;
    }
    TSelectionItem item;
    const bool active_building = ActiveUnit && ActiveUnit->FTyp == jednbudova;
    for (int32_t n = 1; n <= njednotek && item.Count < SelBufUnits; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u || !u->placed || !u->selected) continue;
        // Buildings and other units are not stored together: the kind of the active unit decides
        // which are kept.
        if (ActiveUnit && (u->FTyp == jednbudova) != active_building) continue;
        ++item.Count;
        item.Selected[size_t(item.Count)] = n;
        item.SelectedObj[size_t(item.Count)] = u;
    }
    if (item.Count == 0) return;
    item.ActiveUnit = ActiveUnit ? ActiveUnit->cislo : 0;
    item.ActiveObj = ActiveUnit;
    SelBuf[size_t(++SelBufActIndex)] = item;
    // A new entry cuts off what redo could reach.
    SelBufTopIndex = SelBufActIndex;
    if (item.ActiveUnit != last_reported_active) {
        last_reported_active = item.ActiveUnit;
        SAIL_event1(31, item.ActiveUnit); // ActiveUnitChanged
    }
}

void SetSelectionFromBuffer(int32_t index) {
    if (index < 1 || index > SelBufTopIndex) return;
    // Taken by value, so the entry replayed stays the same whatever the calls below do to SelBuf.
    const TSelectionItem e = SelBuf[size_t(index)];
    deselect_all();
    for (int32_t i = 1; i <= e.Count; ++i)
        SetSelected(same_placed(e.Selected[size_t(i)], e.SelectedObj[size_t(i)]), 1);
    TQVUnit* active = same_placed(e.ActiveUnit, e.ActiveObj);
    if (!active) {
        // The entry had no active unit, or that unit is gone. One that still exists but may not be
        // active, or has changed side, is replaced by a search instead.
        ActiveUnit = nullptr;
    } else if (unit_can_be_active(active) && active->strana == ktery_hrac) {
        ActiveUnit = active;
    } else {
        find_and_set_active_unit();
    }
}

void UndoSelection() {
    if (SelBufActIndex < 1) return;
    // With nothing selected, the current entry is what was just lost, so it is restored without a
    // step back. At entry 3 the first undo after a deselection brings back 3, the next one 2. A
    // step from 1 to 0 leaves the selection as it is.
    if (SelectedUnit) --SelBufActIndex;
    SetSelectionFromBuffer(SelBufActIndex);
}

void RedoSelection() {
    if (SelBufActIndex >= SelBufTopIndex) return;
    ++SelBufActIndex;
    SetSelectionFromBuffer(SelBufActIndex);
}

void reset_numbgr() {
    for (int32_t n = 0; n < 10; ++n)
        numberedgroup[size_t(n)] = tnumberedgroup{n, 0, {}, false};
}

void mouse_destroy_all_structures() {
    for (tnumberedgroup& g : numberedgroup) {
        g.members.clear();
        g.nmembers = 0;
    }
    ActiveUnit = nullptr;
}

void set_group_number(int32_t n) {
    if (n < 0 || n > 9) return;
    tnumberedgroup& g = numberedgroup[size_t(n)];
    g.members.clear();
    g.nmembers = 0;
    g.isselected = true;
    if (!ActiveUnit) return;
    const bool building = ActiveUnit->FTyp == jednbudova;
    std::vector<uint16_t> members{uint16_t(ActiveUnit->cislo)};
    // The active unit always leads the list, but the group stays empty unless at least one placed
    // unit of its kind is selected. With 3, 5 and 8 selected and 5 active, the members are 5, 3,
    // 8.
    bool any = ActiveUnit->placed && ActiveUnit->selected == 1;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->selected != 1 || (u->FTyp == jednbudova) != building) continue;
        any = true;
        if (u != ActiveUnit) members.push_back(uint16_t(i));
    }
    if (!any) return;
    g.members = std::move(members);
    g.nmembers = int32_t(g.members.size());
}

void add_group_number(int32_t n) {
    if (n < 0 || n > 9 || !ActiveUnit) return;
    tnumberedgroup& g = numberedgroup[size_t(n)];
    if (g.members.empty()) {
        set_group_number(n);
        return;
    }
    const std::vector<uint16_t> old = g.members;
    const TQVUnit* first = existing(old.front());
    // The old leader keeps its place while its number exists; otherwise the active unit takes
    // over. The rest is the union of old members and selected units in number order, without
    // duplicates.
    const int32_t leader = first ? old.front() : ActiveUnit->cislo;
    std::vector<uint16_t> members{uint16_t(leader)};
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || i == leader || !u->placed) continue;
        if (u->selected || std::find(old.begin(), old.end(), uint16_t(i)) != old.end())
            members.push_back(uint16_t(i));
    }
    g.members = std::move(members);
    g.nmembers = int32_t(g.members.size());
}

void select_group_number(int32_t n) {
    if (n < 0 || n > 9) return;
    if (IsDifferentSideSelected(ktery_hrac) || IsMultipleSideSelected()) deselect_all();
    tnumberedgroup& g = numberedgroup[size_t(n)];
    if (!g.members.empty()) {
        g.isselected = true;
        for (uint16_t m : g.members) {
            TQVUnit* u = existing(m);
            // Members that now belong to another side are passed over but stay in the group.
            if (!u || u->strana != ktery_hrac) continue;
            SetSelected(u, 1);
            if (unit_is_friend2(u)) Update_selection(u, true, false);
        }
        if (!ActiveUnit) {
            TQVUnit* first = existing(g.members.front());
            if (first && first->strana == ktery_hrac && unit_can_be_ready(first))
                set_active_unit(first);
            else
                find_and_set_active_unit();
        }
    }
    do_select_command();
}

void deselect_group_number(int32_t n) {
    if (n < 0 || n > 9) return;
    tnumberedgroup& g = numberedgroup[size_t(n)];
    g.isselected = false;
    for (uint16_t m : g.members)
        SetSelected(existing(m), 0);
    if (!ActiveUnit || ActiveUnit->selected != 1) find_and_set_active_unit();
    do_select_command();
}

void CenterOnGroup(int32_t n) {
    if (n < 0 || n > 9) return;
    int64_t sx = 0, sy = 0, count = 0;
    for (uint16_t m : numberedgroup[size_t(n)].members)
        if (const TQVUnit* u = existing(m)) {
            sx += u->xs;
            sy += u->ys;
            ++count;
        }
    if (count == 0) return;
    // The mean hex, rounded down: members at 10, 10 and 13, 11 give 11, 10.
    const int32_t hx = int32_t(sx / count), hy = int32_t(sy / count);
    if (invalid_hex(hx, hy)) return;
    int32_t px = 0, py = 0;
    hex_coordinates(hx, hy, px, py);
    // Puts the hex in the middle of the view. Near the edge this can go negative (px 100 with dx
    // 800 gives -300), so NormalizeMvrXY has to come last.
    mvr.x = px - mvr.dx / 2;
    mvr.y = py - mvr.dy / 2;
    NormalizeMvrXY();
}

bool prepare_formation() {
    akt_formation.clear();
    if (!ActiveUnit) return false;
    const TQVUnit* leader = ActiveUnit;
    akt_formation.push_back({leader->cislo, 0, 0});
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        // Units inside something get no place, while the leader is entered without any such test.
        if (!u || u == leader || !u->placed || u->selected != 1 || inside_something(u)) continue;
        akt_formation.push_back({i, int16_t(u->xs - leader->xs), int16_t(u->ys - leader->ys)});
    }
    return true;
}

void rotate_formation(TFormation& formation, int32_t turn) {
    if (formation.size() < 2) return;
    static constexpr int32_t rotx[6][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    static constexpr int32_t roty[6][2] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
    // Brings any turn into 0 to 5, negative ones too: -1 becomes 5.
    const int32_t s = ((turn % 6) + 6) % 6;
    for (size_t i = 1; i < formation.size(); ++i) {
        // Both old offsets are read before either is written, since each new one needs both. One
        // turn takes 1, 0 to 1, 1 and a second to 0, 1; six bring it back exactly, as the
        // arithmetic is all in integers.
        const int32_t dx = formation[i].dx, dy = formation[i].dy;
        formation[i].dx = int16_t(rotx[s][0] * dx + rotx[s][1] * dy);
        formation[i].dy = int16_t(roty[s][0] * dx + roty[s][1] * dy);
    }
}

void destroy_formation(TFormation& formation) {
    formation.clear();
}

} // namespace kelm
