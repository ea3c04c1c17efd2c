// The list, random, wait and control built-ins that reach the world (73..75, 80..87, 22, 585):
// the nearest unit of a list, attitudes and allied victory, the camera, the quick-restart save
// and the forced sleep; and the helpers add_tasks and BFoptions that other built-ins use.
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/task_lists.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// Answers numbered script calls that find the nearest unit of a list, set attitudes and allied
// victory, move the view, save for a quick restart and force sleep. Handlers read their arguments
// from the TSailArg array, and a refused side, hex or unit answers false or 0. Attitudes and the
// view rectangle change at once in shared state; the smooth camera move and the save go through
// hooks that may be unset; forced sleep leaves as order messages. Searches and means ask first
// whether a human sits in a container, since he then does not stand on the map himself.
const TQVUnit* container_of(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && h->jeuvnitr ? h->jeuvnitr : nullptr;
}

// The first listed placed unit at the smallest distance; humans inside count at their container
// when `inside` is set, else not at all.
int32_t nearest(const tvalue* list, int32_t x, int32_t y, bool inside) {
    // Both starting values matter: 0 is the answer when no listed unit qualifies, and a unit
    // 100000 or more away would not be found.
    int32_t best = 100000, found = 0;
    for (int32_t n : list_ints(list)) {
        const TQVUnit* u = unit_by_number(n);
        if (!u || !u->placed) continue;
        const TQVUnit* at = container_of(u);
        if (at && !inside) continue;
        if (!at) at = u;
        const int32_t d = vzdalenost(at->xs, at->ys, x, y);
        // The strict comparison keeps the earlier unit on a tie: distances 7, 4, 4 give the second
        // of the list. With a passenger the distance is the container's, but the number returned
        // is still the passenger's.
        if (d < best) {
            best = d;
            found = n;
        }
    }
    return found;
}

void impl_NearestUnitToXY(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, nearest(a[0].l, a[1].i, a[2].i, false));
}
// Inside decides whether listed passengers count at their container. The reference unit itself
// must be placed and stand outside any container, else the answer is 0. It is not taken out of the
// list, so a script that lists it can get it back.
template <bool Inside> void impl_NearestUnitToUnit(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[1].i);
    if (!u || !u->placed || container_of(u)) return set_int(r, 0);
    set_int(r, nearest(a[0].l, u->xs, u->ys, Inside));
}

// Attitudes are directed: from's view of to is a separate cell from to's view of from, and the
// fourth argument writes both. The diplomacy hook is told once for each cell written, after the
// write.
void impl_SetAttitude(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t from = a[0].i, to = a[1].i, att = a[2].i;
    if (!valid_side(from) || !valid_side(to)) return set_bool(r, false);
    attitudes[static_cast<size_t>(from)][static_cast<size_t>(to)] = static_cast<uint8_t>(att);
    if (OrderHooks.DiplomacySetState) OrderHooks.DiplomacySetState(from, to, att);
    if (a[3].b) {
        attitudes[static_cast<size_t>(to)][static_cast<size_t>(from)] = static_cast<uint8_t>(att);
        if (OrderHooks.DiplomacySetState) OrderHooks.DiplomacySetState(to, from, att);
    }
    set_bool(r, true);
}
void impl_GetAttitude(tvalue& r, tmythread&, TSailArg* a) {
    if (!valid_side(a[0].i) || !valid_side(a[1].i)) return set_int(r, 0);
    set_int(r, attitudes[static_cast<size_t>(a[0].i)][static_cast<size_t>(a[1].i)]);
}
void impl_SetAlliedVictory(tvalue& r, tmythread&, TSailArg* a) {
    if (!valid_side(a[0].i)) return set_bool(r, false);
    allied_victory[static_cast<size_t>(a[0].i)] = a[1].b;
    set_bool(r, true);
}
void impl_GetAlliedVictory(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, valid_side(a[0].i) && allied_victory[static_cast<size_t>(a[0].i)]);
}

// True means that the hex is valid, not that a move began: with the hook unset the answer is the
// same.
bool center_on(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    if (SailWorldHooks.center_on) SailWorldHooks.center_on(x, y);
    return true;
}

bool center_now(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    int32_t px = 0, py = 0;
    hex_coordinates(x, y, px, py);
    // Turns the hex's pixel position into the view's top left corner: with px 1000 and a view 800
    // wide, x becomes 600. Near a map edge this can lie outside the map, so NormalizeMvrXY has to
    // follow.
    mvr.x = px - mvr.dx / 2;
    mvr.y = py - mvr.dy / 2;
    NormalizeMvrXY();
    return true;
}

// The mean hex of the listed placed units that stand on the map themselves.
bool mean_of(const tvalue* list, int32_t& x, int32_t& y) {
    // The sums are 64-bit so that a long list cannot overflow them. The division drops the
    // fraction: x values 4 and 7 give 5.
    int64_t sx = 0, sy = 0, n = 0;
    for (int32_t k : list_ints(list)) {
        const TQVUnit* u = unit_by_number(k);
        if (!u || !u->placed || container_of(u)) continue;
        sx += u->xs;
        sy += u->ys;
        ++n;
    }
    // Guards the division below when the list is empty or names no unit standing on the map. The
    // callers then leave the view alone and answer false.
    if (n == 0) return false;
    x = static_cast<int32_t>(sx / n);
    y = static_cast<int32_t>(sy / n);
    return !invalid_hex(x, y);
}

void impl_CenterOnXY(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, center_on(a[0].i, a[1].i));
}
void impl_CenterOnUnits(tvalue& r, tmythread&, TSailArg* a) {
    int32_t x = 0, y = 0;
    set_bool(r, mean_of(a[0].l, x, y) && center_on(x, y));
}
void impl_CenterNowOnXY(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, center_now(a[0].i, a[1].i));
}
void impl_CenterNowOnUnits(tvalue& r, tmythread&, TSailArg* a) {
    int32_t x = 0, y = 0;
    const bool ok = mean_of(a[0].l, x, y) && center_now(x, y);
    // Calls the hook directly to drop a smooth move still under way, which could otherwise carry
    // the view off the place just centred. It is skipped when the centring failed.
    if (ok && SailWorldHooks.center_on) SailWorldHooks.center_on(-1, -1);
    set_bool(r, ok);
}

void impl_SaveForQuickRestart(tvalue&, tmythread&, TSailArg*) {
    // The flag is down while the hook runs and up afterwards, even when no hook is set. Code run
    // by the save therefore sees false.
    was_quicksaved = false;
    if (SailWorldHooks.save_for_quick_restart) SailWorldHooks.save_for_quick_restart();
    was_quicksaved = true;
}

// Changes no unit here: the order goes out through msg_wlou, which repeats this tail in each
// message when the list needs several. The flag is sent as four digits and a space, "0001 " for
// true.
void impl_ForceSleep(tvalue&, tmythread&, TSailArg* a) {
    msg_wlou(a[0].l, prikaz_ForceSleep, std::string(a[1].b ? "0001" : "0000") + " ");
}

} // namespace

// Works element by element without undoing anything: when the third element fails, the tasks of
// the first two stay in the unit's list. An empty list succeeds and adds nothing.
bool add_tasks(int32_t un, const tvalue* list) {
    TQVUnit* u = unit_by_number(un);
    if (!u || !list) return false;
    for (const tvalue& e : list_items(*list)) {
        // The element is converted in a copy, so to_list does not alter the caller's list.
        tvalue item;
        copy_value(item, e);
        to_list(item);
        const auto f = list_items(item);
        if (f.empty()) return false;
        tukol* t = pridej_dalsi_ukol(*u, true);
        if (!t) return false;
        // The kind must be text of exactly one character, whose code becomes the task kind.
        const std::string kind = to_string(f[0]);
        if (kind.size() != 1) return false;
        t->druh = static_cast<ttaskkind>(kind[0]);
        // The length is tested before each read, so a short element never reads past its end. An
        // element of three values sets kind, x and y, then fails at the unit.
        if (f.size() < 2) return false;
        t->cilxs = to_int(f[1]);
        if (f.size() < 3) return false;
        t->cilys = to_int(f[2]);
        if (f.size() < 4) return false;
        t->cilobj = unit_by_number(to_int(f[3]));
        if (f.size() < 5) return false;
        t->param1 = to_int(f[4]);
        if (f.size() < 6) return false;
        t->param2 = to_int(f[5]);
        if (f.size() < 7) return false;
        t->patrol = to_bool(f[6]);
    }
    return true;
}

// Options apply in list order, so a repeated key ends with its last value. A malformed or unknown
// option is reported as a runtime error on the current script thread and the rest still apply. The
// index may equal maxbflags.
void BFoptions(int32_t i, const tvalue* options) {
    if (i < 0 || i > maxbflags || !options) return;
    tBflag& flag = bflags[static_cast<size_t>(i)];
    for (const tvalue& e : list_items(*options)) {
        tvalue item;
        copy_value(item, e);
        to_list(item);
        const auto f = list_items(item);
        if (f.size() < 2) {
            runtime_error(akt_thread, "BFoptions list format error.");
            continue;
        }
        const int32_t key = to_int(f[0]), value = to_int(f[1]);
        // Keys 1 to 3 are also the index into prot. The bonus becomes a percentage by 10000 /
        // (value + 100): 0 gives 100, 100 gives 50 and -50 gives 200.
        if (key >= 1 && key <= 3) {
            // A bonus of -100 or less would divide by zero or turn the protection round.
            const double p =
                value > -100 ? std::nearbyint(10000.0 / (double(value) + 100.0)) : 32767;
            flag.prot[static_cast<size_t>(key)] =
                static_cast<int16_t>(std::clamp(p, -32768.0, 32767.0));
        } else if (key == 10) {
            flag.range = static_cast<int16_t>(std::clamp(value, -32768, 32767));
        } else if (key == 20) {
            // Clamping before the narrowing cast keeps a large value large: 65537 becomes 32767
            // and ends as 100, where a bare cast would wrap it to 1.
            flag.height = static_cast<int16_t>(std::clamp(value, -32768, 32767));
        } else {
            runtime_error(akt_thread, "BFoptions unknown option " + std::to_string(key) + ".");
        }
    }
    // Runs after all options, so the height ends in 0..100 even if the list did not mention it.
    flag.height = std::clamp<int16_t>(flag.height, 0, 100);
}

// The numbers are the keys by which scripts reach these handlers, so each must stay with its
// handler. 74 and 75 share one template and differ in how they treat passengers.
void register_world_control_sail_functions() {
    register_sail_fce(73, impl_NearestUnitToXY);
    register_sail_fce(74, impl_NearestUnitToUnit<false>);
    register_sail_fce(75, impl_NearestUnitToUnit<true>);
    register_sail_fce(80, impl_SetAttitude);
    register_sail_fce(81, impl_GetAttitude);
    register_sail_fce(82, impl_SetAlliedVictory);
    register_sail_fce(83, impl_GetAlliedVictory);
    register_sail_fce(84, impl_CenterOnXY);
    register_sail_fce(85, impl_CenterOnUnits);
    register_sail_fce(86, impl_CenterNowOnXY);
    register_sail_fce(87, impl_CenterNowOnUnits);
    register_sail_fce(22, impl_SaveForQuickRestart);
    register_sail_fce(585, impl_ForceSleep);
}

} // namespace kelm
